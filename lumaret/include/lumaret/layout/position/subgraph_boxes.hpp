#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "lumaret/layout/graph/graph.hpp"

namespace lumaret::layout {

// The border node on the greatest rank of 0 or more, or "" when none.
std::string lastBorderNode(const std::unordered_map<std::int32_t, std::string>& borders);

// Gives every subgraph whose top, bottom, last left and last right border
// nodes exist the box they span, then removes every "border" node.
void fitSubgraphsToBorders(Graph& g);

}  // namespace lumaret::layout
