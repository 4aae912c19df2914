#pragma once

// PlantUML colour texts: a colour name or hex digits, with or without "#".

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

namespace diagram::parser::plantuml {

// Hex with or without "#" and named colours; no rgb()/rgba().
std::optional<glm::vec4> parse_plantuml_color(std::string_view text);

// RRGGBB, or RRGGBBAA when alpha is below 1; no "#".
std::string color_hex_digits(const glm::vec4& color, bool lower_case);

// A ";"-separated colour list with every readable colour rewritten as
// "#RRGGBB"; other parts are kept as written. An empty first part and a
// trailing ";" add nothing.
std::string parse_inline_color_spec(std::string_view text);

}  // namespace diagram::parser::plantuml
