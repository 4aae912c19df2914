#pragma once

// Icons named in the labels of a read diagram ("fa:fa-user Customer"): the
// names of known icons stay in the graph's labels, which draw them as icons;
// the others are taken out of the graph's labels, each with a warning, so
// that no icon name is ever drawn as text. The document keeps the labels as
// they were written.

#include <string_view>
#include <vector>

#include "diagram/graph.hpp"
#include "diagram/parser/parse_error.hpp"

namespace app {

// source: the text the graph was read from, for the lines of the warnings;
// nothing is reported without diagnostics.
void resolve_label_icons(diagram::DiagramGraph& graph, std::string_view source,
                         std::vector<diagram::parser::ParseError>* diagnostics);

}  // namespace app
