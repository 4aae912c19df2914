#pragma once

#include "lumaret/layout/graph/graph.hpp"

namespace lumaret::layout {

// A directed simple copy of g: every node with its label, and one unnamed
// edge per (tail, head) whose minlen is the largest and whose weight is the
// sum of the parallel edges' (the other fields from the first of them).
Graph mergeParallelEdges(const Graph& g);

// A directed, non-compound copy of g (a multigraph when g is) holding the
// nodes without children and every edge with its name and label.
Graph copyLeafGraph(const Graph& g);

}  // namespace lumaret::layout
