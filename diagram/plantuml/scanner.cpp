/*
 * Cuts PlantUML text into tokens on request, moving a single cursor forward and giving each token
 * the line and column where it starts. next_token picks a scan method from the next character. The
 * only mode it carries is label mode, which a colon switches on so that the text after it is read
 * as one piece. The line readers move the same cursor, so callers can switch between tokens and
 * raw lines. To look ahead, take a mark and go back with reset_to, which restores the label mode
 * as well as the position.
 */
#include "diagram/plantuml/scanner.hpp"

#include <algorithm>
#include <array>

#include "diagram/classdiag/class_arrows.hpp"
#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/link_arrow.hpp"
#include "diagram/plantuml/plantuml_statements.hpp"
#include "diagram/text/trivia.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

using diagram::parser::CursorMark;

constexpr std::string_view kLineFeed = "\n";

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }
constexpr bool is_line_break(char c) noexcept { return c == '\n' || c == '\r'; }
constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// The cast needs DirectionKind and Direction to use the same numbers; the casts back to Direction
// in direction_of_phrase and read_direction_phrase rely on it too.
std::optional<DirectionKind> direction_kind_of_word(std::string_view word) noexcept {
    const auto direction = diagram::plantuml::direction_of_first_word(word);
    if (!direction) return std::nullopt;
    return static_cast<DirectionKind>(*direction);
}

// A word of a phrase may also be in the caller's keyword list and arrive as a keyword, so both
// kinds are accepted.
bool is_word_token(const Token& token) noexcept {
    return token.kind == TokenKind::word || token.kind == TokenKind::keyword;
}

}  // namespace

std::string_view token_kind_name(TokenKind kind) noexcept {
    // Names must follow the order of TokenKind, because the enum value is the index. A value past
    // the end gives "?".
    static constexpr std::array<std::string_view, 23> kNames{
        "start_uml",  "end_uml",       "keyword",     "word",       "label",      "arrow",
        "colon",      "semicolon",     "open_bracket", "close_bracket", "open_paren", "close_paren",
        "open_brace", "close_brace",   "string",      "comment",    "separator",  "ellipsis",
        "pipe",       "hash",          "plus_plus",   "line_end",   "end_of_text",
    };
    const auto index = static_cast<std::size_t>(kind);
    return index < kNames.size() ? kNames[index] : std::string_view{"?"};
}

// Splits at blanks and line breaks, so spacing is free and the phrase may even span lines. There
// must be exactly four words. In "left to right direction" the first word picks the row, and the
// other three are compared with the rest of it.
std::optional<DirectionKind> direction_of_phrase(std::string_view text) noexcept {
    std::array<std::string_view, 4> words{};
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (is_blank(text[i]) || is_line_break(text[i]))) ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_blank(text[i]) && !is_line_break(text[i])) ++i;
        // Only trailing whitespace was left, so there is no further word.
        if (i == start) break;
        // A fifth word rules the phrase out and would also overrun the array.
        if (count == words.size()) return std::nullopt;
        words[count++] = text.substr(start, i - start);
    }
    if (count != words.size()) return std::nullopt;
    const auto kind = direction_kind_of_word(words[0]);
    if (!kind) return std::nullopt;
    const auto rest = diagram::plantuml::direction_rest_words(static_cast<diagram::Direction>(*kind));
    for (std::size_t k = 0; k < rest.size(); ++k) {
        if (!diagram::parser::iequals_ascii(words[k + 1], rest[k])) return std::nullopt;
    }
    return kind;
}

// Matches the prefix alone, so "@startjson" counts as well as "@startuml". Leading whitespace is
// ignored.
bool starts_with_start_tag(std::string_view text) noexcept {
    const std::string_view rest = util::trim_ascii_left(text);
    return rest.size() >= 6 && rest.substr(0, 6) == "@start";
}

StatementScanner::StatementScanner(std::string_view text, std::span<const std::string_view> keywords,
                                   diagram::parser::TokenClass name_class, bool link_arrows)
    : cursor_(text), lines_(text), keywords_(keywords), name_class_(name_class), link_arrows_(link_arrows) {}

// The label mode is part of the mark because the same characters give different tokens in and out
// of it.
ScanMark StatementScanner::mark() const noexcept {
    return {cursor_.pos, cursor_.line, cursor_.column, label_mode_};
}

void StatementScanner::reset_to(const ScanMark& mark) noexcept {
    cursor_.restore(mark.offset, mark.line, mark.column);
    label_mode_ = mark.label_mode;
}

int StatementScanner::last_consumed_line() const noexcept {
    const std::string_view text = cursor_.text();
    const std::size_t p = std::min(cursor_.pos, text.size());
    // Nothing has been read yet, so the result is one below the current line.
    if (p == 0) return cursor_.line - 1;
    const char before = text[p - 1];
    // A line end just passed has moved the line count on already; a CR
    // still waiting for its LF has not.
    const bool ended_line = before == '\n' || (before == '\r' && (p == text.size() || text[p] != '\n'));
    return ended_line ? cursor_.line - 1 : cursor_.line;
}

std::string_view StatementScanner::line_text(int n) const noexcept {
    // Lines count from 1. Without this test a negative number would turn into a huge index in the
    // cast.
    if (n < 1) return {};
    return lines_.line(static_cast<std::size_t>(n));
}

// Stops at line breaks, which are tokens of their own.
void StatementScanner::skip_blanks() noexcept {
    while (!cursor_.at_end() && is_blank(cursor_.peek())) cursor_.advance();
}

// Goes through the cursor one character at a time so that its line and column stay right, and
// stops early at the end of the text.
void StatementScanner::advance_by(std::size_t n) noexcept {
    for (std::size_t i = 0; i < n && !cursor_.at_end(); ++i) cursor_.advance();
}

// The token covers everything from start to the cursor, so the cursor must already have moved past
// it.
Token StatementScanner::make(TokenKind kind, const CursorMark& start) const noexcept {
    return {kind, cursor_.text().substr(start.offset, cursor_.pos - start.offset), start.line, start.column, {}};
}

Token StatementScanner::next_token() {
    skip_blanks();
    const std::string_view text = cursor_.text();
    // Calling again at the end keeps returning this token, with an empty view placed at the end of
    // the text.
    if (cursor_.at_end()) return {TokenKind::end_of_text, text.substr(text.size()), cursor_.line, cursor_.column, {}};
    const CursorMark start = cursor_.mark();
    const char c = cursor_.peek();
    switch (c) {
        case '\n':
        case '\r': {
            // A label cannot run over a line end, so a colon with nothing after it does not affect
            // the next line.
            label_mode_ = false;
            cursor_.advance();
            // CR LF is taken as one line end. The token text is "\n" for all three kinds of line
            // end.
            if (c == '\r' && cursor_.peek() == '\n' && !cursor_.at_end()) cursor_.advance();
            return {TokenKind::line_end, kLineFeed, start.line, start.column, {}};
        }
        // Reached in label mode too, but only where the label would begin. A quote mark further
        // in, as in ": it's", is swallowed by scan_label.
        case '\'': return scan_line_comment(start);
        case '/':
            if (cursor_.peek_next() == '\'') return scan_block_comment(start);
            return label_mode_ ? scan_label(start) : scan_outside_label(start);
        case '@':
            // An "@" can also be part of a link arrow, so the arrow is tried before the start and
            // end tags.
            if (!label_mode_ && link_arrows_) {
                const std::size_t n = link_arrow_length_at(text, static_cast<int>(cursor_.pos));
                if (n >= 1) {
                    advance_by(n);
                    return make(TokenKind::arrow, start);
                }
            }
            return scan_at_sign(start);
        // A string leaves label mode as it is, so text following it after a colon is still read as
        // a label.
        case '"': return scan_string(start);
        case ':':
            label_mode_ = true;
            cursor_.advance();
            return make(TokenKind::colon, start);
        case ';':
            label_mode_ = false;
            cursor_.advance();
            return make(TokenKind::semicolon, start);
        default: return label_mode_ ? scan_label(start) : scan_outside_label(start);
    }
}

Token StatementScanner::scan_outside_label(const CursorMark& start) {
    const std::string_view text = cursor_.text();
    const std::size_t at = cursor_.pos;
    const char c = text[at];
    // Link arrows are tried first, since the tests below would otherwise take their leading
    // characters as single tokens.
    if (link_arrows_) {
        const std::size_t n = link_arrow_length_at(text, static_cast<int>(at));
        if (n >= 1) {
            advance_by(n);
            return make(TokenKind::arrow, start);
        }
    }
    if (c == '=' && cursor_.peek_next() == '=') return scan_separator(start);
    if (c == '.' && text.substr(at, 3) == "...") {
        std::size_t end = at;
        while (end < text.size() && text[end] == '.') ++end;
        // A run of dots that leads into ">" is left for the arrow test below. Otherwise three dots
        // are taken, so "...." gives an ellipsis and the fourth dot is scanned afresh.
        if (end >= text.size() || text[end] != '>') {
            advance_by(3);
            return make(TokenKind::ellipsis, start);
        }
    }
    switch (c) {
        case '[': cursor_.advance(); return make(TokenKind::open_bracket, start);
        case ']': cursor_.advance(); return make(TokenKind::close_bracket, start);
        case '(': cursor_.advance(); return make(TokenKind::open_paren, start);
        case '{': cursor_.advance(); return make(TokenKind::open_brace, start);
        case '}': cursor_.advance(); return make(TokenKind::close_brace, start);
        case '|': cursor_.advance(); return make(TokenKind::pipe, start);
        case '#': cursor_.advance(); return make(TokenKind::hash, start);
        case '+':
            if (cursor_.peek_next() == '+') {
                advance_by(2);
                return make(TokenKind::plus_plus, start);
            }
            return scan_name_or_byte(start);
        // Each of these can begin a relation arrow, so the arrow is measured before the character
        // is taken alone.
        case ')':
        case '<':
        case '-':
        case '.': {
            const std::size_t n = diagram::classdiag::relation_arrow_length_at(
                text, static_cast<int>(at), diagram::classdiag::ArrowNotation::mermaid);
            if (n >= 1) {
                advance_by(n);
                return make(TokenKind::arrow, start);
            }
            cursor_.advance();
            return make(c == ')' ? TokenKind::close_paren : TokenKind::word, start);
        }
        default: return scan_name_or_byte(start);
    }
}

// Tries a name of the configured class, then a run of digits, then a single byte. The last step
// always moves forward, so input that fits nothing else cannot stall the scan.
Token StatementScanner::scan_name_or_byte(const CursorMark& start) {
    const std::string_view text = cursor_.text();
    const std::size_t n = diagram::parser::token_length(text, cursor_.pos, name_class_);
    if (n >= 1) {
        advance_by(n);
        Token token = make(TokenKind::word, start);
        // A keyword token keeps the source's spelling in text and gets the matched entry in
        // keyword.
        if (const auto entry = diagram::parser::find_keyword_ci(keywords_.data(), keywords_.size(), token.text)) {
            token.kind = TokenKind::keyword;
            token.keyword = *entry;
        }
        return token;
    }
    // Applies when the name class does not accept the digits; "42" then stays one word instead of
    // two.
    if (is_digit(cursor_.peek())) {
        while (!cursor_.at_end() && is_digit(cursor_.peek())) cursor_.advance();
        return make(TokenKind::word, start);
    }
    cursor_.advance();
    return make(TokenKind::word, start);
}

// The tags must stand as whole words: "@startumlx" is no start tag and is scanned as ordinary
// text. The lengths 9 and 7 are those of the two tags and must change with them.
Token StatementScanner::scan_at_sign(const CursorMark& start) {
    if (at_word("@startuml")) {
        advance_by(9);
        return make(TokenKind::start_uml, start);
    }
    if (at_word("@enduml")) {
        advance_by(7);
        return make(TokenKind::end_uml, start);
    }
    return scan_name_or_byte(start);
}

// The line break is left unread, so a line_end token still follows the comment. At most one
// leading blank is cut, which keeps deeper indentation.
Token StatementScanner::scan_line_comment(const CursorMark& start) {
    cursor_.advance();
    const std::size_t body = cursor_.pos;
    while (!cursor_.at_end() && !is_line_break(cursor_.peek())) cursor_.advance();
    const std::string_view text = cursor_.text().substr(body, cursor_.pos - body);
    return {TokenKind::comment, diagram::text::strip_one_leading_blank(text), start.line, start.column, {}};
}

// Ends at the closing mark, at the end of the text, or before a line that opens a new diagram. The
// body can span lines and is returned without its marks.
Token StatementScanner::scan_block_comment(const CursorMark& start) {
    advance_by(2);
    const std::string_view text = cursor_.text();
    const std::size_t body = cursor_.pos;
    std::size_t body_end = body;
    for (;;) {
        if (cursor_.at_end()) {
            // The starting line is kept because the cursor has moved to the end by the time this
            // can be reported.
            unterminated_comment_ = true;
            comment_start_line_ = start.line;
            body_end = text.size();
            break;
        }
        const char c = cursor_.peek();
        if (c == '\'' && cursor_.peek_next() == '/') {
            body_end = cursor_.pos;
            advance_by(2);
            break;
        }
        // An unclosed comment stops here so that it does not swallow the next diagram. The line
        // feed is not consumed and becomes the next token.
        if (c == '\n' && starts_with_start_tag(text.substr(cursor_.pos + 1))) {
            body_end = cursor_.pos;
            break;
        }
        cursor_.advance();
    }
    return {TokenKind::comment, text.substr(body, body_end - body), start.line, start.column, {}};
}

// The quotes are not part of the token text. Without a closing quote the string stops before the
// line feed, which is then scanned as usual.
Token StatementScanner::scan_string(const CursorMark& start) {
    cursor_.advance();
    const std::string_view text = cursor_.text();
    const std::size_t body = cursor_.pos;
    while (!cursor_.at_end() && cursor_.peek() != '"' && cursor_.peek() != '\n') cursor_.advance();
    const std::size_t body_end = cursor_.pos;
    if (!cursor_.at_end() && cursor_.peek() == '"') cursor_.advance();
    return {TokenKind::string, text.substr(body, body_end - body), start.line, start.column, {}};
}

Token StatementScanner::scan_label(const CursorMark& start) {
    // Cleared before reading, so one colon yields at most one label and whatever follows a
    // semicolon is scanned normally.
    label_mode_ = false;
    skip_blanks();
    const std::string_view text = cursor_.text();
    const std::size_t body = cursor_.pos;
    while (!cursor_.at_end() && cursor_.peek() != ';' && !is_line_break(cursor_.peek())) cursor_.advance();
    const std::string_view label = util::trim_ascii_right(text.substr(body, cursor_.pos - body));
    // Text without an inner space is reported as a word: ": int" gives a word, ": some text" gives
    // a label. Callers have to accept both after a colon.
    const TokenKind kind = label.find(' ') != std::string_view::npos ? TokenKind::label : TokenKind::word;
    return {kind, label, start.line, start.column, {}};
}

// For "== Title ==" the opening marks and blanks are skipped, then the closing marks and the blank
// before them are cut, leaving "Title". The closing marks are optional, and "====" gives an empty
// title.
Token StatementScanner::scan_separator(const CursorMark& start) {
    advance_by(2);
    skip_blanks();
    const std::string_view text = cursor_.text();
    const std::size_t body = cursor_.pos;
    while (!cursor_.at_end() && !is_line_break(cursor_.peek())) cursor_.advance();
    std::string_view title = util::trim_ascii_right(text.substr(body, cursor_.pos - body));
    if (title.size() >= 2 && title.substr(title.size() - 2) == "==") {
        title = util::trim_ascii_right(title.substr(0, title.size() - 2));
    }
    return {TokenKind::separator, title, start.line, start.column, {}};
}

// Trims both ends and stops before the line break, so the next token is the line_end.
std::string StatementScanner::rest_of_line() {
    skip_blanks();
    const std::string_view text = cursor_.text();
    const std::size_t body = cursor_.pos;
    while (!cursor_.at_end() && !is_line_break(cursor_.peek())) cursor_.advance();
    return std::string(util::trim_ascii_right(text.substr(body, cursor_.pos - body)));
}

// Returns the line untrimmed and consumes its line break, so repeated calls walk through the text
// line by line. At the end of the text it returns an empty view, the same as for an empty line.
std::string_view StatementScanner::rest_of_line_view() {
    const std::string_view text = cursor_.text();
    const std::size_t body = cursor_.pos;
    while (!cursor_.at_end() && !is_line_break(cursor_.peek())) cursor_.advance();
    const std::string_view line = text.substr(body, cursor_.pos - body);
    if (!cursor_.at_end() && cursor_.peek() == '\r') cursor_.advance();
    if (!cursor_.at_end() && cursor_.peek() == '\n') cursor_.advance();
    return line;
}

std::string StatementScanner::read_line() { return std::string(rest_of_line_view()); }

// Line breaks do not stop it, and without a colon it takes everything up to the end. The colon is
// consumed but not returned, and label mode stays off, so the text after it is scanned as ordinary
// tokens.
std::string StatementScanner::read_until_colon() {
    label_mode_ = false;
    const std::string_view text = cursor_.text();
    const std::size_t body = cursor_.pos;
    while (!cursor_.at_end() && cursor_.peek() != ':') cursor_.advance();
    std::string out(text.substr(body, cursor_.pos - body));
    if (!cursor_.at_end()) cursor_.advance();
    return out;
}

// Case matters here, and the word must not run on into another word character. The size is checked
// before the comparison so that a tag cut off by the end of the text fails.
bool StatementScanner::at_word(std::string_view keyword) const noexcept {
    const std::string_view text = cursor_.text();
    if (text.size() - cursor_.pos < keyword.size() || text.substr(cursor_.pos, keyword.size()) != keyword) return false;
    const std::size_t after = cursor_.pos + keyword.size();
    return after >= text.size() || !diagram::parser::is_word_char(text[after]);
}

// Expects first to have been read already and reads the remaining words as tokens. A line end is
// not a word token, so the phrase must stay on one line, unlike in direction_of_phrase.
bool StatementScanner::read_direction_phrase(const Token& first, DirectionKind& direction) {
    if (first.kind != TokenKind::word && first.kind != TokenKind::keyword) return false;
    const auto kind = direction_kind_of_word(first.text);
    if (!kind) return false;
    const ScanMark back = mark();
    for (std::string_view word : diagram::plantuml::direction_rest_words(static_cast<diagram::Direction>(*kind))) {
        const Token t = next_token();
        if (!is_word_token(t) || !diagram::parser::iequals_ascii(t.text, word)) {
            // Goes back to just after first, so the caller can carry on as if the word had nothing
            // to do with a direction. The output argument is written only on success.
            reset_to(back);
            return false;
        }
    }
    direction = *kind;
    return true;
}

}  // namespace diagram::parser::plantuml
