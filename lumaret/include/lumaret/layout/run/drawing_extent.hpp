#pragma once

#include <utility>

#include "lumaret/layout/graph/graph.hpp"

namespace lumaret::layout {

// Moves the drawing so that the boxes of its nodes and placed labels start
// at (marginx, marginy), and sets the graph's width and height to their
// extent plus a margin on each side. Edge points move along but do not widen
// the extent. A drawing with nothing in it stays where it is and is 0 x 0.
// Returns the width and height.
std::pair<double, double> shiftToMargins(Graph& g);

}  // namespace lumaret::layout
