#pragma once

#include <string>
#include <vector>

#include "lumaret/layout/entry/input_graph.hpp"
#include "lumaret/layout/graph/graph.hpp"

// The pieces of an input that are laid out one by one.
namespace lumaret::layout {

// The connected components of the graph, edge directions ignored: in node
// order of their first node, each in depth-first preorder (successors before
// predecessors).
std::vector<std::vector<std::string>> connectedComponents(const Graph& graph);

// The ids laid out together: joined by edges, group membership and nesting,
// the chain or constraints; loose plain nodes join the hub's component.
std::vector<std::vector<std::string>> splitComponents(const InputGraph& input);

}  // namespace lumaret::layout
