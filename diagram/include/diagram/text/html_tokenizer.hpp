#pragma once

// Forgiving tokenizer for the inline HTML of labels. It never fails:
// whatever is not a tag, comment or reference becomes text or a raw token.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::html {

enum class TokenKind : std::uint8_t {
    text = 0,          // ordinary bytes, references decoded; consecutive text merged
    unlisted_ref = 1,  // '&', a name in no table, ';' (as written)
    start_tag = 2,
    end_tag = 3,
    raw = 4,           // comment, declaration, processing instruction, bogus or unterminated tag, raw-text content
    line_break = 5,    // a newline byte, or a start or end tag named br
};

struct Token {
    TokenKind kind = TokenKind::text;
    std::string text;        // decoded for text tokens, as written otherwise
    std::string name;        // start_tag and end_tag: lower-case name
    std::string attributes;  // start_tag: bytes between the name and the closing '>'
};

struct Tokenizer {
    std::size_t length = 0;
    const char* data = nullptr;
    std::size_t position = 0;
    std::vector<Token> tokens;

    // Reads what starts at the position, before the end: appends a token or
    // adds to the last text token. Only the last token may still grow.
    void step();
    // The position is on a '<' that opens a start tag (a letter follows) or an
    // end tag ("</" and a letter follow). Appends one or two tokens.
    void read_tag(bool is_end_tag);
    // A raw token from the '<' at the position through the first '>' from
    // `from` on, or through the end.
    void raw_through_gt(std::size_t from);
};

std::vector<Token> tokenize(std::string_view text);

}  // namespace diagram::html
