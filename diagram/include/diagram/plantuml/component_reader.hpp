#pragma once

// Reads PlantUML use-case and component text into a diagram graph, with the
// statement spans, comments and line maps the adoption and the writer use.

#include <span>
#include <string_view>

#include "diagram/mermaid/parse_result.hpp"

namespace diagram::parser::plantuml {

// Never fails: every problem is a diagnostic of the result. The graph is
// meant to be adopted only when no diagnostic is an error.
diagram::parser::ParseResult read_component_diagram(std::string_view text);

// The 43 words the scanner reads as keywords in this grammar, built once;
// the highlighter takes them too.
std::span<const std::string_view> component_keywords();

}  // namespace diagram::parser::plantuml
