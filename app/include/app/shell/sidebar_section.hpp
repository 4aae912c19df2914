#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

// The section the sidebar shows; the settings file stores its name.
enum class SidebarSection : std::uint32_t {
    Explorer = 0,
    Structure = 1,
    Problems = 2,
    Ai = 3,
    Project = 4,
};

// "explorer" for a code outside the table.
std::string_view sidebar_section_name(SidebarSection section) noexcept;
// The section whose name equals the text exactly, or nothing.
std::optional<SidebarSection> parse_sidebar_section(std::string_view name) noexcept;

}  // namespace app
