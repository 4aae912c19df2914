#pragma once

#include "lumaret/layout/graph/graph.hpp"

// Edge labels get a rank of their own: a zero-size "edge-proxy" node holds
// it through rank compaction, then hands it to the edge as labelRank.
namespace lumaret::layout {

// Adds an "edge-proxy" node halfway (rounded towards the tail) between the
// ranks of the ends of every edge whose label box has width and height.
// An edge with an unranked end (a subgraph node) gets no proxy, so its
// label takes no rank of its own.
void addLabelProxies(Graph& g);

// Moves each proxy's rank onto its edge's labelRank and removes the proxy.
// Throws std::bad_optional_access for a proxy that names no edge.
void removeLabelProxies(Graph& g);

}  // namespace lumaret::layout
