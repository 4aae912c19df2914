/*
 * Converts sidebar sections to stable text names and back through one table, so both directions
 * agree; an out-of-range section reads as the first name and an unknown name parses to no value.
 */
#include "app/shell/sidebar_section.hpp"

#include <array>
#include <cstddef>

namespace app {

namespace {

// A name's position must equal its section's numeric value, because both functions index by it.
constexpr std::array<std::string_view, 5> kNames{"explorer", "structure", "problems", "ai", "project"};

}  // namespace

std::string_view sidebar_section_name(SidebarSection section) noexcept {
    const auto code = static_cast<std::uint32_t>(section);
    return code < kNames.size() ? kNames[code] : kNames[0];
}

std::optional<SidebarSection> parse_sidebar_section(std::string_view name) noexcept {
    for (std::size_t code = 0; code < kNames.size(); ++code) {
        if (kNames[code] == name) return static_cast<SidebarSection>(code);
    }
    return std::nullopt;
}

}  // namespace app
