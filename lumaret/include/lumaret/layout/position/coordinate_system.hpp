#pragma once

#include "lumaret/layout/graph/graph.hpp"

// Ranking, ordering and positioning work top to bottom; these map the graph
// into that frame and back for the graph label's rankdir (any letter case).
namespace lumaret::layout::coordinate_system {

// "lr" and "rl": swaps the width and height of every node and edge label.
void adjust(Graph& g);

// "bt" and "rl": negates every y; then "lr" and "rl": swaps x and y and
// restores the sizes.
void undo(Graph& g);

}  // namespace lumaret::layout::coordinate_system
