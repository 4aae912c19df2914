#pragma once

#include "lumaret/layout/graph/graph.hpp"

// Tidying of ranks after ranking. Nodes without a rank are ignored.
namespace lumaret::layout {

// Closes the ranks no node occupies, except those at multiples of the graph
// label's nodeRankFactor counted from the lowest rank (a factor of 0 keeps
// none).
void dropEmptyRanks(Graph& g);

// Shifts every rank so that the lowest is 0.
void shiftRanksToZero(Graph& g);

}  // namespace lumaret::layout
