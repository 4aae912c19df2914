/*
 * Checks the pair of steps that lets a layout be computed top to bottom and then turned to the
 * requested direction. adjust runs before positions exist and prepares the sizes; undo runs
 * afterwards, restoring the sizes and mapping node positions and route points.
 */
#include "lumaret/layout/position/coordinate_system.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using namespace lumaret::layout;

struct Case {
    const char* rankdir;
    double adjustedWidth, adjustedHeight;  // of an 80 x 40 node after adjust
    double x, y;                           // of the node placed at (10, 200) after undo
    Point point;                           // of the route point (5, 7) after undo
};

TEST(CoordinateSystem, EveryDirectionRoundTrips) {
    // Letter case is ignored, and an empty direction acts like "tb". For "rl", undo negates y and
    // then swaps the axes: (10, 200) becomes (10, -200) and then (-200, 10).
    const Case cases[] = {
        {"tb", 80, 40, 10, 200, {5, 7}},   {"TB", 80, 40, 10, 200, {5, 7}},
        {"", 80, 40, 10, 200, {5, 7}},     {"lr", 40, 80, 200, 10, {7, 5}},
        {"LR", 40, 80, 200, 10, {7, 5}},   {"rl", 40, 80, -200, 10, {-7, 5}},
        {"bt", 80, 40, 10, -200, {5, -7}}, {"Bt", 80, 40, 10, -200, {5, -7}},
    };
    for (const Case& c : cases) {
        Graph g(GraphOptions{true, true, true});
        g.graph().rankdir = c.rankdir;
        NodeLabel node;
        node.width = 80;
        node.height = 40;
        g.setNode("a", node);
        EdgeLabel edge;
        edge.width = 30;
        edge.height = 12;
        g.setEdge("a", "b", &edge);

        coordinate_system::adjust(g);
        EXPECT_EQ(g.nodeConst("a")->width, c.adjustedWidth) << c.rankdir;
        EXPECT_EQ(g.nodeConst("a")->height, c.adjustedHeight) << c.rankdir;

        g.node("a")->x = 10;
        g.node("a")->y = 200;
        g.edge("a", "b")->points = {{5, 7}};
        coordinate_system::undo(g);
        const NodeLabel& a = *g.nodeConst("a");
        EXPECT_EQ(a.x, c.x) << c.rankdir;
        EXPECT_EQ(a.y, c.y) << c.rankdir;
        EXPECT_EQ(a.width, 80) << c.rankdir;
        EXPECT_EQ(a.height, 40) << c.rankdir;
        const EdgeLabel& e = *g.edgeConst("a", "b");
        EXPECT_EQ(e.points.front(), c.point) << c.rankdir;
        // The edge's own size must also survive the round trip, whether or not it was swapped on
        // the way.
        EXPECT_EQ(e.width, 30) << c.rankdir;
        EXPECT_EQ(e.height, 12) << c.rankdir;
    }
}

TEST(CoordinateSystem, BottomToTopNegatesALabelAtZero) {
    Graph g(GraphOptions{true, true, true});
    g.graph().rankdir = "bt";
    g.setEdge("a", "b");
    coordinate_system::undo(g);
    // Negating zero gives -0.0, which compares equal to 0.0, so only the sign bit shows that the
    // label was flipped.
    EXPECT_TRUE(std::signbit(g.edgeConst("a", "b")->y));
    EXPECT_TRUE(g.edgeConst("a", "b")->points.empty());
}

}  // namespace
