/*
 * Runs the reserve's steps one at a time on small hand-placed graphs whose results can be worked
 * out on paper. Leaf widths come first, then the x step that moves lanes of long edges, then the y
 * step that opens gaps between ranks. The x and y steps return or change coordinates and also
 * leave records in the reserve, so the tests check both sides. Edge names are decimal numbers,
 * which the records give back as edge ids.
 */
#include "lumaret/layout/router_reserve/router_reserve.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "placed_graph.hpp"

namespace lumaret::layout::router_reserve {
namespace {

using testing::PlacedGraph;

TEST(WidenLeafNodes, RealLeavesGetAPortPerEdgeEnd) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel narrow;
    narrow.width = 10;
    NodeLabel wide;
    wide.width = 60;
    g.setNode("hub", narrow).setNode("wide", wide).setNode("alone", narrow);
    for (const char* id : {"a", "b", "c", "d", "e"}) g.setNode(id, narrow);
    // The hub gets three edges out and one in, to show that the two sides are counted apart.
    g.setEdge("hub", "a").setEdge("hub", "b").setEdge("hub", "c").setEdge("d", "hub");
    g.setEdge("wide", "a");
    NodeLabel dummy = narrow;
    dummy.dummy = "edge";
    NodeLabel marked = narrow;
    marked.secondFlag = true;
    g.setNode("dummy", dummy).setNode("marked", marked).setNode("cluster", narrow);
    // Having a child makes this node a group, so it no longer counts as a leaf.
    g.setParent("e", "cluster");
    // Three outgoing edges would widen a real leaf to 40. These nodes must keep 10 because they
    // are skipped, not because they lack edges.
    for (const char* id : {"dummy", "marked", "cluster"}) g.setEdge(id, "a").setEdge(id, "b").setEdge(id, "c");

    widenLeafNodes(g, RouterTrackReserve{4, 10, 0, 0, 0});
    // The needed width is one pitch more than the busier side has ports: the hub has max(3, 1) =
    // 3, so (3 + 1) * 10 = 40, and a has 5 in, so 60. A node is never narrowed: wide needs only 20
    // and keeps its 60.
    const std::unordered_map<std::string, double> widths = {
        {"hub", 40},  // 3 out, 1 in
        {"wide", 60}, {"alone", 10}, {"a", 60}, {"b", 50}, {"d", 20}, {"e", 10},  // a: 5 in
        {"dummy", 10}, {"marked", 10}, {"cluster", 10},
    };
    for (const auto& [id, width] : widths) EXPECT_EQ(g.nodeConst(id)->width, width) << id;
}

TEST(RouterReserve, StartsEmpty) {
    // Five different values make sure that the fifth one, and no other, lands in endClearanceBase.
    RouterReserve reserve(RouterTrackReserve{1, 2, 3, 4, 5});
    EXPECT_EQ(reserve.trackReserve().endClearanceBase, 5);
    EXPECT_TRUE(reserve.reserveEntries().empty());
    EXPECT_EQ(reserve.lanePasses(), 0);
    EXPECT_FALSE(reserve.lanesUnsettled());
    EXPECT_TRUE(reserve.routes().ends.empty() && reserve.routes().sides.empty());
}

// s above t with one long edge whose dummy on the middle rank, beside m,
// stands at x.
PlacedGraph oneLane(double x) {
    PlacedGraph p({10, 100, 190});
    p.g.graph().nodesep = 50;
    p.g.graph().edgesep = 20;
    p.node("s", 0, 60);
    p.node("m", 1, 400);
    p.node("t", 2, 60);
    p.dummy("d", 1, x, EdgeObj{"s", "t", "6"}, EdgeLabel{});
    p.path({"s", "d", "t"}, "6");
    // A chain is listed by its first dummy, here also its only one; the rest of the edge is
    // reached from there.
    p.g.graph().dummyChains = {"d"};
    return p;
}

TEST(RouterReserve, AdjustXRecordsEachMovedLaneAndMovesItsDummies) {
    PlacedGraph p = oneLane(100);
    // These repeat the positions given in oneLane and have to stay in step with them.
    std::unordered_map<std::string, double> xs{{"s", 60}, {"m", 400}, {"t", 60}, {"d", 100}};
    RouterReserve reserve(RouterTrackReserve{20, 12, 0, 0, 0});
    reserve.adjustX(p.g, xs);
    ASSERT_EQ(reserve.reserveEntries().size(), 1u);
    const ReserveEntry& entry = reserve.reserveEntries()[0];
    EXPECT_EQ(entry.edgeId, 6);
    ASSERT_EQ(entry.coordinates.size(), 1u);
    EXPECT_NE(xs.at("d"), 100);
    // The record holds the old position minus the new one, so a lane moved from 100 to 80 would be
    // noted as 20. The test leaves the distance open and checks only that both agree.
    EXPECT_DOUBLE_EQ(entry.coordinates[0], 100 - xs.at("d"));
    EXPECT_GT(reserve.lanePasses(), 0);
    // Real nodes stay put; only dummies give way.
    EXPECT_EQ(xs.at("s"), 60);
}

TEST(RouterReserve, AdjustXWithoutMovesKeepsXButTakesThePassCount) {
    PlacedGraph p({10});
    p.node("a", 0, 0);
    std::unordered_map<std::string, double> xs{{"a", 0}};
    RouterReserve reserve(RouterTrackReserve{20, 12, 0, 0, 0});
    reserve.adjustX(p.g, xs);
    EXPECT_TRUE(reserve.reserveEntries().empty());
    EXPECT_EQ(xs, (std::unordered_map<std::string, double>{{"a", 0}}));
    EXPECT_EQ(reserve.lanePasses(), 1);  // one pass over no lanes
    EXPECT_FALSE(reserve.lanesUnsettled());
}

TEST(RouterReserve, RankYAddsTheGapsAndKeepsTheRoutes) {
    {
        // One occupied rank: no gap, but the structure of its edges is kept.
        PlacedGraph p({10, 40}, 20);
        p.node("a", 0, 0, 100);
        p.node("b", 0, 200, 100);
        // A rank holding nothing but a dummy does not count as occupied, so rank 0 has no
        // neighbour to keep clear of.
        p.dummy("d", 1, 0, EdgeObj{"a", "b", "1"}, EdgeLabel{});
        RouterReserve reserve(RouterTrackReserve{4, 10, 0, 0, 30});
        const std::vector<double> ys = reserve.rankY(p.g, p.rows, p.rankY);
        EXPECT_EQ(ys, (std::vector<double>{10, 40}));
        EXPECT_TRUE(reserve.routes().sides.empty());
    }
    {
        // Two occupied ranks 20 apart; the end clearance asks for 2 * 34.
        PlacedGraph p({10, 50}, 20);
        p.node("a", 0, 0, 100);
        p.node("b", 1, 20, 100);
        p.g.setEdge("a", "b", nullptr, "3");
        RouterReserve reserve(RouterTrackReserve{4, 10, 0, 0, 30});
        const std::vector<double> ys = reserve.rankY(p.g, p.rows, p.rankY);
        // Both nodes are 20 high, so half a height on each side plus the clearance of 68 puts the
        // second centre at 10 + 10 + 68 + 10 = 98.
        EXPECT_EQ(ys, (std::vector<double>{10, 10 + 20 + 68}));
        EXPECT_EQ(reserve.routes().sides.size(), 2u);
        // Taking the routes hands them over and leaves the reserve empty, as the checks below
        // confirm for all four lists.
        const RouteRecord taken = reserve.takeRoutes();
        EXPECT_EQ(taken.ends.size(), 2u);
        EXPECT_TRUE(reserve.routes().ends.empty() && reserve.routes().sides.empty() &&
                    reserve.routes().edge_ends.empty() && reserve.routes().corridors.empty());
    }
}

}  // namespace
}  // namespace lumaret::layout::router_reserve
