#pragma once

#include <vector>

#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/order/order_constraints.hpp"

namespace lumaret::layout {

// Makes room for the labels of flat edges: each constraint with a label
// width above 0 gets a "flat-label" node of the label's size on the rank of
// `first`, under the nearest subgraph holding both ends, and becomes the two
// constraints first -> label node -> second. Other constraints pass as they
// are, in order.
std::vector<OrderConstraint> insertFlatLabelNodes(Graph& g, std::vector<OrderConstraint> constraints);

}  // namespace lumaret::layout
