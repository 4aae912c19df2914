#pragma once

// The side a note stands on and its word in PlantUML text: one table for
// the readers, the writers and the note keys.

#include "diagram/graph_codes.hpp"

#include <string_view>

namespace diagram::plantuml {

// "floating", "left", "right", "top", "bottom"; "floating" for any other value.
std::string_view note_position_keyword(NoteSide side) noexcept;

}  // namespace diagram::plantuml

namespace diagram::parser::plantuml {

// The side whose word equals the text exactly (case-sensitive); floating otherwise.
NoteSide parse_note_position(std::string_view text) noexcept;

}  // namespace diagram::parser::plantuml
