/*
 * Follows self-loops through a layout run. removeSelfLoops takes them out of the graph and keeps
 * them on their node, placeSelfLoopNodes turns them into dummy nodes that hold room within the
 * rank, and setSelfLoopPoints replaces those dummies with edges that have points. Each step reads
 * what the one before it left, so the later tests call them in that order and fill in by hand the
 * ranks and coordinates that other stages would supply.
 */
#include "lumaret/layout/self_loops.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lumaret/layout/layered_run_steps.hpp"

namespace {

using namespace lumaret::layout;
using Points = std::vector<Point>;

NodeLabel at(std::int32_t rank, std::int32_t order) {
    NodeLabel label;
    label.rank = rank;
    label.order = order;
    return label;
}

// The plain edge is added between the two loops, and the list on a must still hold the loops in
// the order they were added.
TEST(RemoveSelfLoops, KeepsEachLoopWithItsLabelOnItsNode) {
    Graph g(GraphOptions{true, true, true});
    EdgeLabel first;
    first.width = 12;
    g.setEdge("a", "a", &first, std::string("1"));
    g.setEdge("a", "b");
    g.setEdge("a", "a");
    removeSelfLoops(g);
    EXPECT_EQ(g.edges(), (std::vector<EdgeObj>{{"a", "b", std::nullopt}}));
    const std::vector<SelfEdge>& loops = g.nodeConst("a")->selfEdges;
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0].edge, (EdgeObj{"a", "a", "1"}));
    EXPECT_EQ(loops[0].label.width, 12);
    EXPECT_EQ(loops[1].edge, (EdgeObj{"a", "a", std::nullopt}));
}

// Rank 0 holds x, n and m at 0, 1 and 2. The two loops of n take 2 and 3, which pushes m to 4.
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
    g.node("n")->selfEdges = {SelfEdge{EdgeObj{"n", "n", "1"}, big}, SelfEdge{EdgeObj{"n", "n", "2"}, EdgeLabel{}}};
    g.node("s")->selfEdges = {SelfEdge{EdgeObj{"s", "s", std::nullopt}, EdgeLabel{}}};

    placeSelfLoopNodes(g);

    EXPECT_EQ(g.nodeConst("x")->order, 0);
    EXPECT_EQ(g.nodeConst("n")->order, 1);
    EXPECT_EQ(g.nodeConst("m")->order, 4);
    EXPECT_EQ(g.nodeConst("k")->order, 0);
    EXPECT_TRUE(g.nodeConst("n")->selfEdges.empty());
    EXPECT_EQ(g.nodeConst("s")->selfEdges.size(), 1u);

    struct Room {
        const char* id;
        std::int32_t order;
        double width, height;
        EdgeObj loop;
    };
    // The second loop has no size, yet it takes a slot of its own.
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
    EXPECT_EQ(g.nodeCount(), 7);
}

TEST(PlaceSelfLoopNodes, AnUnlabelledLoopKeepsRoomForItsLabelOffset) {
    for (const char* labelpos : {"r", "c"}) {
        SCOPED_TRACE(labelpos);
        Graph g(GraphOptions{true, true, true});
        EdgeLabel loop;
        loop.labelpos = labelpos;
        g.setEdge("n", "n", &loop);
        // This must run while the loop is still an edge: removeSelfLoops stores the label as it
        // finds it, with the width already added.
        addLabelSpace(g);
        removeSelfLoops(g);
        // Without a rank the loop would stay on its node and no _se1 would appear.
        g.node("n")->rank = 0;
        placeSelfLoopNodes(g);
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
    g.node("_se1")->x = 150;

    setSelfLoopPoints(g);

    EXPECT_FALSE(g.hasNode("_se1"));
    const EdgeLabel& label = *g.edgeConst(EdgeObj{"n", "n", "3"});
    // The right side is at 100 + 40 / 2 = 120 and the dummy 30 further on. The points lie at two
    // thirds, five sixths and the whole of that distance: 140, 145 and 150, with y half the
    // height, 10, above and below the centre.
    EXPECT_EQ(label.points, (Points{{140, 40}, {145, 40}, {150, 50}, {145, 60}, {140, 60}}));
    // A fresh label: the loop's own label does not come back.
    EXPECT_EQ(label.width, 0);
    EXPECT_EQ(label.labelpos, "r");
    EXPECT_FALSE(label.positioned);

    clipEdgeEnds(g);
    // The line from (140, 40) to the centre (100, 50) falls 10 over 40, so at the right side, 20
    // from the centre, it is 5 above it: (120, 45). The other end mirrors this.
    EXPECT_EQ(g.edgeConst(EdgeObj{"n", "n", "3"})->points,
              (Points{{120, 45}, {140, 40}, {145, 40}, {150, 50}, {145, 60}, {140, 60}, {120, 55}}));
}

TEST(SetSelfLoopPoints, ANodeThatNamesNoLoopIsAnInternalError) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel room;
    // The dummy has the mark of a loop but no proxiedEdge, and taking the value of an empty
    // optional throws.
    room.dummy = "selfedge";
    g.setNode("_se1", room);
    EXPECT_THROW(setSelfLoopPoints(g), std::bad_optional_access);
}

}  // namespace
