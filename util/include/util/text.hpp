#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace util {

// An integer in decimal, whatever the locale.
template <std::integral T>
std::string decimal_text(T value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Character classes and case mapping as the C locale gives them, whatever
// locale the process runs in: bytes of 0x80 and above are never letters.
constexpr bool is_ascii_letter(char c) noexcept { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_alnum(char c) noexcept { return is_ascii_letter(c) || is_ascii_digit(c); }
constexpr bool is_ascii_punct(char c) noexcept { return c >= '!' && c <= '~' && !is_ascii_alnum(c); }
constexpr char ascii_lower(char c) noexcept { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char ascii_upper(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// White space for trimming is exactly tab, line feed, carriage return and space.
constexpr bool is_ascii_trim_space(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The returned views point into the caller's text.
constexpr std::string_view trim_ascii_left(std::string_view text) noexcept {
    std::size_t i = 0;
    while (i < text.size() && is_ascii_trim_space(text[i])) ++i;
    return text.substr(i);
}

constexpr std::string_view trim_ascii_right(std::string_view text) noexcept {
    std::size_t n = text.size();
    while (n > 0 && is_ascii_trim_space(text[n - 1])) --n;
    return text.substr(0, n);
}

constexpr std::string_view trim_ascii(std::string_view text) noexcept {
    return trim_ascii_right(trim_ascii_left(text));
}

// Whole-text decimal integers: an optional '-', then one or more digits, nothing else.
// Values outside the type's range give no value.
std::optional<std::int32_t> parse_int(std::string_view text) noexcept;
std::optional<std::int64_t> parse_int64(std::string_view text) noexcept;

// Whole-text decimal float (optional '-', digits, fraction, exponent, or the
// infinity / not-a-number words in any case); no '+', no blanks, no hex form.
// Values outside the float range give no value. Locale independent.
std::optional<float> parse_float(std::string_view text) noexcept;

// Accepts http, https, mailto and tel links; returns the link with surrounding
// spaces dropped and the scheme in lower case, or no value.
std::optional<std::string> normalize_external_link(std::string_view text);

// The views without repeated values, first occurrences kept in order.
std::vector<std::string_view> unique_string_views(std::span<const std::string_view> views);
// Equal lengths and every byte equal with ASCII letter case folded.
bool iequals_lower(std::string_view a, std::string_view b) noexcept;

}  // namespace util
