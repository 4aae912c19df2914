/*
 * Measures tokens by class and moves a cursor through text while keeping line and column in step.
 * token_length only measures, with a separate rule for the first byte; Cursor::consume_token then
 * walks that length with advance(), which holds the line-end rules. The skip methods that change
 * pos directly have to follow those rules themselves.
 */
#include "diagram/parser/cursor.hpp"


#include "util/text.hpp"
#include "util/unicode.hpp"

namespace diagram::parser {

namespace {

bool is_unicode_space_at(std::string_view text, std::size_t i) noexcept {
    return util::unicode_space_length(text, i) != 0;
}

// The first byte can be stricter than the rest: an Identifier needs is_ident_start here, while
// later bytes need only be word characters. The index must be in range.
bool starts_token(std::string_view text, std::size_t i, TokenClass cls) noexcept {
    char c = text[i];
    switch (cls) {
        case TokenClass::Identifier:
        case TokenClass::QualifiedIdentifier: return is_ident_start(c);
        case TokenClass::DottedWord:
        case TokenClass::JoinedName: return is_word_char(c);
        case TokenClass::DottedWordAt: return is_word_char(c) || c == '@';
        case TokenClass::SpacedWord: return is_word_char(c) && !is_unicode_space_at(text, i);
        case TokenClass::NameToBrace:
        case TokenClass::NameToColon: return true;
        case TokenClass::BareWord:
        case TokenClass::BareValue: return token_char_matches(c, cls);
    }
    return false;
}

// Only NameToBrace ends at an opening brace; NameToColon runs on through it.
bool ends_name(std::string_view text, std::size_t i, TokenClass cls) noexcept {
    char c = text[i];
    if (c == ':' || c == '-' || c == '\n') return true;
    if (cls == TokenClass::NameToBrace && c == '{') return true;
    return is_unicode_space_at(text, i);
}

bool is_joiner(char c, TokenClass cls) noexcept {
    switch (cls) {
        case TokenClass::DottedWord:
        case TokenClass::DottedWordAt:
        case TokenClass::QualifiedIdentifier: return c == '.';
        case TokenClass::JoinedName:
        case TokenClass::SpacedWord: return c == '.' || c == '-';
        default: return false;
    }
}

}  // namespace

bool token_char_matches(char c, TokenClass cls) noexcept {
    switch (cls) {
        case TokenClass::DottedWordAt: return is_word_char(c) || c == '@';
        case TokenClass::BareWord: return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '{' && c != '<';
        case TokenClass::BareValue:
            return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '{' && c != '<' && c != '"' &&
                   c != '#' && c != ':';
        default: return is_word_char(c);
    }
}

// Returns 0 when no token starts here. A joiner counts only between two token characters: for
// "a.b." as DottedWord the first dot is taken with the b, the last dot has nothing after it, and
// the length is 3.
std::size_t token_length(std::string_view text, std::size_t start, TokenClass cls) noexcept {
    if (start >= text.size() || !starts_token(text, start, cls)) return 0;
    // These classes accept any first byte in starts_token, so a name that begins with an ending
    // byte comes out as length 0.
    if (cls == TokenClass::NameToBrace || cls == TokenClass::NameToColon) {
        std::size_t i = start;
        while (i < text.size() && !ends_name(text, i, cls)) ++i;
        return i - start;
    }
    std::size_t i = start + 1;
    while (i < text.size()) {
        char c = text[i];
        if (cls == TokenClass::SpacedWord && is_unicode_space_at(text, i)) break;
        if (token_char_matches(c, cls)) {
            ++i;
            continue;
        }
        if (!is_joiner(c, cls) || i + 1 >= text.size()) break;
        char next = text[i + 1];
        if (!token_char_matches(next, cls)) break;
        // Leaves "-x" outside the name: "a-x" gives "a", while "a-b" is taken whole.
        if (cls == TokenClass::JoinedName && c == '-' && next == 'x') break;
        if (cls == TokenClass::SpacedWord && is_unicode_space_at(text, i + 1)) break;
        i += 2;
    }
    return i - start;
}

// At the end it returns NUL and does not move. Columns count bytes.
char Cursor::advance() noexcept {
    if (at_end()) return '\0';
    char c = text_[pos++];
    if (c == '\n') {
        ++line;
        column = 1;
    } else if (c == '\r') {
        // In a CRLF pair the LF does the counting, so the pair is one line end; a lone CR counts
        // by itself.
        if (pos < text_.size() && text_[pos] == '\n') return c;
        ++line;
        column = 1;
    } else {
        ++column;
    }
    return c;
}

std::string_view Cursor::rest_of_line() const noexcept {
    if (at_end()) return {};
    std::string_view rest = text_.substr(pos);
    std::size_t end = rest.find_first_of("\r\n");
    return end == std::string_view::npos ? rest : rest.substr(0, end);
}

std::size_t Cursor::skip_blanks() noexcept {
    while (!at_end() && (text_[pos] == ' ' || text_[pos] == '\t')) {
        ++pos;
        ++column;
    }
    return pos;
}

// Stops between the CR and LF of a pair, so the caller still sees the line end. A lone CR starts a
// new line and the skipping goes on there.
void Cursor::skip_blanks_and_cr() noexcept {
    while (!at_end()) {
        char c = text_[pos];
        if (c == ' ' || c == '\t') {
            ++pos;
            ++column;
        } else if (c == '\r') {
            ++pos;
            if (pos < text_.size() && text_[pos] == '\n') return;
            ++line;
            column = 1;
        } else {
            return;
        }
    }
}

// Stops in front of an LF or a lone CR, but steps over the CR of a CRLF pair and stops at its LF.
void Cursor::skip_to_line_end() noexcept {
    while (!at_end() && text_[pos] != '\n' && !(text_[pos] == '\r' && peek_next() != '\n')) advance();
}

void Cursor::skip_lines(int n) noexcept {
    // Widened before adding, so a large n cannot overflow the line number.
    const std::int64_t target = static_cast<std::int64_t>(line) + n;
    while (line < target && !at_end()) advance();
}

// Drops two bytes unseen, so the cursor must stand on a two-byte marker. brace records whether the
// very next byte is an opening brace, which then stays in the text; the stop byte is left unread.
MarkedText Cursor::take_until_any(std::string_view stop_bytes) noexcept {
    MarkedText out;
    if (at_end()) return out;
    advance();
    advance();
    if (at_end()) return out;
    out.brace = text_[pos] == '{';
    std::size_t begin = pos;
    while (!at_end() && stop_bytes.find(text_[pos]) == std::string_view::npos) advance();
    out.text = util::trim_ascii(text_.substr(begin, pos - begin));
    return out;
}

// Returns 0 without moving when no token of the class starts at the cursor.
std::size_t Cursor::consume_token(TokenClass cls) noexcept {
    std::size_t n = token_length(text_, pos, cls);
    for (std::size_t i = 0; i < n; ++i) advance();
    return n;
}

}  // namespace diagram::parser
