/*
 * Recognises the character reference that follows an ampersand, and escapes only those `<` and `&`
 * that would otherwise be read as markup. The parser works on the text after the ampersand, and
 * its lengths leave the ampersand out. needs_no_escaping makes the same two tests as
 * append_escaped_text, so the two have to change together.
 */
#include "diagram/text/html_char_ref.hpp"

#include "diagram/text/html_references.hpp"

#include <algorithm>

namespace diagram::html {

namespace {

// One past the last Unicode code point, used as the value at which oversized numbers stop growing.
constexpr std::uint32_t kNumberLimit = 0x110000;

int digit_value(char c, std::uint32_t base) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16) {
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    }
    return -1;
}

// Longest legacy name; prefixes longer than this can never match.
std::size_t longest_legacy_name() noexcept {
    // Computed on the first call and kept for later ones.
    static const std::size_t longest = [] {
        std::size_t n = 0;
        for (std::string_view name : legacy_reference_names()) n = std::max(n, name.size());
        return n;
    }();
    return longest;
}

CharRef parse_numeric(std::string_view s) noexcept {
    // s[0] is '#'.
    CharRef ref;
    if (s.size() < 2) return ref;
    std::uint32_t base = 10;
    std::size_t i = 1;
    if (s[1] == 'x' || s[1] == 'X') {
        if (s.size() == 2) return ref;
        base = 16;
        i = 2;
    }
    const std::size_t first_digit = i;
    std::uint32_t value = 0;
    while (i < s.size()) {
        const int d = digit_value(s[i], base);
        if (d < 0) break;
        // Clamping at each digit prevents wrap-around: 0x110000 * 16 + 15 still fits in 32 bits,
        // so a long run of digits cannot come back as a small valid number.
        value = std::min<std::uint32_t>(value * base + static_cast<std::uint32_t>(d), kNumberLimit);
        ++i;
    }
    if (i == first_digit) return ref;
    // The semicolon is optional but counted when present: `#65;` has length 4, `#65` has length 3.
    if (i < s.size() && s[i] == ';') ++i;
    ref.kind = CharRefKind::numeric;
    ref.length = i;
    ref.code_point = fix_numeric_reference(value);
    return ref;
}

}  // namespace

CharRef parse_char_ref(std::string_view s) noexcept {
    CharRef ref;
    if (s.empty()) return ref;
    if (s[0] == '#') return parse_numeric(s);

    std::size_t run = 0;
    while (run < s.size() && is_ascii_alnum(s[run])) ++run;
    if (run == 0) return ref;
    const bool semicolon = run < s.size() && s[run] == ';';
    if (semicolon) {
        if (auto text = lookup_named_reference(s.substr(0, run))) {
            ref.kind = CharRefKind::named;
            ref.text = *text;
            ref.length = run + 1;
            return ref;
        }
    }
    // Falls back to the longest listed prefix, with or without a semicolon after the run. If `not`
    // is the longest one listed, `notx;` yields length 3 and `x;` remains ordinary text.
    for (std::size_t len = std::min(run, longest_legacy_name()); len > 0; --len) {
        const std::string_view prefix = s.substr(0, len);
        if (!is_legacy_reference_name(prefix)) continue;
        if (auto text = lookup_named_reference(prefix)) {
            ref.kind = CharRefKind::named;
            ref.text = *text;
            ref.length = len;
            return ref;
        }
    }
    // A closed name that is not listed is reported with its semicolon, so the caller can keep it
    // as written.
    if (semicolon) {
        ref.kind = CharRefKind::unlisted_name;
        ref.length = run + 1;
    }
    return ref;
}

void append_escaped_text(std::string_view text, std::string& out) {
    // Everything before this index has been output. For `a<b`, the `<` at 1 flushes `a`, writes
    // `&lt;` and moves the index to 2; the final append adds `b`.
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char* replacement = nullptr;
        if (c == '<' && starts_tag(text.substr(i + 1))) {
            replacement = "&lt;";
        } else if (c == '&' && starts_char_ref(text.substr(i + 1))) {
            replacement = "&amp;";
        }
        if (replacement == nullptr) continue;
        out.append(text.data() + copied, i - copied);
        out.append(replacement);
        copied = i + 1;
    }
    out.append(text.data() + copied, text.size() - copied);
}

std::string escape_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    append_escaped_text(text, out);
    return out;
}

bool needs_no_escaping(std::string_view text) noexcept {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<' && starts_tag(text.substr(i + 1))) return false;
        if (c == '&' && starts_char_ref(text.substr(i + 1))) return false;
    }
    return true;
}

}  // namespace diagram::html
