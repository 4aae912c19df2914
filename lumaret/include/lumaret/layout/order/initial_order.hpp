#pragma once

#include <string>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

namespace lumaret::layout::order {

// The first left-to-right order of every rank: nodes in the order a
// depth-first walk along edges first reaches them, the walk starting from
// the leaves by ascending rank. Layers run from rank 0 to the highest leaf
// rank; nodes without a rank in that range are walked through, not placed.
std::vector<std::vector<std::string>> initialOrder(const Graph& g);

}  // namespace lumaret::layout::order
