#pragma once

#include <string>

#include "app/app_state.hpp"
#include "diagram/graph.hpp"

namespace app::cli {

// {"edges": [...], "nodes": [...]} of the graph, indented by 2, with a final
// line feed. Edges with an end that is missing or stands for a subgraph,
// and unlinked branches, are left out, and so are subgraph stand-ins.
std::string graph_dump_text(const diagram::DiagramGraph& graph);

// False with the reason in error when the active diagram has no graph or
// the file cannot be written.
bool dump_graph_json(const AppState& app, const std::string& path, std::string& error, const std::string& source);

}  // namespace app::cli
