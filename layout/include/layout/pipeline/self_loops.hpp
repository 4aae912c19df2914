#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/layout/layout_result.hpp"

namespace diagram {
class DiagramGraph;
}

namespace diagram::layout {

// The number of the node's self-loops that come before the edge in graph
// order; 0 when the edge is not one of them.
std::uint32_t self_loop_index(const DiagramGraph& graph, std::uint32_t node_id, std::uint32_t edge_id);

// A loop out of the right side of the box (x, y, width, height), index
// loops nesting outward by spacing each.
RoutePoints self_loop_route(glm::vec4 box, std::uint32_t index, float spacing);
// A loop over the top of the box, ending at its top centre.
RoutePoints self_loop_route_top(glm::vec4 box, std::uint32_t index, float spacing);
// The right-side loop of the node's box, or the top loop of the subgraph box
// of a container node; empty when the box is missing.
RoutePoints self_loop_route_for_node(std::uint32_t node_id, const DiagramGraph& graph, const LayoutResult& layout,
                                     std::uint32_t index, float spacing);

}  // namespace diagram::layout
