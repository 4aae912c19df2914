#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lumaret/layout/graph.hpp"

// The second half of horizontal coordinate assignment: one x per block of
// one sweep, keeping every layer's neighbours their separation apart.
namespace lumaret::layout::position {

// Places every block as far left as its left neighbours allow, then pulls it
// right up to its right neighbours' limit (except border blocks of the
// protected side). Every node takes its block root's x. reverseSep mirrors
// the label sides for the right-to-left sweeps.
std::unordered_map<std::string, double> horizontalCompaction(
    const Graph& g, const std::vector<std::vector<std::string>>& layering,
    const std::unordered_map<std::string, std::string>& root,
    const std::unordered_map<std::string, std::string>& align, bool reverseSep);

// Steps every node of the block graph once its neighbours are done: a
// depth-first walk with a stack, starting from the graph's node order.
void sweepBlockGraph(const Graph& blockGraph, const std::function<void(const std::string&)>& step,
                     const std::function<std::vector<std::string>(const std::string&)>& neighbours);

}  // namespace lumaret::layout::position
