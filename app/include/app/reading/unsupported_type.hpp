#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "diagram/diagram_type.hpp"
#include "diagram/parser/line_index.hpp"
#include "diagram/parser/parse_error.hpp"

namespace app {

// The one error a recognised but unreadable text gets (pie, gitGraph,
// journey, mindmap, timeline, unknown PlantUML), on its first content line.
std::optional<diagram::parser::ParseError> unsupported_diagram_type_error(diagram::DiagramType type,
                                                                          const diagram::parser::LineIndex& lines);

// The error of a kind whose reader is not available in this build:
// "diagram type '<id>' is not supported", on the first content line.
diagram::parser::ParseError unreadable_diagram_type_error(diagram::DiagramType type,
                                                          const diagram::parser::LineIndex& lines);

// The error of a kind that is read but has no layout yet, named as users
// know it: "<kind> diagrams are read but not laid out yet", on the first
// content line.
diagram::parser::ParseError unlaid_diagram_kind_error(std::string_view kind_name, std::string_view text);

// 1-based line of the first line that is not blank, not a "%%" or "'"
// comment and not inside a "---" block; 0 when there is none.
std::int32_t first_content_line(const diagram::parser::LineIndex& lines);

}  // namespace app
