#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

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

// Steps every block once its neighbours are done: a depth-first walk with a
// stack that starts as `start` (the blocks in node order). A block is
// stepped each time it comes off the stack after its first visit. Blocks
// are indices.
void sweepBlockGraph(const std::vector<std::size_t>& start,
                     const std::function<void(std::size_t)>& step,
                     const std::function<const std::vector<std::size_t>&(std::size_t)>& neighbours);

}  // namespace lumaret::layout::position
