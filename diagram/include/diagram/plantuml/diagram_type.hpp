#pragma once

// The kind of a PlantUML text: gantt, a C4 view, class, state, sequence,
// activity, component, or PlantumlUnknown.

#include <string_view>

#include "diagram/diagram_type.hpp"
#include "diagram/parser/line_index.hpp"

namespace diagram::parser::plantuml {

diagram::DiagramType detect_diagram_type(std::string_view text);
diagram::DiagramType detect_diagram_type(const diagram::parser::LineIndex& lines);

// The diagram kind of a "!korx_diagram <kind>" comment; empty when the text
// is not one.
std::string_view parse_diagram_directive(std::string_view text) noexcept;

}  // namespace diagram::parser::plantuml
