#pragma once

#include "lumaret/layout/graph/graph.hpp"

// Self-loops leave the graph before cycle removal and are kept on their
// node; after ordering a "selfedge" node beside the node keeps room for each
// loop, and after positioning that node becomes the loop's points.
namespace lumaret::layout {

// Moves every self-loop, with its label, onto its node's selfEdges.
void removeSelfLoops(Graph& g);

// Writes the order of every ranked node as its place in its rank, and puts a
// "selfedge" node of the loop label's size right of the node for each of its
// self-loops, moving the rest of the rank along. Loops of unranked nodes
// stay where they are.
void placeSelfLoopNodes(Graph& g);

// Sets each loop again with a fresh label whose five points run round the
// right side of its node out to the "selfedge" node's x, and removes the
// "selfedge" node. Throws std::bad_optional_access for a node that names no
// loop.
void setSelfLoopPoints(Graph& g);

// Loops still kept on a node that has a box (a subgraph, which no rank
// holds) run round the right side of that box, each loop a label's width
// plus half the node separation further out than the one before. Nodes
// without a box keep their loops.
void setLeftoverSelfLoopPoints(Graph& g);

}  // namespace lumaret::layout
