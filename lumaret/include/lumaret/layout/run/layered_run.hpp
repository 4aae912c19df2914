#pragma once

#include <cstddef>

#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/entry/layout_run.hpp"
#include "lumaret/layout/graph/graph.hpp"

// The staged layered layout of one layout graph.
namespace lumaret::layout {

// Lays out the graph on a private working copy and writes node centres,
// ranks, subgraph boxes, edge points, label centres and the drawing size
// back into it; on any error the graph is left as it was. The stages may be
// null, and so may the constraints when count is 0.
void runLayeredLayout(Graph& graph, RouterStages* stages, const LayoutConstraint* constraints, std::size_t count);

}  // namespace lumaret::layout
