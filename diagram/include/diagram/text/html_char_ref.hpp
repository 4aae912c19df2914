#pragma once

// Character references of inline label HTML and the minimal escaping that
// keeps text reading back as the same characters.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace diagram::html {

enum class CharRefKind : std::uint8_t {
    none = 0,
    numeric = 1,
    named = 2,
    unlisted_name = 3,
};

struct CharRef {
    CharRefKind kind = CharRefKind::none;
    std::uint32_t code_point = 0;  // numeric only, already mapped to a valid scalar value
    std::string_view text;         // named only: the UTF-8 replacement
    std::size_t length = 0;        // bytes consumed after the '&'
};

// ASCII-only classification, independent of the locale.
constexpr bool is_ascii_letter(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_alnum(char c) noexcept { return is_ascii_letter(c) || is_ascii_digit(c); }

// Parses the reference that starts right after an '&'.
CharRef parse_char_ref(std::string_view after_ampersand) noexcept;

inline bool starts_char_ref(std::string_view after_ampersand) noexcept {
    return parse_char_ref(after_ampersand).kind != CharRefKind::none;
}

// True when the bytes after a '<' would open markup: a letter, '!', '/' or '?'.
constexpr bool starts_tag(std::string_view after_lt) noexcept {
    if (after_lt.empty()) return false;
    const char c = after_lt.front();
    return is_ascii_letter(c) || c == '!' || c == '/' || c == '?';
}

// Escapes only a '<' that would open markup and an '&' that would start a
// reference; every other byte is copied.
void append_escaped_text(std::string_view text, std::string& out);
std::string escape_text(std::string_view text);

// True exactly when append_escaped_text would copy the text unchanged.
bool needs_no_escaping(std::string_view text) noexcept;

}  // namespace diagram::html
