#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

// The first half of horizontal coordinate assignment: edges that must not
// join two nodes into one vertical block, and the blocks of one sweep.
namespace lumaret::layout::position {

// Unordered pairs of node ids, each stored under the smaller id.
using ConflictTable = std::unordered_map<std::string, std::unordered_set<std::string>>;

// root[v]: the first node of v's block in sweep order; align[v]: the next
// node of the block, the last pointing back to the root.
struct BlockAlignment {
    std::unordered_map<std::string, std::string> root;
    std::unordered_map<std::string, std::string> align;
};

using NeighbourFn = std::function<std::vector<std::string>(const std::string&)>;

// Edges between adjacent layers that are not inner segments (both ends
// dummies) and whose upper end lies outside the span of the inner segments
// around them.
ConflictTable markType1Conflicts(const Graph& g, const std::vector<std::vector<std::string>>& layering);

// Inner segments whose upper end lies outside the span given by the upper
// neighbours of the border nodes around their lower end.
ConflictTable markType2Conflicts(const Graph& g, const std::vector<std::vector<std::string>>& layering);

void insertConflict(ConflictTable& conflicts, const std::string& v, const std::string& w);
bool containsConflict(const ConflictTable& conflicts, const std::string& v, const std::string& w);

// Joins every node to a median neighbour in the layer before it where no
// conflict and no earlier join of the layer stands in the way. Positions are
// taken from the layering as given, never from the nodes' order.
BlockAlignment alignVertically(const Graph& g, const std::vector<std::vector<std::string>>& layering,
                               const ConflictTable& conflicts, const NeighbourFn& neighbours);

}  // namespace lumaret::layout::position
