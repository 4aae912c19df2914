/*
 * Adds a one-token pushback to the statement scanner and uses it to read the optional clauses of a
 * PlantUML statement. A clause reader takes one token and pushes it back when its clause does not
 * start there, so readers can be tried in turn. Once a clause has started, some readers go on with
 * the scanner directly; that works only while no token is pending, because the scanner already
 * stands past a pending token.
 */
#include "diagram/plantuml/token_stream.hpp"

#include "diagram/plantuml/stereotypes.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

bool is_one_byte_word(const Token& token, char c) noexcept {
    return token.kind == TokenKind::word && token.text.size() == 1 && token.text[0] == c;
}

void skip_blanks(diagram::parser::Cursor& cursor) noexcept {
    while (!cursor.at_end() && (cursor.peek() == ' ' || cursor.peek() == '\t')) cursor.advance();
}

}  // namespace

Token TokenStream::next() {
    if (has_pending_) {
        has_pending_ = false;
        return pending_;
    }
    return scanner_->next_token();
}

// There is one slot: a second push before a read replaces the first token.
void TokenStream::push_back(const Token& token) noexcept {
    pending_ = token;
    has_pending_ = true;
}

std::optional<Token> TokenStream::take_pending() noexcept {
    if (!has_pending_) return std::nullopt;
    has_pending_ = false;
    return pending_;
}

// Prepares for reading the scanner directly: drops the pending token and puts the scanner back
// where that token began.
void TokenStream::rewind_pending() noexcept {
    if (!has_pending_) return;
    has_pending_ = false;
    if (pending_.kind == TokenKind::end_of_text) return;
    const auto& lines = scanner_->line_index();
    const std::size_t line_start = lines.offset_of_line(static_cast<std::size_t>(pending_.line));
    // Columns count from 1, so column 5 on a line that starts at offset 40 is offset 44.
    const std::size_t offset = line_start + static_cast<std::size_t>(pending_.column - 1);
    scanner_->reset_to({offset, pending_.line, pending_.column, false});
}

bool skip_rest_of_statement(StatementScanner& scanner) {
    for (;;) {
        const Token t = scanner.next_token();
        if (t.kind == TokenKind::line_end || t.kind == TokenKind::end_of_text) return false;
        // True means that the diagram itself ended, not just the statement.
        if (t.kind == TokenKind::end_uml) return true;
    }
}

AliasClause read_alias_clause(TokenStream& stream, diagram::parser::TokenClass name_class) {
    AliasClause clause;
    const Token first = stream.next();
    if (first.kind != TokenKind::keyword || first.keyword != "as") {
        stream.push_back(first);
        return clause;
    }
    clause.has_as = true;
    StatementScanner& scanner = stream.scanner();
    // The place just after `as`, to return to when neither a label nor a name can be read.
    const ScanMark back = scanner.mark();
    if (auto quoted = read_quoted_argument(scanner)) {
        clause.label = std::move(*quoted);
        return clause;
    }
    skip_blanks(scanner.cursor());
    // Tried before the token fallback, so that the caller's name class decides where the name
    // ends.
    const std::size_t n = diagram::parser::token_length(scanner.text(), scanner.offset(), name_class);
    if (n >= 1) {
        const std::size_t at = scanner.offset();
        for (std::size_t i = 0; i < n; ++i) scanner.cursor().advance();
        clause.name = std::string(scanner.text().substr(at, n));
        return clause;
    }
    const Token t = scanner.next_token();
    if (t.kind == TokenKind::keyword || t.kind == TokenKind::word) {
        clause.name = std::string(t.text);
        return clause;
    }
    if (t.kind == TokenKind::open_paren) {
        auto inner = read_balanced_text(scanner, '(', ')');
        if (inner && !inner->empty()) {
            clause.name = std::move(*inner);
            clause.parenthesised = true;
            return clause;
        }
    }
    // `has_as` stays true with an empty name and label, which lets the caller tell a bare `as`
    // from no clause at all.
    scanner.reset_to(back);
    return clause;
}

TagList read_tags(TokenStream& stream) {
    TagList list;
    for (;;) {
        const Token sign = stream.next();
        // The sign and its name arrive as two tokens; `$a $b` gives the tags "$a" and "$b".
        if (!is_one_byte_word(sign, '$')) {
            stream.push_back(sign);
            return list;
        }
        list.saw_tag_sign = true;
        const Token name = stream.next();
        if ((name.kind == TokenKind::keyword || name.kind == TokenKind::word) && !name.text.empty() &&
            diagram::parser::is_word_char(name.text[0])) {
            list.tags.push_back("$" + std::string(name.text));
            continue;
        }
        // Only one token fits in the slot, so this one goes back and the '$' stays consumed.
        // `saw_tag_sign` still reports it.
        stream.push_back(name);
        return list;
    }
}

std::optional<StereotypeClause> read_stereotype_clause(TokenStream& stream) {
    const Token open = stream.next();
    if (!is_one_byte_word(open, '<')) {
        stream.push_back(open);
        return std::nullopt;
    }
    StatementScanner& scanner = stream.scanner();
    const std::string_view text = scanner.text();
    // The pointer difference is an offset only because the token's text is a view into the
    // scanner's text.
    const std::size_t at = open.text.data() - text.data();
    // Cutting at the line end keeps an unclosed `<<` from taking in the following lines.
    std::size_t line_end = text.find_first_of("\r\n", at);
    if (line_end == std::string_view::npos) line_end = text.size();
    const StereotypeList list = split_stereotypes(text.substr(at, line_end - at));
    // A single '<' gives no items, as split_stereotypes needs two.
    if (list.items.empty()) {
        stream.push_back(open);
        return std::nullopt;
    }
    std::size_t covered = at + list.end;
    while (covered < line_end && (text[covered] == ' ' || text[covered] == '\t')) ++covered;
    // The stream may hold a token read past the list: the scanner is put at
    // the "<" and moved from there.
    stream.take_pending();
    scanner.reset_to({at, open.line, open.column, false});
    while (scanner.offset() < covered && !scanner.at_end()) scanner.cursor().advance();
    StereotypeClause clause;
    clause.closed = list.closed;
    for (std::string_view item : list.items) clause.stereotypes.emplace_back(item);
    return clause;
}

std::optional<std::string> read_quoted_argument(StatementScanner& scanner) {
    diagram::parser::Cursor& cursor = scanner.cursor();
    skip_blanks(cursor);
    if (cursor.at_end() || cursor.peek() != '"') return std::nullopt;
    cursor.advance();
    const std::size_t body = cursor.pos;
    while (!cursor.at_end() && cursor.peek() != '"') cursor.advance();
    const std::string_view text = scanner.text().substr(body, cursor.pos - body);
    // A missing closing quote is accepted: the argument then runs to the end of the text.
    if (!cursor.at_end()) cursor.advance();
    return diagram::plantuml::unescape_line_text(text);
}

// The caller must have consumed the opening character already. From `a(b)c)` the inner pair raises
// and lowers `depth`, the last bracket meets depth 0 and the result is `a(b)c`.
std::optional<std::string> read_balanced_text(StatementScanner& scanner, char open, char close) {
    diagram::parser::Cursor& cursor = scanner.cursor();
    std::string kept;
    int depth = 0;
    for (;;) {
        // On failure the cursor stays where it stopped, so the caller has to go back itself, as
        // read_alias_clause does.
        if (cursor.at_end() || cursor.peek() == '\n') return std::nullopt;
        const char c = cursor.advance();
        if (c == close && depth == 0) break;
        if (c == open) ++depth;
        else if (c == close) --depth;
        kept.push_back(c);
    }
    return diagram::plantuml::unescape_line_text(join_variable_names(util::trim_ascii(kept)));
}

// Removes blanks between '$' and a following name: `cost $ total` becomes `cost $total`.
std::string join_variable_names(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '$') {
            out.push_back(text[i++]);
            continue;
        }
        std::size_t j = i + 1;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
        std::size_t end = j;
        while (end < text.size() && diagram::parser::is_word_char(text[end])) ++end;
        if (end > j) {
            out.push_back('$');
            out.append(text.substr(j, end - j));
            i = end;
        } else {
            // No name follows, so the '$' and its blanks are copied unchanged. `j` is at least i +
            // 1, which keeps the loop moving.
            out.append(text.substr(i, j - i));
            i = j;
        }
    }
    return out;
}

}  // namespace diagram::parser::plantuml
