/*
 * Checks the step that moves a finished drawing to its margins and stores its size in the graph
 * label. The extent is taken from node boxes and placed edge labels; everything placed then moves
 * by one common offset. The size is returned as well as stored, and both must agree.
 */
#include "lumaret/layout/run/drawing_extent.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace lumaret::layout;
using Points = std::vector<Point>;

// The position is the centre of the box, not a corner.
void addNode(Graph& g, const std::string& id, double x, double y, double width, double height) {
    NodeLabel n;
    n.x = x;
    n.y = y;
    n.width = width;
    n.height = height;
    g.setNode(id, n);
}

TEST(ShiftToMargins, MovesTheDrawingToItsMarginsAndSizesIt) {
    struct Case {
        const char* name;
        double marginx, marginy;
        Point first;  // where node a ends
        double width, height;
    };
    const std::vector<Case> cases = {
        {"margins 10 and 20", 10, 20, {60, 40}, 120, 80},
        {"no margins", 0, 0, {50, 20}, 100, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph g(GraphOptions{true, true, true});
        g.graph().marginx = c.marginx;
        g.graph().marginy = c.marginy;
        // The box spans 450..550 by 280..320. With margins 10 and 20 it moves by -440 and -260, so
        // the centre lands on (60, 40), and the size is 100 + 2 * 10 by 40 + 2 * 20.
        addNode(g, "a", 500, 300, 100, 40);
        EXPECT_EQ(shiftToMargins(g), std::make_pair(c.width, c.height));
        EXPECT_EQ(g.nodeConst("a")->x, c.first.x);
        EXPECT_EQ(g.nodeConst("a")->y, c.first.y);
        EXPECT_EQ(g.graphConst().width, c.width);
        EXPECT_EQ(g.graphConst().height, c.height);
    }
}

TEST(ShiftToMargins, PlacedLabelsWidenTheDrawingAndPointsOnlyMove) {
    Graph g(GraphOptions{true, true, true});
    addNode(g, "a", 0, 0, 20, 20);
    addNode(g, "b", 0, 100, 20, 20);
    EdgeLabel placed;
    placed.positioned = true;
    placed.x = 60;  // sticks out to the right of both nodes
    placed.y = 50;
    placed.width = 40;
    placed.height = 10;
    placed.points = {{-500, 50}, {0, 300}};  // far outside every box
    g.setEdge("a", "b", &placed);
    // Without the positioned flag its coordinates mean nothing yet, so it must neither widen the
    // drawing nor move.
    EdgeLabel unplaced;
    unplaced.x = 900;
    unplaced.y = 900;
    unplaced.width = 400;
    g.setEdge("b", "a", &unplaced);

    // Nodes reach from -10 to 10 in x and the placed label from 40 to 80, so the width is 80 -
    // (-10) = 90. The height is 110 - (-10) = 120, and everything moves by 10 both ways.
    EXPECT_EQ(shiftToMargins(g), std::make_pair(90.0, 120.0));
    EXPECT_EQ(g.nodeConst("a")->x, 10);
    EXPECT_EQ(g.nodeConst("a")->y, 10);
    const EdgeLabel& moved = *g.edgeConst("a", "b");
    EXPECT_EQ(moved.x, 70);
    EXPECT_EQ(moved.y, 60);
    EXPECT_EQ(moved.points, (Points{{-490, 60}, {10, 310}}));
    EXPECT_EQ(g.edgeConst("b", "a")->x, 900);
    EXPECT_EQ(g.edgeConst("b", "a")->y, 900);
}

TEST(ShiftToMargins, AnEmptyDrawingIsZeroByZero) {
    Graph g(GraphOptions{true, true, true});
    g.graph().marginx = 10;
    g.graph().marginy = 20;
    // A leftover size must be overwritten, and the margins alone must not make a drawing of 20 by
    // 40.
    g.graph().width = 55;
    EXPECT_EQ(shiftToMargins(g), std::make_pair(0.0, 0.0));
    EXPECT_EQ(g.graphConst().width, 0);
    EXPECT_EQ(g.graphConst().height, 0);
}

}  // namespace
