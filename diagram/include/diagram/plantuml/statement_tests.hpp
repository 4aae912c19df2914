#pragma once

// Whether a PlantUML line is a link between two names.

#include <string_view>

namespace diagram::parser::plantuml {

// A name (or a quoted name), optionally a quoted label, then an arrow.
bool is_link_statement(std::string_view text) noexcept;

}  // namespace diagram::parser::plantuml
