/*
 * Turns counts, name lists and notice kinds into message text; the form with names builds on the
 * plain count.
 */
#include "diagram/text/plan_notices.hpp"

#include <array>
#include <charconv>

namespace diagram::text {

// A 64-bit count has at most 20 digits, so the buffer is large enough and the error code needs no
// check. Zero takes the plural wording.
std::string counted_notice(std::uint64_t count, NoticeWording wording) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, count).ptr;
    std::string out(digits, end);
    out += ' ';
    out += count == 1 ? wording.one : wording.many;
    return out;
}

std::string counted_notice_with_names(const std::vector<std::string>& names, NoticeWording wording) {
    if (names.empty()) return counted_notice(0, wording);
    std::string out = counted_notice(names.size(), wording);
    out += " (";
    // At most three names are listed while the count covers them all: a, b, c, d give 4 and "(a,
    // b, c)".
    for (std::size_t i = 0; i < names.size() && i < 3; ++i) {
        if (i) out += ", ";
        out += names[i];
    }
    out += ')';
    return out;
}

std::string_view preprocessor_notice_text(PreprocessorNotice notice) noexcept {
    static constexpr std::array<std::string_view, 6> kTexts{
        "set separator after a name that uses a separator: names before it would be read differently",
        "a second set separator: the text keeps one separator",
        "a preprocessor variable assigned again: the text keeps one value",
        "!undef: the text keeps every definition to its end",
        "a macro defined again: the text keeps one definition",
        "a preprocessor name used before its definition: it would be replaced once the definition moves up",
    };
    // The table order must follow the enumerator values; a value past the end gives an empty view.
    auto i = static_cast<std::size_t>(notice);
    return i < kTexts.size() ? kTexts[i] : std::string_view{};
}

}  // namespace diagram::text
