#pragma once

#include "lumaret/layout/graph/graph.hpp"

// Long edges as chains of unit edges through one dummy per rank they cross,
// and back again once the dummies have coordinates.
namespace lumaret::layout::edge_chains {

// Splits every edge that spans more than one rank; the graph label's
// dummyChains lists the first dummy of each chain.
void run(Graph& g);

// Splits e into a chain when it runs down more than one rank. The dummy on
// the edge's labelRank takes the label's size. Both ends must be ranked
// (std::bad_optional_access otherwise).
void splitEdge(Graph& g, const EdgeObj& e);

// Restores every recorded chain as its edge, with the dummies' centres as
// its points and the label dummy's box as its label; the dummies go.
void undo(Graph& g);

}  // namespace lumaret::layout::edge_chains
