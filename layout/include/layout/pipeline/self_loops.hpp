#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/layout/layout_result.hpp"

namespace diagram {
class DiagramGraph;
struct DiagramEdge;
}

namespace diagram::layout {

// The number of the node's self-loops that come before the edge in graph
// order; 0 when the edge is not one of them.
std::uint32_t self_loop_index(const DiagramGraph& graph, std::uint32_t node_id, std::uint32_t edge_id);

// A loop out of the right side of the box, index loops nesting outward by
// spacing each.
RoutePoints self_loop_route(const ui2::Rect& box, std::uint32_t index, float spacing);
// A loop over the top of the box, ending at its top centre.
RoutePoints self_loop_route_top(const ui2::Rect& box, std::uint32_t index, float spacing);
// The right-side loop of the node's box, or the top loop of the subgraph box
// of a container node; empty when the box is missing.
RoutePoints self_loop_route_for_node(std::uint32_t node_id, const DiagramGraph& graph, const LayoutResult& layout,
                                     std::uint32_t index, float spacing);
// Stores the loop of the self-loop edge among its node's loops; false,
// storing nothing, when the box is missing.
bool store_self_loop_route(const DiagramGraph& graph, LayoutResult& layout, const DiagramEdge& edge, float spacing);

// Makes the route start at the port of the box (left_right: left or right side
// at y = top + offset; top_bottom: top or bottom at x = left + offset), leaving it at a
// right angle by a stub of at least 16. Routes of fewer than two points and
// routes already starting there are left alone.
void attach_route_start_to_port(RoutePoints& route, const NodeBox& box, PortAxis axis, float offset,
                                float stub_length);
// Moves the route's ends onto the edge's pinned ports, where their nodes
// have boxes.
void apply_pinned_ports(const DiagramEdge& edge, const LayoutResult& layout, RoutePoints& route);
// Whether both ends of the route sit on the edge's pinned ports (true when it
// has none).
bool route_honours_pinned_ports(const DiagramEdge& edge, const LayoutResult& layout, const glm::vec2* points,
                                std::size_t count);
// Whether some visible, routed edge with a pinned port has a route that
// misses it.
bool any_pinned_edge_needs_reroute(const DiagramGraph& graph, const LayoutResult& layout);

}  // namespace diagram::layout
