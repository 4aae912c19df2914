/*
 * Tidies ranks that are already assigned: one pass moves the lowest to zero, the other closes
 * unoccupied ranks between occupied ones. Both gather the ranked nodes first and write through the
 * collected label pointers, leaving unranked nodes alone.
 */
#include "lumaret/layout/rank/rank_compaction.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumaret::layout {

namespace {

// The ranked nodes in node order, with the lowest rank among them.
struct RankedNodes {
    std::vector<NodeLabel*> labels;
    std::int32_t low = std::numeric_limits<std::int32_t>::max();
};

RankedNodes rankedNodes(Graph& g) {
    RankedNodes out;
    for (const std::string& v : g.nodeIds()) {
        NodeLabel* label = g.node(v);
        // When no node is ranked, low keeps its start value, so callers test for an empty list
        // before using it.
        if (!label || !label->rank) continue;
        out.labels.push_back(label);
        out.low = std::min(out.low, *label->rank);
    }
    return out;
}

}  // namespace

void shiftRanksToZero(Graph& g) {
    const RankedNodes ranked = rankedNodes(g);
    if (ranked.labels.empty()) return;
    for (NodeLabel* label : ranked.labels) *label->rank -= ranked.low;
}

// Empty ranks survive where their distance from the lowest rank is a multiple of nodeRankFactor; a
// factor of 0 closes them all. The lowest rank itself does not move.
void dropEmptyRanks(Graph& g) {
    const RankedNodes ranked = rankedNodes(g);
    if (ranked.labels.empty()) return;
    // Walks the occupied ranks only, so that far-apart ranks cost nothing.
    std::vector<std::int64_t> occupied;
    occupied.reserve(ranked.labels.size());
    for (const NodeLabel* label : ranked.labels) occupied.push_back(std::int64_t{*label->rank} - ranked.low);
    std::sort(occupied.begin(), occupied.end());
    occupied.erase(std::unique(occupied.begin(), occupied.end()), occupied.end());
    const std::int64_t factor = std::abs(std::int64_t{g.graphConst().nodeRankFactor});
    // Empty indices from..to (inclusive, from >= 1) that are closed.
    const auto dropped = [factor](std::int64_t from, std::int64_t to) -> std::int64_t {
        if (to < from) return 0;
        const std::int64_t count = to - from + 1;
        if (factor == 0) return count;
        // Subtracts the multiples of factor in the range: for 3..9 and factor 4 these are 4 and 8,
        // 9/4 - 2/4 = 2, so 5 of 7 are closed.
        return count - (to / factor - (from - 1) / factor);
    };
    std::unordered_map<std::int64_t, std::int64_t> shiftOf;
    std::int64_t delta = 0;
    for (std::size_t k = 0; k < occupied.size(); ++k) {
        if (k > 0) delta -= dropped(occupied[k - 1] + 1, occupied[k] - 1);
        shiftOf[occupied[k]] = delta;
    }
    for (NodeLabel* label : ranked.labels)
        *label->rank = static_cast<std::int32_t>(*label->rank + shiftOf.at(std::int64_t{*label->rank} - ranked.low));
}

}  // namespace lumaret::layout
