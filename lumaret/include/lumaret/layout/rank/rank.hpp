#pragma once

#include "lumaret/layout/graph/graph.hpp"

// Rankers of a plain directed acyclic graph: every edge v->w ends with
// rank(w) - rank(v) >= minlen. Ranks are not shifted to start at 0.
namespace lumaret::layout::rank {

// Ranks with the ranker the graph label names: "tight-tree", "longest-path",
// anything else network simplex.
void run(Graph& g);

// Sinks at 0, every other node as near the sinks as its out-edges allow.
void longestPath(Graph& g);

// rank(w) - rank(v) - minlen of the edge; both ranks must be set.
int slack(const Graph& g, const EdgeObj& e);

// An undirected tree of tight edges over every node, shifting ranks of tree
// nodes until one exists. A part that no edge joins to the rest starts a
// tree of its own, so the result is a forest on a disconnected graph.
Graph feasibleTree(Graph& g);

// Longest path, then the shifts of the feasible tree.
void tightTreeRanker(Graph& g);

}  // namespace lumaret::layout::rank
