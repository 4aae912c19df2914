#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

// What a layout produced, for diagnosis: components with their real nodes
// and the dummy nodes of layered edge chains, edges with their waypoints,
// subgraphs with their boxes. Built by the layout pipeline; drawn over the
// canvas and listed as text.
namespace diagram::layout {

struct LayoutDebugNode {
    std::uint32_t id = 0;  // dummy nodes: above the graph's largest node id
    std::string name;      // empty for dummy nodes
    std::int32_t layer = -1;
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    bool is_dummy = false;
    bool is_proxy = false;  // stands for the subgraph of the same name
    std::uint32_t edge_id = 0;          // dummy nodes: the edge they lie on
    std::int32_t waypoint_index = -1;  // dummy nodes: from the route's second point
};

struct LayoutDebugComponent {
    std::int32_t index = 0;
    std::vector<LayoutDebugNode> nodes;
};

struct LayoutDebugEdge {
    std::uint32_t id = 0;
    std::string source;
    std::string target;
    std::string label;
    std::vector<glm::vec2> waypoints;
    std::vector<std::uint32_t> dummy_chain;
};

struct LayoutDebugSubgraph {
    std::uint32_t id = 0;
    std::string name;
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
};

struct LayoutDebugReport {
    std::string engine;  // filled by the caller
    std::string file;    // base name of the document; filled by the caller
    std::string direction;
    std::uint64_t real_count = 0;
    std::uint64_t dummy_count = 0;
    std::uint64_t proxy_count = 0;
    std::vector<LayoutDebugComponent> components;
    std::vector<LayoutDebugEdge> edges;  // ascending by id
    std::vector<LayoutDebugSubgraph> subgraphs;
};

}  // namespace diagram::layout
