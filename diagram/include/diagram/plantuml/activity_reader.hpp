#pragma once

// Reading PlantUML activity text: the new syntax statement by statement,
// handing documents in the legacy syntax to the legacy reader.

#include <string>
#include <string_view>
#include <vector>

#include "diagram/mermaid/parse_result.hpp"

namespace diagram::parser::plantuml {

struct ActivityParseResult {
    diagram::parser::ParseResult result;
    // "!define" lines and the settings and directives kept verbatim, in document order.
    std::vector<std::string> directive_lines;
    // The legacy statements text; empty for a new-syntax reading.
    std::string text;
    // Lines of arrow statements whose style reached an edge.
    std::vector<int> arrow_style_lines;
};

// Never fails on bad text: every problem is a diagnostic in `result`. The
// document counts as read when no diagnostic has error severity.
ActivityParseResult parse_activity(std::string_view text);

}  // namespace diagram::parser::plantuml
