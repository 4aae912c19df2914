#pragma once

// Trimming of diagram text. Blank means exactly space, horizontal tab and
// carriage return. Results view the caller's text.

#include <string_view>

namespace diagram::text {

constexpr bool is_blank(char c) noexcept { return c == ' ' || c == '\t' || c == '\r'; }

constexpr std::string_view trim_trailing_blanks(std::string_view text) noexcept {
    std::size_t n = text.size();
    while (n > 0 && is_blank(text[n - 1])) --n;
    return text.substr(0, n);
}

constexpr std::string_view trim_blanks(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    return trim_trailing_blanks(text.substr(i));
}

}  // namespace diagram::text
