/*
 * Follows self loops through the layout steps that handle them. removeSelfLoops takes them out of
 * the graph and stores them on their nodes, placeSelfLoopNodes turns them into dummy nodes that
 * reserve room to the right, and setSelfLoopPoints replaces those dummies with edges that have
 * points. The steps depend on this order, and ranks must be set before the second one. The last
 * test runs the whole layout and covers loops on a subgraph, which have no such dummy place in a
 * rank.
 */
#include "lumaret/layout/edges/self_loops.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "lumaret/layout/run/layered_run.hpp"

namespace {

using namespace lumaret::layout;
using Points = std::vector<Point>;

NodeLabel at(std::int32_t rank, std::int32_t order) {
    NodeLabel label;
    label.rank = rank;
    label.order = order;
    return label;
}

TEST(RemoveSelfLoops, KeepsEachLoopWithItsLabelOnItsNode) {
    Graph g(GraphOptions{true, true, true});
    EdgeLabel first;
    first.width = 12;
    g.setEdge("a", "a", &first, std::string("1"));
    g.setEdge("a", "b");
    g.setEdge("a", "a");
    removeSelfLoops(g);
    EXPECT_EQ(g.edges(), (std::vector<EdgeObj>{{"a", "b", std::nullopt}}));
    // The loops keep the order in which they were added, each with its name and label.
    const std::vector<SelfEdge>& loops = g.nodeConst("a")->selfEdges;
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0].edge, (EdgeObj{"a", "a", "1"}));
    EXPECT_EQ(loops[0].label.width, 12);
    EXPECT_EQ(loops[1].edge, (EdgeObj{"a", "a", std::nullopt}));
}

TEST(PlaceSelfLoopNodes, LoopsTakeTheSlotsRightOfTheirNode) {
    Graph g(GraphOptions{true, true, true});
    g.setNode("x", at(0, 0));
    g.setNode("n", at(0, 1));
    g.setNode("m", at(0, 2));
    g.setNode("k", at(1, 4));  // orders become places: 0
    g.setNode("s", NodeLabel{});  // unranked (a subgraph node): its loop waits
    EdgeLabel big;
    big.width = 30;
    big.height = 8;
    // The loops are put on the node directly, as removeSelfLoops would leave them.
    g.node("n")->selfEdges = {SelfEdge{EdgeObj{"n", "n", "1"}, big}, SelfEdge{EdgeObj{"n", "n", "2"}, EdgeLabel{}}};
    g.node("s")->selfEdges = {SelfEdge{EdgeObj{"s", "s", std::nullopt}, EdgeLabel{}}};

    placeSelfLoopNodes(g);

    EXPECT_EQ(g.nodeConst("x")->order, 0);
    EXPECT_EQ(g.nodeConst("n")->order, 1);
    // The orders in rank 0 are handed out afresh: x 0, n 1, the two loops 2 and 3, so m moves from
    // 2 to 4.
    EXPECT_EQ(g.nodeConst("m")->order, 4);
    EXPECT_EQ(g.nodeConst("k")->order, 0);
    EXPECT_TRUE(g.nodeConst("n")->selfEdges.empty());
    // Without a rank there is no row to place the loop in, so it stays stored on s.
    EXPECT_EQ(g.nodeConst("s")->selfEdges.size(), 1u);

    struct Room {
        const char* id;
        std::int32_t order;
        double width, height;
        EdgeObj loop;
    };
    for (const Room& r : {Room{"_se1", 2, 30, 8, {"n", "n", "1"}}, Room{"_se2", 3, 0, 0, {"n", "n", "2"}}}) {
        SCOPED_TRACE(r.id);
        const NodeLabel* room = g.nodeConst(r.id);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->dummy, "selfedge");
        EXPECT_EQ(room->rank, 0);
        EXPECT_EQ(room->order, r.order);
        EXPECT_EQ(room->width, r.width);
        EXPECT_EQ(room->height, r.height);
        EXPECT_EQ(room->proxiedEdge, r.loop);
    }
    // The five nodes set above plus one for each of the two loops of n.
    EXPECT_EQ(g.nodeCount(), 7);
}

TEST(PlaceSelfLoopNodes, AnUnlabelledLoopKeepsRoomForItsLabelOffset) {
    for (const char* labelpos : {"r", "c"}) {
        SCOPED_TRACE(labelpos);
        Graph g(GraphOptions{true, true, true});
        EdgeLabel loop;
        loop.labelpos = labelpos;
        g.setEdge("n", "n", &loop);
        // Space has to be added while the loop is still an edge of the graph; the next step moves
        // it onto the node along with its label.
        addLabelSpace(g);
        removeSelfLoops(g);
        // The rank is set by hand, since an unranked node would keep its loop and no room would
        // appear.
        g.node("n")->rank = 0;
        placeSelfLoopNodes(g);
        // Label position r widens the empty label by an offset of 10, while c adds nothing.
        EXPECT_EQ(g.nodeConst("_se1")->width, std::string(labelpos) == "r" ? 10 : 0);
        EXPECT_EQ(g.nodeConst("_se1")->height, 0);
    }
}

TEST(SetSelfLoopPoints, FivePointsRoundTheRightSideThenTwoClippedEnds) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel n;
    n.x = 100;
    n.y = 50;
    n.width = 40;
    n.height = 20;
    g.setNode("n", n);
    EdgeLabel loop;
    loop.width = 25;
    loop.labelpos = "l";
    g.setEdge("n", "n", &loop, std::string("3"));
    removeSelfLoops(g);
    g.node("n")->rank = 0;
    placeSelfLoopNodes(g);
    // The room's x sets how far the loop reaches. The right side of n is at 100 + 20 = 120, which
    // leaves 30 to the tip at 150.
    g.node("_se1")->x = 150;

    setSelfLoopPoints(g);

    EXPECT_FALSE(g.hasNode("_se1"));
    const EdgeLabel& label = *g.edgeConst(EdgeObj{"n", "n", "3"});
    // The points lie at two thirds, five sixths and the whole of that 30: 140, 145 and 150. Their
    // y values are the top 40, the middle 50 and the bottom 60 of the node.
    EXPECT_EQ(label.points, (Points{{140, 40}, {145, 40}, {150, 50}, {145, 60}, {140, 60}}));
    // A fresh label: the loop's own label does not come back.
    EXPECT_EQ(label.width, 0);
    EXPECT_EQ(label.labelpos, "r");
    EXPECT_FALSE(label.positioned);

    // Clipping adds a point at either end where the line from the centre meets the box. From (100,
    // 50) to (140, 40) y falls by 10 over 40, so by 5 at the right side: (120, 45).
    clipEdgeEnds(g);
    EXPECT_EQ(g.edgeConst(EdgeObj{"n", "n", "3"})->points,
              (Points{{120, 45}, {140, 40}, {145, 40}, {150, 50}, {145, 60}, {140, 60}, {120, 55}}));
}

TEST(SetSelfLoopPoints, ANodeThatNamesNoLoopIsAnInternalError) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel room;
    room.dummy = "selfedge";
    // The node is marked as a loop's room but its proxiedEdge is empty, and reading that throws.
    g.setNode("_se1", room);
    EXPECT_THROW(setSelfLoopPoints(g), std::bad_optional_access);
}

}  // namespace

// A loop on a subgraph is kept through the run and comes out round the right
// side of the subgraph's box, beside the loops of its leaves.
TEST(SetLeftoverSelfLoopPoints, ALoopOnASubgraphRunsRoundItsBox) {
    // This test stands outside the unnamed namespace, yet Points and the layout names still
    // resolve, since the contents of an unnamed namespace are visible in the scope around it.
    Graph g(GraphOptions{true, true, true});
    NodeLabel leaf;
    leaf.width = 40;
    leaf.height = 20;
    for (const char* v : {"a", "b"}) {
        g.setNode(v, leaf);
        g.setParent(v, "c");
    }
    g.setEdge("a", "b", nullptr, "e0");
    g.setEdge("c", "c", nullptr, "loop1");
    EdgeLabel wide;
    wide.width = 30;
    wide.height = 10;
    g.setEdge("c", "c", &wide, "loop2");
    g.setEdge("a", "a", nullptr, "leaf");

    runLayeredLayout(g, nullptr, nullptr, 0);

    const NodeLabel& c = *g.nodeConst("c");
    // x and y are the centre of the box, so each side lies half a size away.
    const double left = c.x - c.width / 2.0, right = c.x + c.width / 2.0;
    const double top = c.y - c.height / 2.0, bottom = c.y + c.height / 2.0;
    const auto onBorder = [&](const Point& q) {
        // The range check is needed as well as the distance to a side, because a point on the
        // extension of a side beyond a corner would pass the distance test alone.
        const bool inside = q.x >= left - 1e-6 && q.x <= right + 1e-6 && q.y >= top - 1e-6 && q.y <= bottom + 1e-6;
        return inside && (std::abs(q.x - left) < 1e-6 || std::abs(q.x - right) < 1e-6 || std::abs(q.y - top) < 1e-6 ||
                          std::abs(q.y - bottom) < 1e-6);
    };
    double lastReach = right;
    for (const char* name : {"loop1", "loop2"}) {
        // Five points round the right side, then the two ends clipped to the box.
        const Points& p = g.edgeConst(EdgeObj{"c", "c", name})->points;
        // The size is asserted before p[1] to p[5] are read, so a shorter list ends the test
        // instead of reading past its end.
        ASSERT_EQ(p.size(), 7u) << name;
        EXPECT_TRUE(onBorder(p.front()) && onBorder(p.back())) << name;
        EXPECT_NEAR(p[1].y, top, 1e-9) << name;
        EXPECT_NEAR(p[5].y, bottom, 1e-9) << name;
        for (std::size_t i = 1; i < 6; ++i) EXPECT_GT(p[i].x, right) << name;
        // p[3] is the tip, the middle of the five points. It is compared with the box's right side
        // for loop1 and with the tip of loop1 for loop2.
        EXPECT_GT(p[3].x, lastReach) << name;  // each loop further out
        lastReach = p[3].x;
    }
    EXPECT_FALSE(g.edgeConst(EdgeObj{"a", "a", "leaf"})->points.empty());
}
