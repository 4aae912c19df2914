/*
 * Line-level and text helpers for reading state diagram statements. Label and description readers
 * take raw text straight from the cursor and leave it just past what they took, while the
 * statement finishers drain the remaining tokens up to the line end and pass comments and
 * leftovers to the builder. Small predicates decide how a token may be used, and the note link
 * parser combines them with push-back on the token stream. A token pushed back must be read again
 * by whoever continues the statement, so each early exit hands back exactly what it did not use.
 */
#include "diagram/statediag/state_tokens.hpp"

#include "diagram/mermaid/statement_text.hpp"
#include "diagram/statediag/state_heads.hpp"
#include "diagram/text/mermaid_label_text.hpp"
#include "util/text.hpp"

namespace diagram::parser::statediag {

namespace {

// Consumes tokens through the newline or the end of input, so the next statement starts on a fresh
// line. Comments are recorded and do not count as leftovers. Any other token raises one warning at
// its own position, and the flag then keeps the rest of the line silent.
void finish_from(TokenStream& tokens, diagram::statediag::StateModelBuilder& builder, bool reported) {
    // Taken once before draining, so all comments found here are recorded under the same mode.
    const StateLexMode mode = tokens.cursor().mode();
    while (true) {
        const Token token = tokens.next();
        if (token.kind == TokenKind::Newline || token.kind == TokenKind::End) return;
        if (token.kind == TokenKind::Comment) {
            builder.record_comment(token, mode);
            continue;
        }
        if (!reported) builder.add_partially_read_warning(token.line, token.column);
        reported = true;
    }
}

}  // namespace

// Columns count from 1 and a tab counts as one: "  a" gives 3. A line with only blanks gives 1.
std::int32_t first_text_column(std::string_view line_text) noexcept {
    const std::size_t at = line_text.find_first_not_of(" \t");
    return at == std::string_view::npos ? 1 : static_cast<std::int32_t>(at + 1);
}

void finish_statement(StateCursor& cursor, diagram::statediag::StateModelBuilder& builder) {
    TokenStream tokens(cursor);
    finish_from(tokens, builder, false);
}

void finish_statement(TokenStream& tokens, diagram::statediag::StateModelBuilder& builder) {
    finish_from(tokens, builder, false);
}

std::string read_text_to_line_end(StateCursor& cursor) {
    parser::Cursor& raw = cursor.raw();
    while (raw.peek() == ' ' || raw.peek() == '\t') raw.advance();
    const std::string_view text = cursor.text();
    const std::size_t start = raw.pos;
    std::size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && !text.substr(end).starts_with("%%")) ++end;
    // The text stops before a "%%" comment, but the cursor goes on past that comment, so the
    // caller never sees it as a token.
    const std::string_view taken = text.substr(start, end - start);
    cursor.advance_by(end - start);
    if (text.substr(end).starts_with("%%")) {
        std::size_t line_end = text.find('\n', end);
        if (line_end == std::string_view::npos) line_end = text.size();
        // Leaves the '\r' of a CRLF unread together with its '\n', so the line end is still there
        // for the statement's end.
        if (line_end > end && text[line_end - 1] == '\r') --line_end;
        cursor.advance_by(line_end - end);
    }
    return std::string(util::trim_ascii(taken));
}

// Outside PlantUML mode a ';' ends the label as a newline does, and it stays unread. Entity codes
// are stepped over whole, since one that contains ';' would otherwise cut the label short.
std::string read_label_text(StateCursor& cursor) {
    if (cursor.mode() == StateLexMode::PlantUml) return read_text_to_line_end(cursor);
    const std::string_view text = cursor.text();
    const std::size_t start = cursor.position();
    std::size_t at = start;
    while (at < text.size() && text[at] != '\n') {
        if (const std::size_t code = mermaid::entity_code_length(text, at)) {
            at += code;
            continue;
        }
        if (text[at] == ';') break;
        ++at;
    }
    cursor.advance_by(at - start);
    return std::string(diagram::statediag::trim_space(text.substr(start, at - start)));
}

std::string read_acc_descr_block(StateCursor& cursor) {
    // Lines trimmed, empty ones dropped, codes decoded: as the other readers.
    parser::BraceBlock block = parser::read_brace_block(cursor.text(), cursor.position());
    // The block end is an offset into the whole text, while the cursor advances by a distance.
    cursor.advance_by(block.end - cursor.position());
    return std::move(block.text);
}

// Turns "<br/>", "<br />" and "<br / >" into "<br>". The match is case-sensitive, and a "<br" that
// is not closed this way is copied unchanged, byte by byte.
std::string normalize_line_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.substr(at).starts_with("<br")) {
            std::size_t k = at + 3;
            while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
            if (k < text.size() && text[k] == '/') ++k;
            while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
            if (k < text.size() && text[k] == '>') {
                out += "<br>";
                at = k + 1;
                continue;
            }
        }
        out += text[at++];
    }
    return out;
}

std::string trim_and_normalize_line_breaks(std::string_view text) {
    return normalize_line_breaks(util::trim_ascii(text));
}

bool is_word_token(const Token& token) noexcept {
    return token.kind == TokenKind::Keyword || token.kind == TokenKind::Identifier;
}

// A quoted string qualifies even when it reads "top" or "bottom"; as bare identifiers those two
// words do not.
bool is_note_target_token(const Token& token) noexcept {
    if (token.kind == TokenKind::QuotedString) return true;
    return token.kind == TokenKind::Identifier && token.text != "top" && token.text != "bottom";
}

// After the two accessibility keywords a colon introduces their text, so it does not turn the
// keyword into a state name.
bool continues_state_statement(const Token& keyword, TokenKind next) noexcept {
    if (next == TokenKind::Arrow || next == TokenKind::TripleColon) return true;
    return next == TokenKind::Colon && keyword.keyword != "acctitle" && keyword.keyword != "accdescr";
}

// Returns false with the token after the first one pushed back, so the caller can try another
// reading. Once the dashes are taken it returns true and the line is consumed, even if no target
// followed.
bool parse_note_link(TokenStream& tokens, diagram::statediag::StateModelBuilder& builder, const Token& first) {
    if (!is_word_token(first) || !builder.has_note_alias(first.text)) return false;
    const Token dashes = tokens.next();
    if (dashes.kind != TokenKind::DoubleDash) {
        tokens.push_back(dashes);
        return false;
    }
    const Token target = tokens.next();
    if (is_word_token(target)) {
        const std::string id = builder.resolve_qualified_name(target.text, target.line, false);
        builder.set_note_target(first.text, id);
        builder.note_read_line(first.line);
    } else {
        // A line end or a leftover stays for the statement's end.
        tokens.push_back(target);
    }
    finish_statement(tokens, builder);
    return true;
}

}  // namespace diagram::parser::statediag
