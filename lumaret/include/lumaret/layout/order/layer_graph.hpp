#pragma once

#include <cstdint>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

namespace lumaret::layout::order {

// Which edges of the layout graph tie a layer to its fixed neighbour layer.
enum class Relationship : std::int32_t {
    InEdges = 0,   // the rank above
    OutEdges = 1,  // the rank below
};

// The compound graph of one rank: its nodes (and the subgraphs spanning it)
// under a fresh root named in the graph label's root, and one weighted edge
// from each fixed neighbour to each member, summed over parallel edges.
// Node labels are the layout graph's less its rank border maps, self-edges
// and edge records, which the ordering never reads there.
// The layout graph changes only in its id counter.
Graph buildLayerGraph(Graph& g, std::int32_t rank, Relationship relationship);

// The layer graphs of several ranks from one walk over the layout graph:
// the same graphs, root ids included, as buildLayerGraph called for each
// rank in the given order.
std::vector<Graph> buildLayerGraphs(Graph& g, const std::vector<std::int32_t>& ranks,
                                    Relationship relationship);

}  // namespace lumaret::layout::order
