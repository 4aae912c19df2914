#pragma once

#include <string>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/run/layered_run.hpp"

// The coordinate stage of the layered layout.
namespace lumaret::layout::position {

// Sets x and y of every leaf node of g: x from the horizontal placement,
// y the centre of the node's rank. The router stages, when given, may move
// the x coordinates and replace the rank centres. Nodes with children keep
// their coordinates.
void run(Graph& g, RouterStages* stages);

// The centre y of each rank of the layering: ranks stack from 0 down, each
// as tall as its tallest node, separated by the graph's ranksep plus the
// rank's gap (0 where gaps runs short).
std::vector<double> rankYCoordinates(const Graph& g, const std::vector<std::vector<std::string>>& layering,
                                     const std::vector<double>& gaps);

}  // namespace lumaret::layout::position
