#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "lumaret/layout/edges/lane_align.hpp"
#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/graph/graph.hpp"

// The lane alignment of the router reserve over a placed layered graph:
// rows of real nodes as bands, long edges as lanes, dummies in the way as
// obstacles.
namespace lumaret::layout::router_reserve {

// Reads the graph's nodesep and edgesep and the reserve's margin and pitch;
// a graph without ranks gives an input without bands and usual parameters.
LaneAlignInput buildLaneAlignInput(const Graph& g, const RouterTrackReserve& reserve);

// Gives every dummy of each shifted edge's chain the lane's new x. Shifts of
// edges the input does not know are passed over.
void applyLaneShifts(const LaneAlignInput& input, const std::vector<LaneShift>& shifts,
                     std::unordered_map<std::string, double>& xs);

}  // namespace lumaret::layout::router_reserve
