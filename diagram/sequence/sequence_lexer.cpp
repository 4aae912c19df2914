/*
 * Splits Mermaid sequence text into tokens, one for each call of next_token. The cursor holds the
 * place in the source, and the in_text flag carries state between calls: a colon sets it, so that
 * the next token is the free text after the colon instead of words and arrows. Comments opened by
 * %% are returned as tokens, whereas those opened by # are collected in a list on the side.
 * rest_of_line, peek_nonblank and arrow_follows let the parser read or look ahead without going
 * through tokens.
 */
#include "diagram/sequence/sequence_lexer.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/sequence/mermaid_arrows.hpp"
#include "diagram/sequence/sequence_vocabulary.hpp"

#include <array>

namespace diagram::parser::sequence {

namespace {

using diagram::sequence::ArrowMarker;

constexpr std::array<std::string_view, 8> kKindWords{"participant", "actor",    "boundary",    "control",
                                                     "entity",      "database", "collections", "queue"};

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

bool is_reference_char(char c) noexcept {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

std::string_view trim_right_all(std::string_view text) noexcept {
    while (!text.empty() && (is_blank(text.back()) || text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

// Length of the word at pos: a '-' or '.' joins when a word character
// follows, but "-x" ends the word so that the arrow stays whole.
std::size_t word_length(std::string_view text, std::size_t pos) noexcept {
    if (pos >= text.size() || !is_word_char(text[pos])) return 0;
    std::size_t i = pos + 1;
    // So "web-app" is one word of length 7, while "web-xy" stops after 3.
    while (i < text.size()) {
        const char c = text[i];
        if (is_word_char(c)) {
            ++i;
        } else if ((c == '-' || c == '.') && i + 1 < text.size() && is_word_char(text[i + 1]) &&
                   !(c == '-' && text[i + 1] == 'x')) {
            // Passes the joiner together with the word character already checked behind it.
            i += 2;
        } else {
            break;
        }
    }
    return i - pos;
}

}  // namespace

SequenceToken SequenceLexer::at_cursor(TokenKind kind) const noexcept {
    SequenceToken t;
    t.kind = kind;
    t.line = cursor.line;
    t.column = cursor.column;
    return t;
}

// The result is a view of the source, not a copy, so the source text has to outlive the tokens.
std::string_view SequenceLexer::take(const CursorMark& from) const noexcept {
    return text().substr(from.offset, cursor.pos - from.offset);
}

void SequenceLexer::advance_by(std::size_t n) noexcept {
    for (std::size_t i = 0; i < n && !cursor.at_end(); ++i) cursor.advance();
}

SequenceToken SequenceLexer::next_token() {
    cursor.skip_blanks_and_cr();
    if (cursor.at_end()) return at_cursor(TokenKind::end);
    const char c = cursor.peek();
    // A line end right after the colon falls through to the switch, which clears the flag; the
    // next line is then read normally.
    if (in_text && c != '\n') return read_text_token();
    const CursorMark start = cursor.mark();
    // The token is made before the cursor moves, so that its line and column are those of its
    // first character.
    auto single = [&](TokenKind kind) {
        SequenceToken t = at_cursor(kind);
        cursor.advance();
        t.text = take(start);
        return t;
    };
    switch (c) {
        case '\n': {
            in_text = false;
            return single(TokenKind::line_end);
        }
        case '%':
            if (cursor.peek_next() == '%') {
                SequenceToken t = at_cursor(TokenKind::comment);
                cursor.advance();
                cursor.advance();
                const std::size_t from = cursor.pos;
                while (!cursor.at_end() && cursor.peek() != '\n' && cursor.peek() != '\r') cursor.advance();
                t.text = trim_blanks(text().substr(from, cursor.pos - from));
                return t;
            }
            break;
        case '#': {
            // A # opens a comment when nothing stands before it on the line; otherwise it becomes
            // a hash token without text.
            if (has_text_before_on_line(text(), cursor.pos)) {
                SequenceToken t = single(TokenKind::hash);
                t.text = {};
                return t;
            }
            // The comment is stored aside and reading starts over, so the caller gets the token
            // after it.
            take_hash_comment(false);
            return next_token();
        }
        case ',': return single(TokenKind::comma);
        case ':': {
            in_text = true;
            return single(TokenKind::colon);
        }
        case ';': return single(TokenKind::semicolon);
        case '-':
        case '/':
        case '\\':
            // A character that starts no arrow leaves the switch, is tried as a word and ends up
            // as other.
            if (diagram::sequence::match_mermaid_arrow(text(), cursor.pos)) return read_arrow_token(true);
            break;
        case '<':
            // Arrows beginning with << are read without a suffix, so a sign or marker after one is
            // left for the next token.
            if (cursor.peek_next() == '<' && diagram::sequence::match_mermaid_arrow(text(), cursor.pos)) {
                return read_arrow_token(false);
            }
            break;
        case '=':
            if (cursor.peek_next() == '=') return read_divider_token();
            break;
        default: break;
    }
    if (word_length(text(), cursor.pos) > 0) return read_word_token();
    // Takes one character, so the lexer moves on even over input it does not know.
    return single(TokenKind::other);
}

// Tries the reserved words, then the participant kinds, then "as"; what is left is a name. The
// text keeps the spelling of the source, while the parser looks up handlers by the keyword field.
SequenceToken SequenceLexer::read_word_token() {
    SequenceToken t = at_cursor(TokenKind::name);
    const CursorMark start = cursor.mark();
    advance_by(word_length(text(), cursor.pos));
    t.text = take(start);
    const auto reserved = diagram::sequence::reserved_words();
    if (auto word = find_keyword_ci(reserved.data(), reserved.size(), t.text)) {
        t.kind = TokenKind::keyword;
        t.keyword = *word;
    } else if (auto kind = find_keyword_ci(kKindWords.data(), kKindWords.size(), t.text)) {
        t.kind = TokenKind::keyword;
        t.keyword = *kind;
    } else if (iequals_ascii(t.text, "as")) {
        t.kind = TokenKind::as;
        t.keyword = "as";
    } else if (cursor.peek() == '(' && cursor.peek_next() == ')') {
        // A "()" directly after a name is taken as a circle at the arrow's tail; after a keyword
        // it is not consumed here.
        advance_by(2);
        t.tail_marker = ArrowMarker::circle;
    }
    return t;
}

// Callers have already matched an arrow at the cursor, which is why the match is dereferenced
// without a test. The suffix has a fixed order, marker and then one sign: "->>()+" gives a circle
// head and an activation, but in "->>+()" the "()" is left over.
SequenceToken SequenceLexer::read_arrow_token(bool with_suffix) {
    SequenceToken t = at_cursor(TokenKind::arrow);
    const auto match = diagram::sequence::match_mermaid_arrow(text(), cursor.pos);
    const CursorMark start = cursor.mark();
    advance_by(match->length);
    t.text = take(start);
    t.arrow = match->kind;
    if (!with_suffix) return t;
    t.reversed = match->reversed;
    const char a = cursor.peek();
    const char b = cursor.peek_next();
    if ((a == '(' && b == ')') || (a == '@' && b == '@')) {
        advance_by(2);
        t.head_marker = ArrowMarker::circle;
    } else {
        // The cross belongs to the arrow itself and gives way to an explicit circle marker.
        t.head_marker = match->cross ? ArrowMarker::cross : ArrowMarker::none;
    }
    if (cursor.peek() == '+') {
        cursor.advance();
        t.activate = true;
    } else if (cursor.peek() == '-') {
        cursor.advance();
        t.deactivate = true;
    }
    return t;
}

SequenceToken SequenceLexer::read_divider_token() {
    SequenceToken t = at_cursor(TokenKind::divider);
    advance_by(2);
    cursor.skip_blanks();
    const std::size_t from = cursor.pos;
    while (!cursor.at_end() && cursor.peek() != '\n') cursor.advance();
    std::string_view caption = trim_right_all(text().substr(from, cursor.pos - from));
    // The closing "==" is optional. The size test has to come first: for a shorter caption size()
    // - 2 would wrap round and substr would throw.
    if (caption.size() > 1 && caption.substr(caption.size() - 2) == "==") caption.remove_suffix(2);
    t.text = caption;
    return t;
}

SequenceToken SequenceLexer::read_text_token() {
    SequenceToken t = at_cursor(TokenKind::text);
    const std::size_t from = cursor.pos;
    const std::string_view all = text();
    while (!cursor.at_end()) {
        const char c = cursor.peek();
        if (c == '\n' || c == ';') break;
        if (c == '#') {
            std::size_t k = cursor.pos + 1;
            while (k < all.size() && is_reference_char(all[k])) ++k;
            // A reference such as #59; is kept whole, so that its semicolon does not end the text:
            // "a#59;b; c" yields "a#59;b".
            if (k > cursor.pos + 1 && k < all.size() && all[k] == ';') {
                advance_by(k + 1 - cursor.pos);
                continue;
            }
            // A comment needs a blank before the # inside the text, so the # in "C#" and one that
            // opens the text stay literal.
            if (cursor.pos > from && is_blank(all[cursor.pos - 1])) {
                // Saved because reading the comment moves the cursor past the text.
                const std::size_t stop = cursor.pos;
                take_hash_comment(true);
                t.text = trim_right_all(all.substr(from, stop - from));
                in_text = false;
                return t;
            }
        }
        cursor.advance();
    }
    t.text = trim_right_all(all.substr(from, cursor.pos - from));
    in_text = false;
    return t;
}

// An empty comment is recorded too. The body is copied, and a trailing one also adds a note when
// the notes list is set.
void SequenceLexer::take_hash_comment(bool trailing) {
    const std::int32_t line = cursor.line;
    const std::size_t from = cursor.pos + 1;
    cursor.skip_to_line_end();
    std::string_view body = cursor.pos > from ? text().substr(from, cursor.pos - from) : std::string_view{};
    while (!body.empty() && is_blank(body.front())) body.remove_prefix(1);
    while (!body.empty() && (is_blank(body.back()) || body.back() == '\r')) body.remove_suffix(1);
    comments.push_back({line, std::string(body), trailing});
    if (trailing && notes != nullptr) notes->push_back(make_mermaid_trailing_comment_note(line));
}

std::string_view SequenceLexer::rest_of_line() {
    cursor.skip_blanks_and_cr();
    const std::size_t from = cursor.pos;
    while (!cursor.at_end() && cursor.peek() != '\n') cursor.advance();
    return trim_right_all(text().substr(from, cursor.pos - from));
}

// Returns 0 at the end of the line or of the text, and leaves the cursor in place.
char SequenceLexer::peek_nonblank() const noexcept {
    const std::size_t at = skip_blanks_from(text(), cursor.pos);
    if (at >= text().size()) return 0;
    const char c = text()[at];
    return c == '\n' || c == '\r' ? 0 : c;
}

bool SequenceLexer::arrow_follows() const noexcept {
    return diagram::sequence::match_mermaid_arrow(text(), skip_blanks_from(text(), cursor.pos)).has_value();
}

}  // namespace diagram::parser::sequence
