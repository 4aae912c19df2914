/*
 * Checks how a ranked graph is turned into the input of the lane alignment and how the resulting
 * shifts are written back. buildLaneAlignInput gathers spacing parameters, one band per rank with
 * real nodes, the nodes on them, obstacles between them and one edge per numbered dummy chain.
 * applyLaneShifts then needs that same input, since it tells which dummies belong to an edge id.
 * Most tests share the graph of rowsAndObstacles, where the chains are found through the first
 * dummies listed in dummyChains.
 */
#include "lumaret/layout/router_reserve/lane_input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "placed_graph.hpp"

namespace lumaret::layout::router_reserve {
namespace {

using testing::PlacedGraph;

// The 7 and 9 of the reserve do not show up here: nodeMargin stays 20 and maxPortStep 12, whereas
// the ranked graph below gets 7 and 9.
TEST(LaneAlignInput, GraphWithoutRanksGivesTheUsualParameters) {
    Graph g(GraphOptions{true, true, false});
    g.setNode("a");
    const LaneAlignInput input = buildLaneAlignInput(g, RouterTrackReserve{7, 9, 0, 0, 0});
    EXPECT_TRUE(input.bands.empty() && input.nodes.empty() && input.edges.empty() && input.obstacles.empty());
    const LaneAlignParams& p = input.params;
    EXPECT_EQ(p.nodeSep, 50);
    EXPECT_EQ(p.edgeSep, 20);
    EXPECT_EQ(p.nodeMargin, 20);
    EXPECT_EQ(p.marginTolerance, 0.01);
    EXPECT_EQ(p.maxPortInset, 6);
    EXPECT_EQ(p.maxPortStep, 12);
    EXPECT_EQ(p.scanStep, 1);
    EXPECT_EQ(p.maxPasses, 8);
}

// Rank 0 holds only a border dummy, rank 2 only dummies; u, x and v are real.
// Edge 3 runs u -> d1 -> d2 -> v; a second chain of number 3 and one whose
// first dummy has no number follow.
PlacedGraph rowsAndObstacles() {
    PlacedGraph p({0, 60, 120, 180, 260}, 50);
    p.node("t", 0, 0, 10, 0, "border");
    p.node("u", 1, 0, 40, 20);
    const EdgeObj e3{"u", "v", "3"};
    p.dummy("d1", 2, 10, e3, EdgeLabel{});
    p.node("loose", 2, 100, 8, 0, "edge");
    p.node("side", 2, 200, 6, 0, "border");
    // dummy() creates nodes of size zero and returns a reference into the graph, so the width is
    // set afterwards. It shows up as the half width 15 in the obstacle list.
    p.dummy("label", 2, 300, EdgeObj{"u", "x", "8"}, EdgeLabel{}, "edge-label").width = 30;
    p.node("x", 3, 300, 40, 20);
    p.dummy("d2", 3, 11, e3, EdgeLabel{}, "edge-label").height = 10;
    p.node("v", 4, 0, 40, 20);
    p.path({"u", "d1", "d2", "v"}, "3");
    // The number comes from the edge stored on the dummy, so this chain counts as 3 although its
    // path is named 3b.
    p.dummy("again", 2, 50, EdgeObj{"u", "x", "3"}, EdgeLabel{});
    p.path({"u", "again", "x"}, "3b");
    p.dummy("nameless", 2, 60, EdgeObj{"u", "x", "v_1"}, EdgeLabel{});
    p.path({"u", "nameless", "x"}, "v_1");
    GraphLabel& label = p.g.graph();
    label.nodesep = 30;
    label.edgesep = 15;
    label.dummyChains = {"d1", "again", "nameless"};
    return p;
}

TEST(LaneAlignInput, RowsBandsNodesAndObstacles) {
    const PlacedGraph p = rowsAndObstacles();
    const LaneAlignInput input = buildLaneAlignInput(p.g, RouterTrackReserve{7, 9, 0, 0, 0});
    EXPECT_EQ(input.params.nodeSep, 30);
    EXPECT_EQ(input.params.edgeSep, 15);
    EXPECT_EQ(input.params.nodeMargin, 7);
    EXPECT_EQ(input.params.maxPortStep, 9);

    // Centres 0, 60, 120, 180, 250: each rank as tall as its tallest node.
    ASSERT_EQ(input.bands.size(), 3u);
    // Bands are stacked from rank heights and ranksep rather than read from the nodes' y. The
    // heights 0, 20, 0, 20, 20 with 50 between them put the last rank at 240..260, although v was
    // placed at y 260.
    EXPECT_EQ(input.bands[0].lo, 50);
    EXPECT_EQ(input.bands[1].hi, 190);
    EXPECT_EQ(input.bands[2].lo, 240);
    ASSERT_EQ(input.nodes.size(), 3u);
    EXPECT_EQ(input.nodes[1].id, "x");
    // Bands count only the ranks with real nodes: ranks 1, 3 and 4 become bands 0, 1 and 2.
    EXPECT_EQ(input.nodes[1].band, 1);
    EXPECT_EQ(input.nodes[1].orderLo, 280);
    EXPECT_EQ(input.nodes[1].rankHi, 190);

    // Rank 0 lies above every row; the numbered "edge" dummies and the
    // label dummy on a row are no obstacles.
    std::vector<std::string> listed;
    for (const LaneObstacle& o : input.obstacles) {
        // Rank 2 has no real node, so its dummies lie on no band (-1) but in the gap after band 0.
        EXPECT_EQ(o.band, -1);
        EXPECT_EQ(o.gapAfter, 0);
        // Each entry reads owner@centre/halfWidth, with owner -1 where the dummy gives no edge
        // number.
        listed.push_back(std::to_string(o.ownerEdgeId) + "@" + std::to_string(static_cast<int>(o.center)) + "/" +
                         std::to_string(static_cast<int>(o.halfWidth)));
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"-1@100/4", "-1@200/3", "8@300/15", "-1@60/0"}));
}

TEST(LaneAlignInput, ChainsKeepTheirFirstColumnAndSkipUnnumberedOnes) {
    const PlacedGraph p = rowsAndObstacles();
    const LaneAlignInput input = buildLaneAlignInput(p.g, RouterTrackReserve{7, 9, 0, 0, 0});
    ASSERT_EQ(input.edges.size(), 2u);
    EXPECT_EQ(input.edges[0].id, 3);
    EXPECT_EQ(input.edges[0].v, "u");
    EXPECT_EQ(input.edges[0].w, "v");
    EXPECT_EQ(input.edges[0].tie, 3);
    EXPECT_TRUE(input.edges[0].movable);
    EXPECT_EQ(input.edges[0].laneCoords, (std::vector<double>{11}));  // d2 only: d1's rank has no row
    EXPECT_EQ(input.edges[1].w, "x");
    // Both edges have number 3 but share one entry, which keeps the dummies of the first chain. It
    // lists d1 too, although d1 gives no lane coordinate, so that a shift moves the whole chain.
    ASSERT_EQ(input.laneNodes.size(), 1u);
    EXPECT_EQ(input.laneNodes.at(3), (std::vector<std::string>{"d1", "d2"}));
}

TEST(LaneAlignInput, ReversedEdgeListsItsEndsBeforeReversal) {
    PlacedGraph p({10, 60, 110});
    p.node("a", 0, 0);
    // The real node m makes rank 1 a row, so that d lies on a band.
    p.node("m", 1, 100);
    p.node("b", 2, 0);
    EdgeLabel label;
    label.reversed = true;
    label.forwardName = "4";
    p.dummy("d", 1, 20, EdgeObj{"a", "b", "rev1"}, label);
    p.path({"a", "d", "b"}, "rev1", label);
    p.g.graph().dummyChains = {"d"};
    const LaneAlignInput input = buildLaneAlignInput(p.g, RouterTrackReserve{});
    ASSERT_EQ(input.edges.size(), 1u);
    EXPECT_EQ(input.edges[0].id, 4);
    EXPECT_EQ(input.edges[0].v, "b");
    EXPECT_EQ(input.edges[0].w, "a");
}

TEST(LaneShifts, EveryDummyOfAShiftedChainTakesTheNewXAndUnknownEdgesArePassedOver) {
    const PlacedGraph p = rowsAndObstacles();
    const LaneAlignInput input = buildLaneAlignInput(p.g, RouterTrackReserve{7, 9, 0, 0, 0});
    // d2 is absent here on purpose: the ids to move come from the input, and a missing one is
    // added.
    std::unordered_map<std::string, double> xs{{"d1", 10}, {"u", 0}};
    applyLaneShifts(input, {LaneShift{3, {10, 11}, 42}, LaneShift{99, {1}, 5}}, xs);
    EXPECT_EQ(xs, (std::unordered_map<std::string, double>{{"d1", 42}, {"d2", 42}, {"u", 0}}));
}

}  // namespace
}  // namespace lumaret::layout::router_reserve
