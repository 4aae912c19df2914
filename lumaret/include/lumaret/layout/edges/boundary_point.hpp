#pragma once

#include "lumaret/layout/cycles/greedy_fas.hpp"
#include "lumaret/layout/graph/graph.hpp"

namespace lumaret::layout {

// A node's box: centre and size.
struct CentredBox {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// Where the straight line from the box's centre towards the point leaves the
// box; exactly through a corner counts as the side. A point at the centre
// gives the centre.
Point rectBoundaryPoint(const CentredBox& box, const Point& point);

namespace acyclic {

// The weight of an edge's label, for the greedy feedback arc search.
greedy_fas::WeightFn edgeWeight(const Graph& g);

}  // namespace acyclic

}  // namespace lumaret::layout
