#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

// A byte cursor that tracks 1-based lines and byte columns, and a tokenizer
// driven by token classes. Nothing here owns the text, which must outlive the
// cursor.
namespace diagram::parser {

enum class TokenClass : std::uint8_t {
    Identifier = 0,
    DottedWord = 1,
    DottedWordAt = 2,
    JoinedName = 3,
    SpacedWord = 4,
    NameToBrace = 5,
    NameToColon = 6,
    QualifiedIdentifier = 7,
    BareWord = 8,
    BareValue = 9,
};

constexpr bool is_ident_start(char c) noexcept {
    auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_' || b >= 0x80;
}

constexpr bool is_word_char(char c) noexcept {
    auto b = static_cast<unsigned char>(c);
    return is_ident_start(c) || (b >= '0' && b <= '9');
}

// Whether the byte may continue a token of the class.
bool token_char_matches(char c, TokenClass cls) noexcept;
// Length of the token of the class at start; 0 when none starts there.
std::size_t token_length(std::string_view text, std::size_t start, TokenClass cls) noexcept;

struct CursorMark {
    std::size_t offset = 0;
    std::int32_t line = 1;
    std::int32_t column = 1;
};

// Text after a two-byte comment marker, and whether a "{" followed the marker.
struct MarkedText {
    std::string_view text;
    bool brace = false;
};

// LF ends a line, CR LF is one line end, and a lone CR ends a line too.
class Cursor {
public:
    explicit Cursor(std::string_view text) noexcept : text_(text) {}

    std::string_view text() const noexcept { return text_; }
    std::size_t pos = 0;
    std::int32_t line = 1;
    std::int32_t column = 1;

    bool at_end() const noexcept { return pos >= text_.size(); }
    char peek() const noexcept { return peek_at(0); }
    char peek_next() const noexcept { return peek_at(1); }
    char peek_at(std::size_t k) const noexcept {
        return pos < text_.size() && k < text_.size() - pos ? text_[pos + k] : '\0';
    }
    char advance() noexcept;
    void restore(std::size_t offset, std::int32_t at_line, std::int32_t at_column) noexcept {
        pos = offset;
        line = at_line;
        column = at_column;
    }
    void restore(const CursorMark& mark) noexcept { restore(mark.offset, mark.line, mark.column); }
    CursorMark mark() const noexcept { return {pos, line, column}; }

    std::string_view rest_of_line() const noexcept;
    std::size_t skip_blanks() noexcept;
    void skip_blanks_and_cr() noexcept;
    // Stops on the LF of an LF or CR LF line end, or on a lone CR.
    void skip_to_line_end() noexcept;
    void skip_lines(int n) noexcept;
    MarkedText take_until_any(std::string_view stop_bytes) noexcept;
    std::size_t consume_token(TokenClass cls) noexcept;

private:
    std::string_view text_;
};

}  // namespace diagram::parser
