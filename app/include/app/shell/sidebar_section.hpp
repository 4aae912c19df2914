#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

// The section the sidebar shows.
enum class SidebarSection : std::int32_t {
    explorer = 0,
    structure = 1,
    problems = 2,
    ai = 3,
    project = 4,
};

// "explorer" for a code outside the table.
std::string_view sidebar_section_name(SidebarSection section) noexcept;
// The section whose name equals the text exactly, or nothing.
std::optional<SidebarSection> sidebar_section_from_name(std::string_view name) noexcept;

}  // namespace app
