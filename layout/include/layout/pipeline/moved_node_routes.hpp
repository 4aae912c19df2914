#pragma once

#include "diagram/layout/layout_result.hpp"

namespace diagram {
class DiagramGraph;
}

namespace diagram::layout {

// Moves the routes of the nodes' edges with them, without a router: an edge
// with both ends in nodes shifts by the source's move, one with one end there
// gets that end back on its node's outline, and self-loops are rebuilt.
// Pinned ports are applied last.
void update_routes_of_moved_nodes(const DiagramGraph& graph, const LayoutResult& previous, LayoutResult& layout,
                                  const NodeIdSet& nodes, float spacing);

}  // namespace diagram::layout
