/*
 * Builds a graph and its layout side by side, so a test can start from known boxes and routes
 * without running a layout engine. The ids the graph hands out are also the keys of the layout's
 * maps, which ties the two together. The border check takes the edge's ends from the scene but
 * boxes and route from a separate result, so a new result can be held against the graph it belongs
 * to.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"

// Small laid-out graphs for the drag routing tests.
namespace diagram::layout::testing {

struct DragScene {
    DiagramGraph graph;
    LayoutResult layout;

    std::uint32_t node(const std::string& name, float x, float y, float w = 60.0f, float h = 40.0f,
                       model::NodeShape shape = model::NodeShape::Rect) {
        DiagramNode n;
        n.name = name;
        n.shape = shape;
        const std::uint32_t id = graph.add_node(std::move(n));
        layout.nodes[id] = {x, y, w, h, 0};
        return id;
    }
    std::uint32_t edge(std::uint32_t from, std::uint32_t to, RoutePoints route = {}) {
        DiagramEdge e;
        e.from = from;
        e.to = to;
        const std::uint32_t id = graph.add_edge(std::move(e));
        // An edge without a route gets no entry rather than an empty one.
        if (!route.empty()) layout.edge_routes[id] = std::move(route);
        return id;
    }
    // The id must be one that edge() returned, since the lookup is dereferenced unchecked.
    DiagramEdge& edge_ref(std::uint32_t id) { return *graph.find_edge_mut(id); }
};

// Both tests are needed because each side is compared as an endless line. For a 60 by 40 box at
// (0, 0), (60.3, 20) passes, (60, 90) is level with the right side but outside, and (30, 20) is
// inside but near no side.
inline bool on_border(glm::vec2 p, const NodeBox& b, float e = 0.5f) {
    const bool inside = p.x >= b.x - e && p.x <= b.x + b.width + e && p.y >= b.y - e && p.y <= b.y + b.height + e;
    const bool at_side = std::fabs(p.x - b.x) <= e || std::fabs(p.x - b.x - b.width) <= e ||
                         std::fabs(p.y - b.y) <= e || std::fabs(p.y - b.y - b.height) <= e;
    return inside && at_side;
}

// The route of the edge starts on its source's border and ends on its target's.
inline ::testing::AssertionResult ends_on_its_nodes(const DragScene& s, const LayoutResult& result,
                                                    std::uint32_t edge_id) {
    const DiagramEdge* edge = s.graph.find_edge(edge_id);
    const auto route = result.edge_routes.find(edge_id);
    // A single point cannot show both a start and an end, so it counts as no route.
    if (edge == nullptr || route == result.edge_routes.end() || route->second.size() < 2) {
        return ::testing::AssertionFailure() << "edge " << edge_id << " has no route";
    }
    const glm::vec2 a = route->second.front();
    const glm::vec2 b = route->second.back();
    if (!on_border(a, result.nodes.at(edge->from))) {
        return ::testing::AssertionFailure() << "edge " << edge_id << " starts at (" << a.x << ", " << a.y << ")";
    }
    if (!on_border(b, result.nodes.at(edge->to))) {
        return ::testing::AssertionFailure() << "edge " << edge_id << " ends at (" << b.x << ", " << b.y << ")";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace diagram::layout::testing
