#pragma once

#include <span>
#include <string>
#include <unordered_map>

#include "lumaret/layout/entry/layered_records.hpp"
#include "lumaret/layout/graph/graph.hpp"

// Ranking under constraints: flag 0 asks that a and b share a rank, flag 1
// that a (with all of it, when a subgraph) lies above b. Constraints that
// cannot hold are skipped; of two that conflict the earlier wins.
namespace lumaret::layout {

// Node id to the representative of its same-rank group; an absent id is its
// own representative.
using RepresentativeMap = std::unordered_map<std::string, std::string>;

// One edge per usable flag-1 constraint, from a's bottom border (or a) to b's
// top border (or b), with minlen nodeRankFactor (at least 1) and weight 0.
// It is a nesting edge, so the nesting cleanup takes it out again.
void addRankOrderConstraints(Graph& g, std::span<const LayoutConstraint> constraints);

// Ranks the leaf nodes of g, every member of a same-rank group taking its
// representative's rank; edges inside a group get minlen 0.
void rankWithSameRankConstraints(Graph& g, std::span<const LayoutConstraint> constraints);

// The leaf graph with each group folded into its representative: parallel
// edges summed in weight and maxed in minlen, edges inside a group dropped.
Graph buildMergedGraph(const Graph& leaf, const RepresentativeMap& reps);

// Whether b can be reached from a through some successor of a other than b.
bool hasIndirectPath(const Graph& g, const std::string& a, const std::string& b);

}  // namespace lumaret::layout
