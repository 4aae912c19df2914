#pragma once

// Writing C4 macro arguments in both notations, relationship style
// arguments, the Mermaid C4 keyword lists, and the two mappings the engine
// input takes from a relationship's direction and the page layout.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "diagram/c4/c4_arguments.hpp"
#include "diagram/c4/c4_model.hpp"

namespace diagram::c4 {

// quote + text + quote.
std::string quote_with(std::string_view text, char quote);
// One argument value as C4-PlantUML or Mermaid C4 text writes it, quotes
// included.
std::string format_c4_argument(std::string_view text, C4Notation notation);
// ", $name=value"; nothing for an empty value.
void append_named_argument(std::string& out, std::string_view name, std::string_view value, C4Notation notation);

// lineStyle, lineColor, textColor and lineThickness.
void apply_relationship_style_arguments(std::span<const MacroArgument> arguments, C4RelStyle& style);
void append_relationship_style_arguments(std::string& out, const C4RelStyle& style, C4Notation notation);

std::span<const std::string_view> mermaid_c4_header_keywords() noexcept;
std::span<const std::string_view> mermaid_c4_update_keywords() noexcept;

struct C4LinkHint {
    bool reversed = false;
    std::int32_t link_length = 1;  // ranks between the ends; 0 side by side

    bool operator==(const C4LinkHint&) const = default;
};
C4LinkHint direction_link_hint(structure::C4LayoutDirection direction) noexcept;

// Empty unless the page layout is landscape; then whether to rotate, which
// NO_LAY_ROTATE in the header turns off.
std::optional<bool> landscape_rotation(const C4DiagramModel& model);

}  // namespace diagram::c4
