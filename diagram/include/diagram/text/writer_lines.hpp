#pragma once

// Line splitting and trimming of diagram text. Blank means exactly space,
// horizontal tab and carriage return. Results view the caller's text.

#include <string_view>
#include <vector>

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

// Cut at every "\n"; a final "\n" starts no further line; an empty text has
// no lines.
std::vector<std::string_view> split_lines(std::string_view text);

// Cut at every "\n"; the piece after the last "\n" is always a line, so the
// result has at least one element.
std::vector<std::string_view> split_lines_keep_last(std::string_view text);

}  // namespace diagram::text
