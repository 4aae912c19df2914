#pragma once

#include <cstdint>

// Small functions over the markup dialect code of node and edge labels:
// 0 plain, 1 creole, 2 Markdown, 3 class/state labels, 4 ER labels,
// 5 a variant of 3; 3, 4 and 5 form one group.
namespace diagram {

constexpr bool is_rich_text_format(std::uint8_t format) noexcept { return format != 0; }

constexpr bool is_primary_rich_format(std::uint8_t format) noexcept { return format == 1; }

constexpr bool is_grouped_rich_format(std::uint8_t format) noexcept {
    return format == 3 || format == 4 || format == 5;
}

constexpr std::uint8_t collapse_text_format(std::uint8_t format) noexcept {
    return is_grouped_rich_format(format) ? std::uint8_t{4} : format;
}

constexpr std::uint8_t fold_grouped_format_to_markdown(std::uint8_t format) noexcept {
    return is_grouped_rich_format(format) ? std::uint8_t{2} : format;
}

constexpr std::uint8_t fold_format_three_to_five(std::uint8_t format) noexcept {
    return format == 3 ? std::uint8_t{5} : format;
}

}  // namespace diagram
