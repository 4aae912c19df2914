#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/graph_codes.hpp"

namespace layout {

struct NodeBox {
    glm::vec2 position{0.0f, 0.0f};  // top-left corner
    glm::vec2 size{0.0f, 0.0f};

    bool operator==(const NodeBox&) const = default;
};

// A boxed group with a layered layout of its own.
struct LayeredDomain {
    std::string id;
    std::string parent;  // empty in the root domain
    std::int32_t component_in_parent = 0;  // the parent's component holding the box
    std::int32_t rank_in_parent = 0;       // the box node's rank in the parent's layout
    diagram::Direction direction = diagram::Direction::top_bottom;

    bool operator==(const LayeredDomain&) const = default;
};

// What the layered layout reports of one input group.
struct LayeredFrame {
    std::string id;
    std::optional<std::string> parent;
    bool boxed = false;            // it has a domain of its own
    std::string domain;            // its own id when boxed, else the domain it lies in ("" for the root)
    std::int32_t component = 0;    // the component that holds it
    glm::vec2 insets{0.0f, 0.0f};  // top, side
    float min_width = 0.0f;
    std::vector<std::string> members;  // members that got a box, ascending

    bool operator==(const LayeredFrame&) const = default;
};

// An edge sent through the router's channel reserve: its coordinates minus
// the channel base.
struct IndexedRoute {
    std::int64_t edge_index = 0;  // into the engine input's edge list
    std::vector<double> coordinates;

    bool operator==(const IndexedRoute&) const = default;
};

// What the in-house layered layout reports beside the boxes, for the routing
// steps after it. Per-edge lists have one entry per edge of the engine input.
struct LayeredData {
    std::unordered_map<std::string, std::int32_t> node_ranks;  // group ids never appear
    std::vector<std::vector<glm::vec2>> edge_paths;
    std::vector<glm::vec2> edge_label_sizes;
    std::unordered_map<std::string, std::string> node_domains;      // ranked ids only
    std::unordered_map<std::string, std::int32_t> node_components;  // ranked ids only
    std::vector<LayeredDomain> domains;
    std::vector<LayeredFrame> frames;
    std::unordered_map<std::string, NodeBox> node_boxes;  // as the layered layout placed them
    std::vector<IndexedRoute> indexed_routes;
    std::int32_t lane_passes = 0;  // most passes any component's lane alignment took
    bool lanes_unsettled = false;  // some lane alignment stopped at its pass limit
};

}  // namespace layout
