/*
 * Tests the small graph helpers behind layered layout: reading nodes into rows by rank and order,
 * finding the highest rank, following edges and adding dummy nodes under unused ids. Row building
 * is checked twice, on a small graph with a hand-written result and on 200 seeded random graphs
 * against a plain sorting reference defined here.
 */
#include "lumaret/layout/graph/layered_helpers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "tests/layout/layered_fixture.hpp"

namespace {

using namespace lumaret::layout;
using namespace lumaret::layout::testing;

TEST(RankRows, PlacesByRankAndOrderAndClosesGaps) {
    Graph g(GraphOptions{true, true, true});
    EXPECT_TRUE(rankRows(g).empty());
    addNode(g, {"loose"});
    EXPECT_TRUE(rankRows(g).empty());

    addNode(g, {"c", 0, 5});
    addNode(g, {"a", 0, 0});
    addNode(g, {"b", 0, 2});
    addNode(g, {"noOrder", 2});
    addNode(g, {"x", 3, 1});
    addNode(g, {"y", 3, 1});  // same slot as x: the later one stays
    addNode(g, {"below", -1, 0});
    // Orders 0, 2 and 5 close up to a, b, c. Rank 1 has no nodes but keeps an empty row, so a
    // row's index is still its rank. A missing order counts as 0, and neither the unranked "loose"
    // nor "below" at rank -1 gets a place.
    EXPECT_EQ(rankRows(g), (Layering{{"a", "b", "c"}, {}, {"noOrder"}, {"y"}}));
    EXPECT_EQ(highestRank(g), 3);
}

// The rows as one stable sort of all slots gave them, kept to check the
// bucketed rows against.
Layering rankRowsBySort(const Graph& g) {
    struct Slot {
        std::int32_t rank;
        std::int32_t order;
        const std::string* id;
    };
    std::vector<Slot> slots;
    std::int32_t h = -1;
    for (const std::string& v : g.nodeIds()) {
        const NodeLabel* label = g.nodeConst(v);
        if (!label || !label->rank) continue;
        // Starting from -1 means that a graph with no ranks, or only negative ones, ends with h
        // below 0 and yields no rows at all.
        h = std::max(h, *label->rank);
        if (*label->rank >= 0) slots.push_back({*label->rank, label->order.value_or(0), &v});
    }
    if (h < 0) return {};
    // Stability matters here: nodes with equal rank and order stay in nodeIds() order, which
    // decides the one that survives below.
    std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.order < b.order;
    });
    Layering rows(static_cast<std::size_t>(h) + 1);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // In a run of equal slots only the last is written, as if each node had overwritten the
        // one before it in that place.
        if (i + 1 < slots.size() && slots[i + 1].rank == slots[i].rank && slots[i + 1].order == slots[i].order)
            continue;
        rows[static_cast<std::size_t>(slots[i].rank)].push_back(*slots[i].id);
    }
    return rows;
}

// Rows whose orders are whole permutations, and rows with repeated, missing,
// negative or far too large orders, with numeric and named ids.
TEST(RankRows, MatchesOneSortOfAllSlots) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        std::mt19937 rng(seed);
        Graph g(GraphOptions{true, true, true});
        const int ranks = 1 + static_cast<int>(rng() % 6);
        int next = 0;
        for (int r = -1; r < ranks; ++r) {
            const int width = static_cast<int>(rng() % 7);
            std::vector<std::int32_t> orders(static_cast<std::size_t>(width));
            std::iota(orders.begin(), orders.end(), 0);
            std::shuffle(orders.begin(), orders.end(), rng);
            // Seeds divisible by 3 get damaged orders. In the others the orders within a rank are
            // distinct, though a node that drew no rank still leaves a gap.
            const bool spoiled = seed % 3 == 0;
            for (const std::int32_t order : orders) {
                NodeLabel label;
                if (rng() % 10 != 0) label.rank = r;
                label.order = order;
                if (spoiled) {
                    switch (rng() % 5) {
                        case 0: label.order.reset(); break;
                        case 1: label.order = -1; break;
                        case 2: label.order = 1000; break;
                        case 3: label.order = 0; break;
                        default: break;
                    }
                }
                const int id = next++;
                // The id rises with each node and the "v" prefix keeps the two forms apart, so no
                // setNode call here replaces an earlier node.
                g.setNode(rng() % 2 == 0 ? std::to_string(id * 3) : "v" + std::to_string(id), label);
            }
        }
        EXPECT_EQ(rankRows(g), rankRowsBySort(g)) << "seed " << seed;
    }
}

TEST(HasPath, FollowsOutEdgesOnly) {
    Graph g(GraphOptions{true, true, false});
    addEdge(g, "a", "b");
    addEdge(g, "b", "c");
    addEdge(g, "c", "a");  // a cycle must not keep the walk going
    addEdge(g, "d", "a");
    EXPECT_TRUE(hasPath(g, "a", "c"));
    EXPECT_TRUE(hasPath(g, "a", "a"));
    EXPECT_FALSE(hasPath(g, "a", "d"));
    // A node reaches itself without any edge, even when the graph does not hold it.
    EXPECT_TRUE(hasPath(g, "missing", "missing"));
    EXPECT_FALSE(hasPath(g, "missing", "a"));
}

TEST(InsertDummyNode, DrawsUnusedIdsFromTheCounter) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel label;
    label.width = 7;
    label.rank = 2;
    // One count serves all prefixes: "_d" takes 1 and "_se" takes 2. As "_ep3" already exists,
    // "_ep" moves on to 4, and "_bt" follows with 5.
    EXPECT_EQ(insertDummyNode(g, "edge", label, "_d"), "_d1");
    EXPECT_EQ(insertDummyNode(g, "selfedge", NodeLabel{}, "_se"), "_se2");
    g.setNode("_ep3");
    EXPECT_EQ(insertDummyNode(g, "edge-proxy", label, "_ep"), "_ep4");
    const NodeLabel& made = *g.nodeConst("_ep4");
    EXPECT_EQ(made.dummy, "edge-proxy");
    EXPECT_EQ(made.width, 7);
    EXPECT_EQ(made.rank, 2);
    EXPECT_EQ(insertDummyNode(g, "border", NodeLabel{}, "_bt"), "_bt5");
    EXPECT_EQ(g.parent("_bt5"), std::nullopt);
}

}  // namespace
