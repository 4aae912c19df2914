#pragma once

// Settling a node dropped on the canvas without a new layout: boxes it now
// overlaps are pushed aside, and the edges of every pushed node are routed
// again between the faces of their boxes, parallel edges fanned.

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "diagram/layout/layout_overrides.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/layout/route_geometry.hpp"
#include "diagram/render/node_settling.hpp"

namespace diagram::layout {

// Edge id -> index in the edge list.
using EdgeIndexMap = std::unordered_map<std::uint32_t, std::size_t>;

// New routes for the edges of one node: straight between the box sides
// facing each other (edges between the same two nodes 24 apart), then ended
// on the faces the port face strategy picks, tidied orthogonal around the
// boxes in the flow direction and fitted to the outlines. Only edge ids the
// layout already routes are replaced; returns them, ascending.
std::vector<std::uint32_t> reroute_node_edges_straight(LayoutResult& layout, std::uint32_t moved,
                                                       const NodeBoxMap& bounds, const EdgeIndexMap& edge_map,
                                                       Direction direction, std::span<const EdgeEnds> edges,
                                                       bool with_midpoint);

// Pushes the boxes the moved node overlaps aside (the moved node pinned),
// stores their positions as overrides and routes their edges again.
common::MovedPositions settle_moved_node(LayoutResult& layout, std::uint32_t moved, const EdgeIndexMap& edge_map,
                                         LayoutOverrides& overrides, Direction direction, float gap,
                                         std::span<const EdgeEnds> edges);

}  // namespace diagram::layout
