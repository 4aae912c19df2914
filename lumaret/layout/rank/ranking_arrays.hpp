#pragma once

#include <limits>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

// A ranking graph as index arrays, built once per ranking so that the
// rankers' inner loops read arrays instead of the Graph's string maps.
namespace lumaret::layout::rank {

inline constexpr long long kUnranked = std::numeric_limits<long long>::min();

struct RankingArrays {
    std::vector<std::string> ids;  // the graph's node order
    std::vector<long long> rank;   // kUnranked where the label has none
    // Edges in the graph's edge order.
    std::vector<int> tail, head, minlen;
    std::vector<double> weight;
    // The edges at node v are incident[incidentFrom[v] .. incidentFrom[v + 1]):
    // in-edges, then from outFrom[v] on the out-edges, each in edge order.
    std::vector<int> incidentFrom, outFrom, incident;

    int nodeCount() const { return static_cast<int>(ids.size()); }
    int edgeCount() const { return static_cast<int>(tail.size()); }
    std::span<const int> edgesAt(int v) const {
        return {incident.data() + incidentFrom[v], incident.data() + incidentFrom[v + 1]};
    }
    std::span<const int> inEdges(int v) const {
        return {incident.data() + incidentFrom[v], incident.data() + outFrom[v]};
    }
    std::span<const int> outEdges(int v) const {
        return {incident.data() + outFrom[v], incident.data() + incidentFrom[v + 1]};
    }
};

// The arrays of g with the ranks its labels hold. With mergeParallel the
// edges are those of mergeParallelEdges(g): one per (tail, head), in the
// order of its first edge, with the largest minlen and the summed weight.
RankingArrays rankingArrays(const Graph& g, bool mergeParallel);

// Throws std::bad_optional_access when a node has no rank.
void requireRanks(const RankingArrays& a);

// Sets the rank label of every node of g that has a rank in a.
void writeRanks(const RankingArrays& a, Graph& g);

void longestPath(RankingArrays& a);

// The feasible tree as index lists: nodes in the order they joined, edges
// (tree node, new node) in the order they were added.
struct TightTree {
    std::vector<int> joined;
    std::vector<std::pair<int, int>> edges;
};

// Needs at least one node and one edge, and every rank set.
TightTree feasibleTree(RankingArrays& a);

// The order in which a Graph holding the tree lists its nodes.
std::vector<int> treeListOrder(const RankingArrays& a, const TightTree& tree);

}  // namespace lumaret::layout::rank
