#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

namespace diagram::layout {

struct PlacementNode {
    bool has_position = false;
    glm::vec2 position{0.0f, 0.0f};  // top-left corner; read only with has_position
    glm::vec2 size{0.0f, 0.0f};      // a side not above 0 makes it 100 by 40
};

struct PlacementRequest {
    std::vector<PlacementNode> nodes;                       // a node is its index here
    std::vector<std::pair<std::int32_t, std::int32_t>> links;  // node indices
    float gap = 0.0f;  // free space kept between boxes; not finite counts as 0
};

// A top-left position for every node without one, by index: below the first
// linked node that has a position, else right of everything, moved ring by
// ring (24 rings at most) to the first place that keeps the gap to every box
// placed so far. Positioned nodes stay where they are; one whose position is
// not finite is neither an obstacle nor an anchor.
std::unordered_map<std::int32_t, glm::vec2> place_new_nodes(const PlacementRequest& request);

}  // namespace diagram::layout
