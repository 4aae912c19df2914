/*
 * Builds diagram nodes, subgraphs and edges for the routing tests. The node makers return a value
 * for the caller to change and add, while add_subgraph and add_edge put the item into the graph
 * and return its id.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "diagram/graph.hpp"

// Small graphs for the routing geometry tests.
namespace diagram::layout::testing {

inline DiagramNode make_node(std::string name, model::NodeShape shape = model::NodeShape::Rect) {
    DiagramNode node;
    node.name = std::move(name);
    node.shape = shape;
    return node;
}

inline DiagramNode interface_node(std::string name) {
    DiagramNode node = make_node(std::move(name));
    // An interface is an ordinary rectangle node whose element info carries this kind string.
    node.ensure_element_info().element_kind = "interface";
    return node;
}

// A node that stands for the subgraph of its name.
inline DiagramNode proxy_node(std::string name) {
    DiagramNode node = make_node(std::move(name));
    node.hidden = 1;
    return node;
}

// Parent 0, the default, means top level. The member ids are taken as given, without a check
// against the graph.
inline std::uint32_t add_subgraph(DiagramGraph& graph, std::string name, std::initializer_list<std::uint32_t> members,
                                  std::uint32_t parent = 0) {
    DiagramSubgraph sub;
    sub.name = std::move(name);
    sub.members = members;
    sub.parent_id = parent;
    return graph.add_subgraph(std::move(sub));
}

inline std::uint32_t add_edge(DiagramGraph& graph, std::uint32_t from, std::uint32_t to, std::string label = {}) {
    DiagramEdge edge;
    edge.from = from;
    edge.to = to;
    edge.label = std::move(label);
    return graph.add_edge(std::move(edge));
}

}  // namespace diagram::layout::testing
