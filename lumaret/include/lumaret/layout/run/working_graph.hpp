#pragma once

#include "lumaret/layout/graph/graph.hpp"

// The private copy a layered run works on, and the copy of its results back.
namespace lumaret::layout {

// A directed compound multigraph with the input's nodes, parents and edges
// (names kept), holding only what the stages read: the spacing, margin,
// direction and algorithm choices of the graph label; node sizes, flags and
// insets; edge minlen, weight, label size, labelpos and labeloffset.
Graph makeWorkingGraph(const Graph& input);

// Copies the results into the input: node centres and ranks; sizes of nodes
// with children in the working graph, or of every node when the run had
// router stages; edge points and placed label centres; the drawing size.
// Nodes and edges the working graph lacks are passed over.
void writeBackLayout(Graph& input, const Graph& working, bool hadRouterStages);

}  // namespace lumaret::layout
