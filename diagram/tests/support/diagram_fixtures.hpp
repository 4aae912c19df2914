/*
 * Builds small graphs for tests with one call per element. Each helper fills a new record, moves
 * it into the graph and returns what the graph's add call gives back, an id that edges, member
 * lists and parents then refer to.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/graph.hpp"

namespace layout::testing {

// A node that stands for the subgraph of its name when proxy is set.
inline std::uint32_t add_node(diagram::DiagramGraph& graph, std::string name, bool proxy = false) {
    diagram::DiagramNode node;
    node.name = std::move(name);
    node.hidden = proxy ? 1 : 0;
    return graph.add_node(std::move(node));
}

inline std::uint32_t add_edge(diagram::DiagramGraph& graph, std::uint32_t from, std::uint32_t to) {
    diagram::DiagramEdge edge;
    edge.from = from;
    edge.to = to;
    return graph.add_edge(std::move(edge));
}

// Members and parent are passed on as given, so add the nodes and the enclosing subgraph first.
inline std::uint32_t add_subgraph(diagram::DiagramGraph& graph, std::string name,
                                  std::vector<std::uint32_t> members = {}, std::uint32_t parent = 0,
                                  diagram::SubgraphKind kind = diagram::SubgraphKind::Plain) {
    diagram::DiagramSubgraph subgraph;
    subgraph.name = std::move(name);
    subgraph.members = std::move(members);
    subgraph.parent_id = parent;
    subgraph.kind = kind;
    return graph.add_subgraph(std::move(subgraph));
}

}  // namespace layout::testing
