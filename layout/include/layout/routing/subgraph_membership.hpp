#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "diagram/graph.hpp"

// How edge ends relate to the subgraph tree. Every walk up the parent links
// stops after kMaxSubgraphDepth steps, so a cycle of parents cannot hang it.
namespace diagram::layout {

inline constexpr int kMaxSubgraphDepth = 32;

using SubgraphSet = std::unordered_set<std::uint32_t>;
// Node id to the subgraph that lists it as a member.
using NodeSubgraphMap = std::unordered_map<std::uint32_t, std::uint32_t>;

// The subgraph a node stands for (the subgraph of its name), or 0.
std::uint32_t proxied_subgraph_id(std::uint32_t node_id, const DiagramGraph& graph);
// Adds the subgraph and its ancestors to the set.
void collect_subgraph_chain(std::uint32_t subgraph_id, const DiagramGraph& graph, SubgraphSet& chain);
// The id with the most ancestors, the smaller id among equals; 0 for an empty set.
std::uint32_t deepest_subgraph(const SubgraphSet& ids, const DiagramGraph& graph);
// A node listed by several subgraphs maps to the last of them.
NodeSubgraphMap node_subgraph_map(const DiagramGraph& graph);
SubgraphSet subgraph_chain_of_node(std::uint32_t node_id, const NodeSubgraphMap& map, const DiagramGraph& graph);
// True when one end stands for a subgraph that holds the other end at any depth.
bool edge_enters_own_subgraph(const DiagramEdge& edge, const DiagramGraph& graph);
bool subgraph_contains_both(std::uint32_t node_a, std::uint32_t node_b, std::uint32_t subgraph_id,
                            const NodeSubgraphMap& map, const DiagramGraph& graph);

}  // namespace diagram::layout
