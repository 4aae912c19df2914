#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/layout_input.hpp"

// A record of what a layout produced, for diagnosis: components with their
// real nodes and the dummy nodes of layered edge chains, edges with their
// waypoints, subgraphs with their boxes; and its text listing.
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

using NodeLayerMap = std::unordered_map<std::uint32_t, std::int32_t>;

LayoutDebugReport build_layout_debug_report(const DiagramGraph& graph, const LayoutResult& layout,
                                            const NodeLayerMap& layers);

// Node ids by connected component, each ascending, in the order of their
// first node in the graph. An edge end naming no node joins its neighbour.
std::vector<std::vector<std::uint32_t>> find_connected_components(const DiagramGraph& graph);

// Appends one edge per layout edge that has a slot, with the route stored
// under the slot's id.
void capture_debug_edges(LayoutDebugReport& report, const std::vector<::layout::LayoutEdge>& edges,
                         const std::vector<std::uint32_t>& slots, const LayoutResult& layout);

std::string format_layout_debug_report(const LayoutDebugReport& report);
// One digit after the point, rounded to even from the float's exact value;
// "?" when the text passes 31 characters.
std::string format_debug_number(float value);
std::string format_debug_position(glm::vec2 position);
std::string format_debug_size(glm::vec2 size);

}  // namespace diagram::layout
