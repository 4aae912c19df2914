#pragma once

#include <string>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

namespace lumaret::layout::order {

// The crossings between every pair of adjacent layers, each weighted by the
// product of the two edges' weights. Edges that do not run from one layer
// into the next are not counted.
double countCrossings(const Graph& g, const std::vector<std::vector<std::string>>& layering);

}  // namespace lumaret::layout::order
