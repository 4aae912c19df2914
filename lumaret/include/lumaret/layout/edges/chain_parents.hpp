#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

// Puts the dummies of each long-edge chain inside the subgraphs the edge
// passes through at their ranks.
namespace lumaret::layout {

// lastIndex is a node's place in a post-order walk of the compound tree,
// firstIndex the smallest lastIndex in its subtree.
struct PostorderRange {
    std::int32_t firstIndex = 0;
    std::int32_t lastIndex = 0;
};

using PostorderMap = std::unordered_map<std::string, PostorderRange>;

// The subgraphs from v's parent up to the lowest one holding both ends
// (commonAncestor, empty for the top level), then down to w's parent.
struct SubgraphPath {
    std::vector<std::string> path;
    std::string commonAncestor;
};

// Both ends must be in post (std::out_of_range otherwise).
SubgraphPath subgraphPath(const Graph& g, const PostorderMap& post, const std::string& v,
                          const std::string& w);

// Reparents the dummies of every chain in dummyChains. A chain that would
// enter a subgraph its other end only sits beside stays out of it, and its
// label dummy loses its width.
void assignChainParents(Graph& g);

}  // namespace lumaret::layout
