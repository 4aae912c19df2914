/*
 * Checks the steps from a placed graph to the record that end placement works on. Edge numbers are
 * read from names, buildRankIndex gathers ranks and the boxes of real nodes, and collectEdgeChains
 * follows edges through their dummies using that index alone. buildRoutingStructure joins these
 * steps and adds corridors. Graphs are edited before the index is built from them, and chains that
 * break a rule are left out rather than reported as errors.
 */
#include "lumaret/layout/router_reserve/rank_index.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "placed_graph.hpp"

namespace lumaret::layout::router_reserve {
namespace {

using testing::PlacedGraph;

TEST(EdgeIds, DecimalNamesOnly) {
    struct Case {
        const char* name;
        std::optional<std::int32_t> id;
    };
    // Only digits are accepted, so signs, blanks and exponents give no id. 2147483647 is the
    // largest 32-bit value, and one more is rejected instead of wrapping. Leading zeros pass, so
    // different names can give the same id.
    const Case cases[] = {
        {"", std::nullopt},     {"-3", std::nullopt},          {"1e3", std::nullopt},
        {"12a", std::nullopt},  {"2147483648", std::nullopt},  {"+5", std::nullopt},
        {" 5", std::nullopt},   {"99999999999999999999", std::nullopt},
        {"007", 7},             {"0", 0},                      {"2147483647", 2147483647},
    };
    for (const Case& c : cases) EXPECT_EQ(parseEdgeId(c.name), c.id) << '"' << c.name << '"';
}

TEST(EdgeIds, ReversedLabelsGiveTheNameBeforeReversal) {
    EdgeLabel reversed;
    reversed.reversed = true;
    reversed.forwardName = "7";
    const EdgeObj named{"a", "b", "12"};
    // For a reversed edge the forward name wins over the edge's own name 12.
    EXPECT_EQ(edgeIdOf(named, &reversed), 7);
    EXPECT_EQ(edgeIdOf(named, nullptr), 12);
    const EdgeLabel plain;
    EXPECT_EQ(edgeIdOf(named, &plain), 12);
    EXPECT_EQ(edgeIdOf(EdgeObj{"a", "b", std::nullopt}, nullptr), std::nullopt);
    reversed.forwardName = "";
    EXPECT_EQ(edgeIdOf(named, &reversed), std::nullopt);
}

TEST(RankIndex, RanksBoxesAndExtents) {
    PlacedGraph p({10, 60, 110});
    p.node("a", 0, 0, 40, 20);
    p.node("b", 0, 100, 40, 10);
    p.dummy("d", 1, 50, EdgeObj{"a", "c", "1"}, EdgeLabel{});
    NodeLabel& group = p.node("c", 2, 50, 60, 30);
    group.isGroup = true;
    const RankIndex index = buildRankIndex(p.g, p.rows, p.rankY);

    EXPECT_EQ(index.occupied, (std::vector<bool>{true, false, true}));
    // The taller node a sets the extent of rank 0: centre 10 with half of 20 on either side.
    EXPECT_EQ(index.rankTop[0], 0);
    EXPECT_EQ(index.rankBottom[0], 20);
    // A rank with only dummies keeps an inverted, infinite range, so any minimum or maximum taken
    // with it leaves the other value unchanged.
    EXPECT_EQ(index.rankTop[1], HUGE_VAL);
    EXPECT_EQ(index.rankBottom[1], -HUGE_VAL);
    // Dummies have a rank in the index but no box, while the group c has one.
    EXPECT_EQ(findRank(index, "d"), 1);
    EXPECT_EQ(findRank(index, "nowhere"), std::nullopt);
    ASSERT_EQ(index.boxes.size(), 3u);
    EXPECT_EQ(index.boxes[1].id, "b");
    EXPECT_EQ(index.boxes[1].xSpan, (Span{80, 120}));
    EXPECT_EQ(index.boxes[1].ySpan, (Span{5, 15}));  // from the rank's centre
    EXPECT_EQ(index.boxes[2].id, "c");
    EXPECT_EQ(nodeBox(index, "a", *p.g.nodeConst("a")), (NodeExtent{{-20, 20}, {0, 20}}));
    // The label passed is a valid one. The id decides, because the box's y depends on the rank
    // looked up by it.
    EXPECT_THROW(nodeBox(index, "nowhere", *p.g.nodeConst("a")), std::out_of_range);
}

TEST(RouterChains, AdjacentRanksAndTheEdgesOwnName) {
    PlacedGraph p({10, 60});
    p.node("u", 0, 0);
    p.node("v", 1, 30);
    p.g.setEdge("u", "v", nullptr, "4");
    const std::vector<EdgeChain> chains = collectEdgeChains(buildRankIndex(p.g, p.rows, p.rankY));
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0].edgeId, 4);
    EXPECT_EQ(chains[0].from, "u");
    EXPECT_EQ(chains[0].to, "v");
    EXPECT_TRUE(chains[0].fromAtBottom);
    EXPECT_FALSE(chains[0].toAtBottom);
    EXPECT_TRUE(chains[0].laneX.empty());
    EXPECT_EQ(chains[0].toBox, (NodeExtent{{10, 50}, {50, 70}}));
}

TEST(RouterChains, ReversedChainRunsFromTheLowerNodeUp) {
    // u -> d1 -> d2 -> v across four occupied ranks; the edge was v -> u.
    PlacedGraph p({10, 60, 110, 160});
    p.node("u", 0, 0);
    // x1 and x2 make ranks 1 and 2 occupied. On dummy-only ranks d1 and d2 would add nothing to
    // laneX.
    p.node("x1", 1, 200);
    p.node("x2", 2, 200);
    p.node("v", 3, 0);
    EdgeLabel label;
    label.reversed = true;
    label.forwardName = "7";
    const EdgeObj edge{"u", "v", "rev12"};
    p.dummy("d1", 1, 10, edge, label);
    p.dummy("d2", 2, 20, edge, label);
    p.path({"u", "d1", "d2", "v"}, "rev12");
    const std::vector<EdgeChain> chains = collectEdgeChains(buildRankIndex(p.g, p.rows, p.rankY));
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0].edgeId, 7);
    EXPECT_EQ(chains[0].from, "v");
    EXPECT_EQ(chains[0].to, "u");
    EXPECT_FALSE(chains[0].fromAtBottom);
    EXPECT_TRUE(chains[0].toAtBottom);
    // The graph is walked downwards from u, but the chain is given from v to u, so the lane
    // coordinates are turned round as well.
    EXPECT_EQ(chains[0].laneX, (std::vector<double>{20, 10}));
    EXPECT_EQ(chains[0].fromBox.ySpan, (Span{150, 170}));
}

TEST(RouterChains, ChainsThatAreNotCleanAreLeftOut) {
    struct Case {
        const char* name;
        void (*change)(PlacedGraph&);
        std::size_t chains;
    };
    // u (rank 0) -> d1 (1, dummy-only) -> d2 (2, beside x) -> d3 (3, dummy-only) -> v (4).
    const auto build = [](void (*change)(PlacedGraph&)) {
        PlacedGraph p({10, 60, 110, 160, 210});
        p.node("u", 0, 0);
        p.node("x", 2, 300);
        p.node("v", 4, 0);
        const EdgeObj edge{"u", "v", "3"};
        p.dummy("d1", 1, 5, edge, EdgeLabel{});
        p.dummy("d2", 2, 6, edge, EdgeLabel{}, "edge-label");
        p.dummy("d3", 3, 7, edge, EdgeLabel{});
        p.path({"u", "d1", "d2", "d3", "v"}, "3");
        // The change comes after the clean chain is complete and before the index is built, so
        // each case differs from the clean one in a single point.
        change(p);
        return collectEdgeChains(buildRankIndex(p.g, p.rows, p.rankY));
    };
    // Some changes work indirectly. A rankY of 100 puts v above d3 at 160, and clearing rows[1]
    // leaves d1 in the graph but out of the index. The id is taken from the edge stored on d1, so
    // renaming that is enough although the path is still named 3.
    const Case cases[] = {
        {"clean", [](PlacedGraph&) {}, 1},
        {"a branching dummy", [](PlacedGraph& p) { p.g.setEdge("d2", "x", nullptr, "9"); }, 0},
        {"no edge id", [](PlacedGraph& p) { p.g.node("d1")->edgeObj = EdgeObj{"u", "v", "v_3"}; }, 0},
        {"ranks out of order", [](PlacedGraph& p) { p.rankY[4] = 100; }, 0},
        {"a group at the end", [](PlacedGraph& p) { p.g.node("v")->isGroup = true; }, 0},
        {"a group at the start", [](PlacedGraph& p) { p.g.node("u")->isGroup = true; }, 0},
        {"another dummy kind", [](PlacedGraph& p) { p.g.node("d3")->dummy = "border"; }, 0},
        {"back to the start", [](PlacedGraph& p) {
             // Leads the chain from d3 back to u, so that it would begin and end at the same node.
             p.g.removeEdge("d3", "v", std::string("3"));
             p.g.setEdge("d3", "u", nullptr, "3");
         }, 0},
        {"a dummy without rank", [](PlacedGraph& p) { p.rows[1].clear(); }, 0},
    };
    for (const Case& c : cases) {
        const std::vector<EdgeChain> chains = build(c.change);
        EXPECT_EQ(chains.size(), c.chains) << c.name;
        if (std::string(c.name) == "clean") {
            ASSERT_EQ(chains.size(), 1u);
            EXPECT_EQ(chains[0].laneX, (std::vector<double>{6}));  // the dummy beside x only
        }
    }
}

TEST(RouterChains, ADummyCycleEndsTheWalk) {
    PlacedGraph p({10, 60});
    p.node("u", 0, 0);
    const EdgeObj edge{"u", "v", "3"};
    p.dummy("d1", 1, 5, edge, EdgeLabel{});
    p.dummy("d2", 1, 6, edge, EdgeLabel{});
    // From d1 the outgoing edges lead to d2 and back, never to a real node, so the walk has to
    // stop by itself for the test to finish.
    p.path({"u", "d1", "d2", "d1"}, "3");
    EXPECT_TRUE(collectEdgeChains(buildRankIndex(p.g, p.rows, p.rankY)).empty());
}

TEST(RoutingStructure, ChainsBecomeEndsOnSidesWithTheirCorridors) {
    PlacedGraph p({10, 100});
    p.node("u", 0, 0, 100);
    p.node("v", 1, 20, 100);
    p.g.setEdge("u", "v", nullptr, "2");
    const RouteRecord record = buildRoutingStructure(p.g, p.rows, p.rankY, PortParams{});
    ASSERT_EQ(record.ends.size(), 2u);
    ASSERT_EQ(record.corridors.size(), 1u);
    // u spans -50..50 and v -30..70. Their overlap -30..50, inset by the margin of 6, gives
    // -24..44, and its middle 10 becomes the coord of the end.
    EXPECT_EQ(record.corridors[0], (Corridor{-24, 44}));
    EXPECT_EQ(record.ends[0].coord, 10);
    EXPECT_EQ(record.sides.size(), 2u);
}

}  // namespace
}  // namespace lumaret::layout::router_reserve
