#pragma once

#include "lumaret/layout/graph/graph.hpp"

namespace lumaret::layout {

// Gives every subgraph with minRank and maxRank a left and a right "border"
// node on each rank of its range, chained rank to rank and recorded in its
// borderLeft and borderRight maps. Inner subgraphs are done first.
void addBorderSegments(Graph& g);

}  // namespace lumaret::layout
