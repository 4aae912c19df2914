#pragma once

#include <vector>

#include "lumaret/layout/graph/graph.hpp"

// Cycle removal: turns a feedback arc set around so that the graph has no
// directed cycle, and turns it back once coordinates exist.
namespace lumaret::layout::acyclic {

// Reverses the feedback arc set in place: each chosen edge is added again
// from head to tail under a fresh "rev" name, marked reversed, with its old
// name kept in forwardName. The graph label's acyclicer "greedy" picks the
// weighted greedy set; anything else a depth-first search.
void run(Graph& g);

// Turns every edge marked reversed back under its old name.
void undo(Graph& g);

// The back edges of a depth-first search over the graph's node order.
std::vector<EdgeObj> dfsFAS(const Graph& g);

}  // namespace lumaret::layout::acyclic
