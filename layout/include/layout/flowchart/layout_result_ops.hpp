#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace diagram {
class DiagramGraph;
}

namespace diagram::layout {

struct LayoutResult;

// Cleans every route of two or more points: one whose first or last point is
// not finite is emptied; otherwise points within 0.001 of the point kept
// before them are dropped. The first and last points always stay.
void normalize_edge_routes(LayoutResult& result);

// Moves every node box, subgraph box and route point by the offset, and
// the boxes, chains and rank intervals of the layered record.
void translate_layout_result(LayoutResult& result, const glm::vec2& offset);

// One value for the routable edges of the graph (not invisible, not a self-loop
// without ports): their ids, ends and ports, independent of edge order; 0
// when there are none.
std::uint64_t edge_topology_signature(const DiagramGraph& graph);

}  // namespace diagram::layout
