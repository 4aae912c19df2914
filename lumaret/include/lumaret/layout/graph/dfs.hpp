#pragma once

#include <string>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

// Depth-first orders over a layout graph: successors in a directed graph,
// neighbours in an undirected one. One visited set serves all roots.
namespace lumaret::layout::alg {

// Throws std::invalid_argument "Graph does not have node: <id>" for a root
// the graph does not hold.
std::vector<std::string> dfs(const Graph& g, const std::vector<std::string>& roots,
                             bool postorder);

std::vector<std::string> postorder(const Graph& g, const std::vector<std::string>& roots);
std::vector<std::string> postorder(const Graph& g, const std::string& root);
std::vector<std::string> preorder(const Graph& g, const std::vector<std::string>& roots);
std::vector<std::string> preorder(const Graph& g, const std::string& root);

}  // namespace lumaret::layout::alg
