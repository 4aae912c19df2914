#pragma once

#include <string>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

namespace lumaret::layout::order {

// Records, as edges "left of" in the constraint graph, the order in which
// sibling subgraphs appear in one sorted layer. A constraint that would
// contradict one already implied is dropped, so the graph stays acyclic.
void addSubgraphConstraints(const Graph& layer, Graph& constraints,
                            const std::vector<std::string>& sorted);

}  // namespace lumaret::layout::order
