#pragma once

#include <cstdint>
#include <string_view>

namespace app {

// How wide the Markdown preview lays its page out.
enum class MarkdownPageWidth : std::uint8_t {
    full = 0,
    a4 = 1,
    w960 = 2,
    w1200 = 3,
};

// "full" for a code outside the table.
std::string_view markdown_page_width_name(MarkdownPageWidth width) noexcept;
// The width of that exact name; full for any other text.
MarkdownPageWidth markdown_page_width_from_name(std::string_view name) noexcept;

}  // namespace app
