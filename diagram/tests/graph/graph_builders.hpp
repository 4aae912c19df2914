/*
 * Short builders that add one node, edge or subgraph to a graph and return its new id, for use by
 * the graph tests.
 */
#pragma once

#include <string>
#include <utility>

#include "diagram/graph.hpp"

namespace diagram::testing {

inline std::uint32_t add_named(DiagramGraph& g, std::string name, model::NodeShape shape = model::NodeShape::RoundedRect) {
    DiagramNode n;
    n.name = std::move(name);
    n.shape = shape;
    return g.add_node(std::move(n));
}

inline std::uint32_t add_role(DiagramGraph& g, std::string name, ActivityRole role) {
    DiagramNode n;
    n.name = std::move(name);
    n.ensure_activity_info().role = role;
    return g.add_node(std::move(n));
}

// The ends are not checked, so tests can pass ids of nodes that do not exist.
inline std::uint32_t add_link(DiagramGraph& g, std::uint32_t from, std::uint32_t to,
                              EdgeBranch branch = EdgeBranch::None) {
    DiagramEdge e;
    e.from = from;
    e.to = to;
    // Without a branch the edge keeps no activity detail at all, like a plain edge.
    if (branch != EdgeBranch::None) e.ensure_activity_info().branch = branch;
    return g.add_edge(std::move(e));
}

// Parent 0 means top level.
inline std::uint32_t add_group(DiagramGraph& g, std::string name, std::uint32_t parent = 0) {
    DiagramSubgraph s;
    s.name = std::move(name);
    s.parent_id = parent;
    return g.add_subgraph(std::move(s));
}

}  // namespace diagram::testing
