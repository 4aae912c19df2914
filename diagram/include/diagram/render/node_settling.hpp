#pragma once

// Settling a node dropped on the canvas without a new layout: boxes it now
// overlaps are pushed aside, and the edges of every pushed node are
// re-routed as straight segments between the boxes, parallel edges fanned.

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/layout/layout_result.hpp"

namespace diagram::layout {
class LayoutOverrides;
}

namespace diagram::common {

struct BoxEntry {
    std::uint32_t id = 0;
    layout::NodeBox box;
};

using MovedPositions = std::unordered_map<std::uint32_t, glm::vec2>;

// Where the ray from the box centre towards the target leaves the box.
glm::vec2 box_edge_point_towards(const layout::NodeBox& box, glm::vec2 target) noexcept;

// Pushes overlapping boxes apart, the box that comes later in each pair
// unless it is pinned, along the axis of the smaller overlap; at most
// `passes` passes. Returns the final position of every box that moved.
MovedPositions push_apart_overlaps(std::vector<BoxEntry>& boxes, std::uint32_t pinned, int passes, float gap);
// Pairs of two pinned boxes stay.
MovedPositions push_apart_overlaps_pinned(std::vector<BoxEntry>& boxes, const std::unordered_set<std::uint32_t>& pinned,
                                          int passes, float gap);

}  // namespace diagram::common

namespace diagram::layout {

struct EdgeEnds {
    std::uint32_t source = 0;
    std::uint32_t target = 0;
};

// Edge id -> index in the edge list.
using EdgeIndexMap = std::unordered_map<std::uint32_t, std::size_t>;

// Straight routes for the edges of one node, between the box sides facing
// each other; edges between the same two nodes stand 24 apart. Only edge
// ids the layout already routes are replaced; returns them.
std::vector<std::uint32_t> reroute_node_edges_straight(LayoutResult& layout, std::uint32_t moved,
                                                       const NodeBoxMap& bounds, const EdgeIndexMap& edge_map,
                                                       std::span<const EdgeEnds> edges, bool with_midpoint);

// Pushes the boxes the moved node overlaps aside (the moved node pinned),
// stores their positions as overrides and re-routes their edges.
common::MovedPositions settle_moved_node(LayoutResult& layout, std::uint32_t moved, const EdgeIndexMap& edge_map,
                                         LayoutOverrides& overrides, float gap, std::span<const EdgeEnds> edges);

}  // namespace diagram::layout
