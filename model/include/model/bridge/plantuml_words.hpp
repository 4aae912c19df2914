#pragma once

// Note position and direction hint words of PlantUML text, as the bridges
// store them in properties.

#include "diagram/graph_codes.hpp"
#include "diagram/plantuml/note_position.hpp"

#include <cstdint>
#include <string_view>

namespace diagram::plantuml {

// "up" 1, "down" 2, "left" 3, "right" 4; empty for 0 and other values.
std::string_view direction_hint_word(EdgeDirectionHint hint) noexcept;
// The inverse, exact; any other text gives 0.
EdgeDirectionHint parse_direction_hint_word(std::string_view text) noexcept;

}  // namespace diagram::plantuml
