/*
 * Splits Mermaid class diagram text into tokens, handed out one by one by next_token, which skips
 * spaces and picks a scan routine by the character under the cursor. The routines share that
 * cursor: they mark its place, move it on and return a token that views the source text and
 * carries the line and column of its start. Comments are stored on the side and reach the caller
 * as the end of their line. rest_of_line and read_block_text take raw text from the same cursor
 * between tokens.
 */
#include "diagram/classdiag/class_scanner.hpp"

#include "diagram/classdiag/class_arrows.hpp"
#include "diagram/mermaid/statement_text.hpp"
#include "util/text.hpp"
#include "util/unicode.hpp"

#include <array>

namespace diagram::classdiag {
namespace {

// Compared whole and case-sensitively by is_class_keyword, so Class stays a plain word.
constexpr std::array<std::string_view, 15> kKeywords{
    "classDiagram", "classDiagram-v2", "class",    "direction", "namespace", "note",     "classDef", "cssClass",
    "click",        "link",            "callback", "href",      "accTitle",  "accDescr", "style",
};

}  // namespace

std::span<const std::string_view> class_keywords() noexcept { return kKeywords; }

bool is_class_keyword(std::string_view text) noexcept {
    for (std::string_view keyword : kKeywords)
        if (keyword == text) return true;
    return false;
}

// The token runs from start to where the cursor stands now, so the cursor must already be past it.
ClassToken ClassScanner::make(ClassTokenKind kind, std::size_t start, int line, int column, bool quoted) const {
    return {kind, cursor_.text().substr(start, cursor_.pos - start), line, column, quoted};
}

// Stops at the end of the text, so a length that runs past it gives a shorter token. The mark
// comes first because advancing changes the line and column.
ClassToken ClassScanner::take(ClassTokenKind kind, std::size_t length) {
    const parser::CursorMark at = cursor_.mark();
    for (std::size_t i = 0; i < length && !cursor_.at_end(); ++i) cursor_.advance();
    return make(kind, at.offset, at.line, at.column);
}

bool ClassScanner::at_line_start() const noexcept {
    return cursor_.pos == 0 || (cursor_.pos <= cursor_.text().size() && cursor_.text()[cursor_.pos - 1] == '\n');
}

// Leaves the line break unread, so a following next_token can still report the line's end. Blanks
// in front and carriage returns behind are dropped.
std::string_view ClassScanner::rest_of_line() noexcept {
    cursor_.skip_blanks_and_cr();
    const std::size_t start = cursor_.pos;
    const std::string_view text = cursor_.text();
    while (!cursor_.at_end() && text[cursor_.pos] != '\n') cursor_.advance();
    std::string_view rest = text.substr(start, cursor_.pos - start);
    while (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    return rest;
}

std::string ClassScanner::read_block_text() { return parser::take_brace_block(cursor_); }

// Walks back from the cursor to the previous line break; blanks and carriage returns do not count
// as code.
bool ClassScanner::code_before() const noexcept {
    const std::string_view text = cursor_.text();
    for (std::size_t i = cursor_.pos; i > 0; --i) {
        const char c = text[i - 1];
        if (c == '\n') return false;
        if (c != ' ' && c != '\t' && c != '\r') return true;
    }
    return false;
}

void ClassScanner::add_comment(const ScannerComment& comment) {
    // Lines must rise, so a comment scanned a second time is not stored twice, and of two on one
    // line the first is kept.
    if (comments_.empty() || comments_.back().line < comment.line) comments_.push_back(comment);
}

ClassToken ClassScanner::comment() {
    ScannerComment record;
    record.line = cursor_.line;
    record.trailing = code_before();
    const std::string_view text = cursor_.text();
    if (cursor_.peek_at(2) == '{') {
        record.directive = true;
        cursor_.advance();
        cursor_.advance();
        // The record starts at the brace and keeps the closing marks: %%{x}%% is stored as {x}%%.
        // Without closing marks the directive takes the rest of the source.
        const std::size_t start = cursor_.pos;
        const std::size_t close = text.find("%%", start);
        const std::size_t stop = close == std::string_view::npos ? text.size() : close + 2;
        while (cursor_.pos < stop) cursor_.advance();
        record.text = text.substr(start, stop - start);
        add_comment(record);
        cursor_.skip_blanks_and_cr();
        // A line break right after the directive goes into this token. If code follows instead, an
        // empty line_end is returned, so the caller sees the line as ended before that code.
        if (cursor_.peek() == '\n' && !cursor_.at_end()) return take(ClassTokenKind::line_end, 1);
        return make(ClassTokenKind::line_end, cursor_.pos, cursor_.line, cursor_.column);
    }
    cursor_.advance();
    cursor_.advance();
    const std::size_t start = cursor_.pos;
    while (!cursor_.at_end() && text[cursor_.pos] != '\n') cursor_.advance();
    record.text = util::trim_ascii(text.substr(start, cursor_.pos - start));
    add_comment(record);
    if (cursor_.at_end()) return make(ClassTokenKind::end, cursor_.pos, cursor_.line, cursor_.column);
    return take(ClassTokenKind::line_end, 1);
}

ClassToken ClassScanner::scan_quoted() {
    const parser::CursorMark at = cursor_.mark();
    const std::string_view text = cursor_.text();
    cursor_.advance();
    const std::size_t start = cursor_.pos;
    while (!cursor_.at_end() && text[cursor_.pos] != '"' && text[cursor_.pos] != '\n') cursor_.advance();
    // Built by hand because make would take in the quotes. The position is that of the opening
    // quote, and an unclosed string ends at the line break, which stays unread.
    ClassToken token{ClassTokenKind::word, text.substr(start, cursor_.pos - start), at.line, at.column, true};
    if (cursor_.peek() == '"' && !cursor_.at_end()) cursor_.advance();
    return token;
}

ClassToken ClassScanner::scan_backtick() {
    const parser::CursorMark at = cursor_.mark();
    const std::string_view text = cursor_.text();
    cursor_.advance();
    const std::size_t start = cursor_.pos;
    while (!cursor_.at_end() && text[cursor_.pos] != '`' && text[cursor_.pos] != '\n') cursor_.advance();
    const std::string_view inside = text.substr(start, cursor_.pos - start);
    if (cursor_.peek() == '`' && !cursor_.at_end()) cursor_.advance();
    // The last flag marks a name in backticks; its kind stays word even when it spells a keyword.
    // An empty pair becomes an other token that covers the marks.
    if (!inside.empty()) return {ClassTokenKind::word, inside, at.line, at.column, false, true};
    return make(ClassTokenKind::other, at.offset, at.line, at.column);
}

ClassToken ClassScanner::scan_annotation() {
    const parser::CursorMark at = cursor_.mark();
    const std::string_view text = cursor_.text();
    // This step and the first one in the loop pass the two opening marks, so <<>> closes at once.
    // The token's text includes the marks.
    cursor_.advance();
    while (true) {
        cursor_.advance();
        if (cursor_.at_end()) break;
        if (text[cursor_.pos] == '>' && cursor_.peek_next() == '>') {
            cursor_.advance();
            cursor_.advance();
            break;
        }
        if (text[cursor_.pos] == '\n') break;
    }
    return make(ClassTokenKind::annotation, at.offset, at.line, at.column);
}

// On false neither the cursor nor the token has changed, so next_token can try another reading of
// the same character.
bool ClassScanner::scan_arrow(ClassToken& token) {
    const std::size_t length =
        relation_arrow_length_at(cursor_.text(), static_cast<int>(cursor_.pos), ArrowNotation::mermaid);
    if (length == 0) return false;
    token = take(ClassTokenKind::arrow, length);
    return true;
}

// An unclosed ~ runs up to the line break; with no ~ under the cursor nothing moves.
void ClassScanner::skip_generic() noexcept {
    if (cursor_.peek() != '~' || cursor_.at_end()) return;
    cursor_.advance();
    while (!cursor_.at_end() && cursor_.peek() != '~' && cursor_.peek() != '\n') cursor_.advance();
    if (cursor_.peek() == '~' && !cursor_.at_end()) cursor_.advance();
}

std::string_view ClassScanner::take_adjacent_generic() noexcept {
    const std::size_t start = cursor_.pos;
    skip_generic();
    return cursor_.text().substr(start, cursor_.pos - start);
}

// Takes a name with what is attached to it, so List~int~ or run(int a) comes back as one word. The
// keyword test sees that whole text, so class~T~ is not a keyword.
ClassToken ClassScanner::scan_word() {
    const parser::CursorMark at = cursor_.mark();
    const std::string_view text = cursor_.text();
    while (!cursor_.at_end()) {
        if (cursor_.consume_token(parser::TokenClass::JoinedName) > 0) continue;
        if (cursor_.peek() == '\\' && cursor_.peek_next() == 'n') {
            cursor_.advance();
            cursor_.advance();
            continue;
        }
        break;
    }
    skip_generic();
    if (cursor_.peek() == '(' && !cursor_.at_end()) {
        while (!cursor_.at_end() && text[cursor_.pos] != ')' && text[cursor_.pos] != '\n') cursor_.advance();
        if (cursor_.peek() == ')' && !cursor_.at_end()) cursor_.advance();
    }
    // A $ or * belongs to the word unless an arrow starts there: in A*--B the * is left for the
    // arrow token.
    while (!cursor_.at_end() && (cursor_.peek() == '$' || cursor_.peek() == '*') &&
           relation_arrow_length_at(text, static_cast<int>(cursor_.pos), ArrowNotation::mermaid) == 0)
        cursor_.advance();
    ClassToken token = make(ClassTokenKind::word, at.offset, at.line, at.column);
    if (is_class_keyword(token.text)) token.kind = ClassTokenKind::keyword;
    return token;
}

// The length test makes sure scan_word has something to take; otherwise one character is used up,
// so scanning moves on over unknown input.
ClassToken ClassScanner::word_or_other() {
    if (parser::token_length(cursor_.text(), cursor_.pos, parser::TokenClass::JoinedName) > 0) return scan_word();
    return take(ClassTokenKind::other, 1);
}

ClassToken ClassScanner::next_token() {
    const std::string_view text = cursor_.text();
    while (!cursor_.at_end()) {
        const std::size_t blank = util::unicode_space_length(text, cursor_.pos);
        if (blank == 0) break;
        for (std::size_t i = 0; i < blank; ++i) cursor_.advance();
    }
    if (cursor_.at_end()) return make(ClassTokenKind::end, cursor_.pos, cursor_.line, cursor_.column);

    ClassToken arrow;
    const char c = text[cursor_.pos];
    const char next = cursor_.peek_next();
    switch (c) {
    case '%':
        // With whole_line_comments_only_ set, %% after code on the same line is tried as an arrow
        // or a word instead.
        if (next == '%' && !(whole_line_comments_only_ && code_before())) return comment();
        if (scan_arrow(arrow)) return arrow;
        return word_or_other();
    case '<':
        if (next == '<') return scan_annotation();
        if (scan_arrow(arrow)) return arrow;
        return word_or_other();
    case '\n': return take(ClassTokenKind::line_end, 1);
    case '"': return scan_quoted();
    case ',': return take(ClassTokenKind::comma, 1);
    case '{': return take(ClassTokenKind::open_brace, 1);
    case '}': return take(ClassTokenKind::close_brace, 1);
    case '[': return take(ClassTokenKind::open_bracket, 1);
    case ']': return take(ClassTokenKind::close_bracket, 1);
    case ':':
        if (next == ':' && cursor_.peek_at(2) == ':') return take(ClassTokenKind::style_shorthand, 3);
        return take(ClassTokenKind::colon, 1);
    case '#':
    case '+':
    case '-':
    case '~':
        // The arrow goes first because the same characters also stand alone: - opens an arrow in A
        // --> B but is a marker in -name.
        if (scan_arrow(arrow)) return arrow;
        return take(ClassTokenKind::marker, 1);
    case '`':
        if (scan_arrow(arrow)) return arrow;
        return scan_backtick();
    default:
        if (scan_arrow(arrow)) return arrow;
        return word_or_other();
    }
}

}  // namespace diagram::classdiag
