/*
 * Converts page widths to names and back through one table, where the position in kNames is the
 * enum value. "a4" is at index 1 and so maps to the value 1; unknown names and codes fall back to
 * full.
 */
#include "app/preview/markdown_page_width.hpp"

#include <array>
#include <cstddef>

namespace app {

namespace {

constexpr std::array<std::string_view, 4> kNames{"full", "a4", "w960", "w1200"};

}  // namespace

std::string_view markdown_page_width_name(MarkdownPageWidth width) noexcept {
    const auto code = static_cast<std::size_t>(width);
    return code < kNames.size() ? kNames[code] : kNames[0];
}

MarkdownPageWidth markdown_page_width_from_name(std::string_view name) noexcept {
    for (std::size_t code = 0; code < kNames.size(); ++code) {
        if (kNames[code] == name) return static_cast<MarkdownPageWidth>(code);
    }
    return MarkdownPageWidth::full;
}

}  // namespace app
