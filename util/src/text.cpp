/*
 * Parses numbers strictly, normalizes external links, and compares or deduplicates short texts.
 * The number parsers accept the whole text or nothing, so blanks, a leading '+' or trailing
 * characters give nullopt. Both integer parsers share one template, and parse_float handles the
 * infinity and NaN words itself before leaving decimal forms to from_chars.
 */
#include "util/text.hpp"

#include <charconv>
#include <cctype>
#include <cmath>
#include <limits>
#include <system_error>

namespace util {

namespace {

// Overflow is left to from_chars: for 32 bits "2147483648" gives nullopt while "-2147483648" fits.
// Leading zeros are accepted, so "007" is 7.
template <typename Int>
std::optional<Int> parse_whole_int(std::string_view text) noexcept {
    if (text.empty()) return std::nullopt;
    std::size_t digits_at = text[0] == '-' ? 1 : 0;
    // A lone "-" has no digits.
    if (digits_at == text.size()) return std::nullopt;
    // from_chars would accept a sign only as '-', but check digits ourselves so
    // that nothing but ASCII digits follows the sign.
    for (std::size_t i = digits_at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    Int value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// lower_word must already be lower case, as only text is folded.
bool iequals_word(std::string_view text, std::string_view lower_word) noexcept {
    if (text.size() != lower_word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower_word[i]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::int32_t> parse_int(std::string_view text) noexcept {
    return parse_whole_int<std::int32_t>(text);
}

std::optional<std::int64_t> parse_int64(std::string_view text) noexcept {
    return parse_whole_int<std::int64_t>(text);
}

std::optional<float> parse_float(std::string_view text) noexcept {
    if (text.empty()) return std::nullopt;
    std::string_view body = text[0] == '-' ? text.substr(1) : text;
    if (body.empty()) return std::nullopt;
    const bool negative = body.size() != text.size();

    // The words strtof accepts: inf, infinity, nan, nan(chars), in any case.
    if (iequals_word(body, "inf") || iequals_word(body, "infinity")) {
        float inf = std::numeric_limits<float>::infinity();
        return negative ? -inf : inf;
    }
    if (body.size() >= 3 && iequals_word(body.substr(0, 3), "nan")) {
        std::string_view tail = body.substr(3);
        bool ok = tail.empty();
        // The parentheses may be empty or hold letters, digits and underscores, so "nan(a_1)"
        // passes and "nan(a-b)" does not. Their content has no effect on the value.
        if (!ok && tail.size() >= 2 && tail.front() == '(' && tail.back() == ')') {
            ok = true;
            for (char c : tail.substr(1, tail.size() - 2)) {
                bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                             (c >= 'A' && c <= 'Z') || c == '_';
                if (!alnum) { ok = false; break; }
            }
        }
        if (!ok) return std::nullopt;
        float nan = std::numeric_limits<float>::quiet_NaN();
        return negative ? -nan : nan;
    }

    // Decimal form only: a digit or a '.' must start the body (this also keeps
    // out a second sign and the hexadecimal form, which needs "0x").
    char first = body[0];
    if (!((first >= '0' && first <= '9') || first == '.')) return std::nullopt;
    if (body.size() > 1 && (body[1] == 'x' || body[1] == 'X')) return std::nullopt;

    float value = 0.0f;
    // The sign is passed along with the digits, so "-0" stays negative zero. A value out of range,
    // such as "1e99", sets ec and gives nullopt.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value,
                                     std::chars_format::general);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string> normalize_external_link(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    std::string_view link = text.substr(b, e - b);
    if (link.empty()) return std::nullopt;
    for (char ch : link) {
        // Without the unsigned cast, bytes from 0x80 up could be negative and fail the control
        // character test; they are meant to pass.
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F || c == '\\') return std::nullopt;
    }
    std::size_t colon = link.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;

    std::string scheme(link.substr(0, colon));
    for (char& c : scheme) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    std::string_view after = link.substr(colon + 1);

    if (scheme == "http" || scheme == "https") {
        if (after.size() < 3 || after.substr(0, 2) != "//") return std::nullopt;
        std::string_view rest = after.substr(2);
        // When no delimiter follows, find_first_of gives npos and substr takes the whole rest.
        std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
        if (authority.empty()) return std::nullopt;
        std::size_t at = authority.rfind('@');
        std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
        if (host.empty() || host.front() == ':') return std::nullopt;
    } else if (scheme == "mailto" || scheme == "tel") {
        if (after.empty()) return std::nullopt;
        if (after.size() > 1 && after.substr(0, 2) == "//") return std::nullopt;
    } else {
        return std::nullopt;
    }
    scheme.append(link.substr(colon));
    return scheme;
}

}  // namespace util

namespace util {

// Keeps the first of equal views, in input order. Each view is compared with those already kept,
// so the cost grows quadratically with distinct entries. The results still point into the caller's
// storage.
std::vector<std::string_view> unique_string_views(std::span<const std::string_view> views) {
    std::vector<std::string_view> out;
    out.reserve(views.size());
    for (std::string_view v : views) {
        bool seen = false;
        for (std::string_view kept : out) {
            if (kept == v) {
                seen = true;
                break;
            }
        }
        if (!seen) out.push_back(v);
    }
    return out;
}

// Folds both sides, so neither argument has to be in lower case beforehand.
bool iequals_lower(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace util
