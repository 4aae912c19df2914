#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "lumaret/layout/graph/graph.hpp"

// Turns containment into weighted edges from a root dummy and between the
// top and bottom border nodes of every subgraph, so that one ranking keeps
// each subgraph's members between its borders.
namespace lumaret::layout::nesting_graph {

using DepthMap = std::unordered_map<std::string, std::int32_t>;

// Depth of every node reachable from the top level: top-level nodes 1, a
// child one more than its parent.
DepthMap treeDepths(const Graph& g);

// The nesting edges of v and of everything inside it.
void addNestingEdges(Graph& g, const std::string& root, std::int32_t factor,
                     std::int32_t height, const DepthMap& depths, const std::string& v,
                     double weight);

// Adds the root dummy, the border nodes and the nesting edges, and scales
// every minlen by the nesting factor (2 * deepest depth - 1), which the
// graph label keeps in nodeRankFactor.
void run(Graph& g);

// Removes the root dummy with its edges and every nesting edge; the border
// nodes stay.
void cleanup(Graph& g);

}  // namespace lumaret::layout::nesting_graph
