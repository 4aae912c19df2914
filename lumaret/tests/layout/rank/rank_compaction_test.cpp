/*
 * Checks two passes that rewrite node ranks in place, one closing empty ranks and one moving the
 * lowest rank to zero. Each table row becomes a graph without edges, the pass runs on it, and the
 * ranks are read back by the same generated ids, "n0" onwards, so position in the row identifies a
 * node throughout.
 */
#include "lumaret/layout/rank/rank_compaction.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace lumaret::layout;
using Ranks = std::vector<std::optional<std::int32_t>>;

Graph graphWithRanks(const Ranks& ranks, std::int32_t factor) {
    Graph g(GraphOptions{true, true, true});
    g.graph().nodeRankFactor = factor;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        NodeLabel label;
        label.rank = ranks[i];
        g.setNode("n" + std::to_string(i), label);
    }
    return g;
}

Ranks ranksOf(const Graph& g, std::size_t count) {
    Ranks out;
    for (std::size_t i = 0; i < count; ++i) out.push_back(g.nodeConst("n" + std::to_string(i))->rank);
    return out;
}

struct Case {
    const char* name;
    std::int32_t factor;
    Ranks before;
    Ranks after;
};

// A rank counts by its distance from the lowest one, and an empty rank survives when that distance
// is a multiple of a nonzero factor. With factor 2, ranks 1 and 4 have distances 0 and 3: distance
// 1 closes, distance 2 stays, so 4 becomes 3.
TEST(DropEmptyRanks, ClosesEmptyRanksButKeepsMultiplesOfTheFactor) {
    const std::vector<Case> cases = {
        {"factor 0 closes every gap", 0, {0, 2, 5}, {0, 1, 2}},
        {"factor 3 keeps indices 3 and 6", 3, {0, 4, 8}, {0, 2, 4}},
        {"multiples count from the lowest rank", 2, {1, 4}, {1, 3}},
        {"unranked nodes neither occupy nor move", 0, {std::nullopt, 0, 3, std::nullopt}, {std::nullopt, 0, 1, std::nullopt}},
        {"shared and negative ranks", 0, {-4, -4, 0, 10}, {-4, -4, -3, -2}},
        {"no ranked node", 2, {std::nullopt}, {std::nullopt}},
        {"far-apart ranks", 0, {-2000000000, 2000000000}, {-2000000000, -1999999999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g = graphWithRanks(c.before, c.factor);
        dropEmptyRanks(g);
        EXPECT_EQ(ranksOf(g, c.before.size()), c.after);
    }
}

TEST(ShiftRanksToZero, MovesTheLowestRankToZero) {
    const std::vector<Case> cases = {
        {"positive", 0, {3, 5, 8}, {0, 2, 5}},
        {"negative with an unranked node", 0, {-2, std::nullopt, 1}, {0, std::nullopt, 3}},
        {"no ranked node", 0, {std::nullopt, std::nullopt}, {std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g = graphWithRanks(c.before, c.factor);
        shiftRanksToZero(g);
        EXPECT_EQ(ranksOf(g, c.before.size()), c.after);
    }
}

}  // namespace
