#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

namespace diagram::layout {

// Top-left corner and size; `extra` is 0 when not set.
struct NodeBox {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::int32_t extra = 0;

    bool operator==(const NodeBox&) const = default;
};

struct SubgraphBox {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool operator==(const SubgraphBox&) const = default;
};

// A laid-out diagram keyed by the graph's ids.
struct LayoutResult {
    std::unordered_map<std::uint32_t, NodeBox> nodes;
    std::unordered_map<std::uint32_t, std::vector<glm::vec2>> edge_routes;
    std::unordered_map<std::uint32_t, SubgraphBox> subgraph_boxes;
    bool laid_out = false;

    // Empties the node boxes and routes; the rest stays.
    void clear_geometry() {
        nodes.clear();
        edge_routes.clear();
    }
};

}  // namespace diagram::layout
