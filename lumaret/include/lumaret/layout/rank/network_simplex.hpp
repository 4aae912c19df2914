#pragma once

#include <optional>
#include <string>

#include "lumaret/layout/graph/graph.hpp"

// Network simplex ranking: from a feasible tight tree, exchanges tree edges
// of negative cut value until none is left, which minimises the weighted
// length sum of weight * (rank(w) - rank(v)).
namespace lumaret::layout::network_simplex {

// Ranks g through its merged copy; only the ranks reach g.
void networkSimplex(Graph& g);

// The exchanges on a merged graph s whose ranks are a feasible tree's, done
// on index arrays: each costs the smaller part of the cut it makes and the
// cycle the entering edge closes. Chooses the same leaving and entering
// edges as the single steps below. Returns the final tree with low, lim,
// treeParent and cutvalue set.
// Exchanges stop when no tree edge has a negative cut value, when no edge
// can enter, or after 10 x the edge count of s; every exchange keeps the
// ranks feasible and the tree tight.
Graph exchangeToOptimum(Graph& s, Graph tree);

// The single steps on graph-held trees. An empty root means the tree's
// first node; on a forest every further part is numbered from its own first
// node, after the root's part.
void initLowLimValues(Graph& tree, std::string root = {});
void initCutValues(Graph& tree, const Graph& s);
double calcCutValue(const Graph& tree, const Graph& s, const std::string& child);
std::optional<EdgeObj> leaveEdge(const Graph& tree);
// An empty EdgeObj when no edge crosses the cut the right way.
EdgeObj enterEdge(const Graph& tree, const Graph& s, const EdgeObj& leaving);
void exchangeEdges(Graph& tree, Graph& s, const EdgeObj& leaving, const EdgeObj& entering);

}  // namespace lumaret::layout::network_simplex
