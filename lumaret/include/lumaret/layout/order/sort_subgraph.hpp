#pragma once

#include <string>

#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/order/entry_sort.hpp"

namespace lumaret::layout::order {

// The new left-to-right order of v's members in a layer graph: members by
// the barycentre of their fixed neighbours, nested subgraphs sorted first
// and kept as one block, pairs of the constraint graph kept in order, and
// v's own layer border nodes at the two ends. The border nodes pull the
// block's barycentre towards where v stood in the fixed layer.
SortResult sortSubgraph(const Graph& layer, const std::string& v, const Graph& constraints,
                        bool biasRight);

}  // namespace lumaret::layout::order
