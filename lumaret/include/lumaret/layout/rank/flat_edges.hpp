#pragma once

#include <vector>

#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/order/order_constraints.hpp"

namespace lumaret::layout {

// Removes every edge between ranked nodes whose head is not ranked below its
// tail. Each same-rank edge of minlen 0 becomes an order constraint in the
// direction it had before cycle removal, with its label box when both sides
// are positive (else 0 by 0). Edges with an unranked end stay.
std::vector<OrderConstraint> extractFlatEdges(Graph& g);

}  // namespace lumaret::layout
