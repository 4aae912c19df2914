#pragma once

// Pushing overlapping boxes apart, for settling a node dropped on the canvas
// without a new layout.

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/layout/layout_result.hpp"

namespace diagram::common {

struct BoxEntry {
    std::uint32_t id = 0;
    layout::NodeBox box;
};

using MovedPositions = std::unordered_map<std::uint32_t, glm::vec2>;

constexpr float kParallelSpacing = 24.0f;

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
