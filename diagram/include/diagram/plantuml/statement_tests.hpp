#pragma once

// Whole-line tests the PlantUML line statements share: the direction
// phrases and whether a line is a link between two names.

#include <cstdint>
#include <optional>
#include <string_view>

namespace diagram::parser::plantuml {

// 0 "top to bottom direction", 1 "left to right direction", 2 "bottom to
// top direction", 3 "right to left direction": the whole text, ASCII case
// ignored, single blanks.
std::optional<std::uint8_t> direction_of_phrase(std::string_view text) noexcept;

// A name (or a quoted name), optionally a quoted label, then an arrow.
bool is_link_statement(std::string_view text) noexcept;

}  // namespace diagram::parser::plantuml
