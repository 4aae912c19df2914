/*
 * Lets a test build an activity graph together with its node boxes, so that routing can run
 * without a layout pass. RoutedGraph keeps graph and result in step by the ids that node and edge
 * return, and text_of turns a route into a string to compare.
 */
#pragma once

// Hand-built activity graphs with their boxes, for the edge routing tests.

#include <cstdint>
#include <sstream>
#include <string>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"

namespace activity_routes_test {

using diagram::ActivityRole;
using diagram::EdgeBranch;
using diagram::layout::RoutePoints;

struct RoutedGraph {
    diagram::DiagramGraph graph;
    diagram::layout::LayoutResult result;

    std::uint32_t node(const std::string& name, ui2::Rect box, ActivityRole role = ActivityRole::None,
                       std::string merge = {}) {
        diagram::DiagramNode n;
        n.name = name;
        n.shape = ::model::NodeShape::Rect;
        // Plain nodes never ask for activity info here, so they stay as a graph without roles
        // would have them.
        if (role != ActivityRole::None || !merge.empty()) {
            n.ensure_activity_info().role = role;
            n.ensure_activity_info().merge_id = std::move(merge);
        }
        const std::uint32_t id = graph.add_node(std::move(n));
        result.nodes[id] = diagram::layout::NodeBox{box, 0};
        return id;
    }
    // A node without a box.
    std::uint32_t unplaced(const std::string& name, ActivityRole role = ActivityRole::None) {
        // The box is added and then erased, leaving the id valid in the graph but absent from the
        // result.
        const std::uint32_t id = node(name, {}, role);
        result.nodes.erase(id);
        return id;
    }
    std::uint32_t edge(std::uint32_t from, std::uint32_t to, EdgeBranch branch = EdgeBranch::None) {
        diagram::DiagramEdge e;
        e.from = from;
        e.to = to;
        if (branch != EdgeBranch::None) e.ensure_activity_info().branch = branch;
        return graph.add_edge(std::move(e));
    }
    // An edge without a route gets an empty one inserted, so check for absence with contains
    // before calling this.
    const RoutePoints& route(std::uint32_t edge_id) { return result.edge_routes[edge_id]; }
};

// Stream output keeps six significant digits: a third of 400 reads 133.333.
inline std::string text_of(const RoutePoints& route) {
    std::ostringstream out;
    for (const glm::vec2 p : route) out << "(" << p.x << "," << p.y << ")";
    return out.str();
}

}  // namespace activity_routes_test
