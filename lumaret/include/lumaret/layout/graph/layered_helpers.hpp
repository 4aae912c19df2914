#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

// Helpers over a layout graph that several layered stages share: rank rows,
// reachability and dummy nodes.
namespace lumaret::layout {

// The largest rank of any node that has one, or -1.
std::int32_t highestRank(const Graph& g);

// One list of node ids per rank from 0 to the highest rank, each in order
// (an unset order counts as 0). Of two nodes on one slot the later in node
// order stays; slots that no node claims are closed up. Nodes with a
// negative rank are left out.
std::vector<std::vector<std::string>> rankRows(const Graph& g);

// Whether w is v or can be reached from v along out-edges.
bool hasPath(const Graph& g, const std::string& v, const std::string& w);

// Adds a node with the label, its dummy kind set to `kind`, under the first
// id "<prefix><n>" from the graph's counter that no node holds yet.
std::string insertDummyNode(Graph& g, const std::string& kind, NodeLabel label,
                            const std::string& prefix);
// The same with a default label but for its dummy kind, to be filled in
// place through the slot it returns.
std::int32_t insertDummySlot(Graph& g, const std::string& kind, const std::string& prefix);


}  // namespace lumaret::layout
