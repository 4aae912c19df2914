/*
 * Checks the small steps that sit between the big stages of a layered run, each on a graph built
 * by hand and changed in place. Two of them belong together: addLabelSpace widens a side label by
 * its offset before ranking, and correctLabelSides takes that offset off again once the label has
 * a place. Clipping then adds the end points of each edge, and reversing turns the points of edges
 * that were flipped for the layout.
 */
#include "lumaret/layout/run/layered_run_steps.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace lumaret::layout;
using Points = std::vector<Point>;

TEST(AddLabelSpace, HalvesRanksepDoublesMinlenAndAddsTheOffsetAcrossTheRanks) {
    struct Case {
        const char* rankdir;
        const char* labelpos;
        double width, height;  // of a 30 x 20 label with offset 10
    };
    // The offset goes on the width only for tb and bt, written all in lower or all in upper case.
    // "Tb" and an empty rankdir fall to the height, like lr. An empty labelpos counts as a side,
    // while "c", "C" and "center" add nothing.
    const std::vector<Case> cases = {
        {"tb", "r", 40, 20}, {"TB", "l", 40, 20}, {"bt", "", 40, 20}, {"BT", "L", 40, 20},
        {"tb", "c", 30, 20}, {"tb", "C", 30, 20}, {"tb", "center", 30, 20},
        {"lr", "r", 30, 30}, {"RL", "l", 30, 30}, {"Tb", "r", 30, 30}, {"", "r", 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rankdir) + " / " + c.labelpos);
        Graph g(GraphOptions{true, true, true});
        g.graph().rankdir = c.rankdir;
        g.graph().ranksep = 50;
        EdgeLabel label;
        label.width = 30;
        label.height = 20;
        label.labelpos = c.labelpos;
        label.minlen = 3;
        g.setEdge("a", "b", &label);
        // Doubling must leave a zero minlen at zero, or an edge allowed within one rank would be
        // forced apart.
        EdgeLabel flat;
        flat.minlen = 0;
        g.setEdge("b", "c", &flat);
        addLabelSpace(g);
        // Half the spacing with twice the minlen keeps the distance: 3 * 50 = 6 * 25. The spacing
        // is halved once for the graph, not once per edge.
        EXPECT_EQ(g.graphConst().ranksep, 25);
        const EdgeLabel& spaced = *g.edgeConst("a", "b");
        EXPECT_EQ(spaced.minlen, 6);
        EXPECT_EQ(spaced.width, c.width);
        EXPECT_EQ(spaced.height, c.height);
        EXPECT_EQ(g.edgeConst("b", "c")->minlen, 0);
    }
}

TEST(SetSubgraphRankSpans, TakesTheRanksOfTheBorderNodes) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel top;
    top.rank = 1;
    NodeLabel bottom;
    bottom.rank = 4;
    g.setNode("t", top);
    g.setNode("b", bottom);
    g.setNode("b2", NodeLabel{});
    NodeLabel sub;
    sub.borderTop = "t";
    sub.borderBottom = "b";
    g.setNode("s", sub);
    NodeLabel half;  // its bottom border node is gone: passed over
    half.borderTop = "t";
    half.borderBottom = "missing";
    g.setNode("h", half);
    // A leftover value must be replaced, not used as the starting maximum.
    g.graph().maxRank = 99;

    setSubgraphRankSpans(g);
    EXPECT_EQ(g.nodeConst("s")->minRank, 1);
    EXPECT_EQ(g.nodeConst("s")->maxRank, 4);
    EXPECT_EQ(g.nodeConst("h")->minRank, std::nullopt);
    EXPECT_EQ(g.graphConst().maxRank, 4);

    g.node("b")->rank = -3;
    setSubgraphRankSpans(g);
    // The maximum starts from 0, so a subgraph ending at rank -3 cannot pull it below that.
    EXPECT_EQ(g.graphConst().maxRank, 0);

    // A border node that exists but has no rank throws, unlike a missing one, which is passed
    // over.
    g.node("s")->borderBottom = "b2";
    EXPECT_THROW(setSubgraphRankSpans(g), std::bad_optional_access);
}

TEST(CorrectLabelSides, MovesPlacedSideLabelsOffTheEdge) {
    struct Case {
        const char* labelpos;
        bool positioned;
        double width, x;
    };
    // A label box of 40 (30 plus the offset 10) centred at x 100.
    const std::vector<Case> cases = {
        {"r", true, 30, 125}, {"l", true, 30, 75}, {"c", true, 40, 100},
        {"L", true, 40, 100}, {"rr", true, 40, 100}, {"r", false, 40, 100},
    };
    // For "r" the width drops to 30 and the centre goes to 100 + 30 / 2 + 10 = 125, leaving a gap
    // of 10 to the edge; "l" mirrors this to 75. Only exactly "r" or "l" on a placed label is
    // touched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labelpos);
        Graph g(GraphOptions{true, true, true});
        EdgeLabel label;
        label.labelpos = c.labelpos;
        label.positioned = c.positioned;
        label.width = 40;
        label.x = 100;
        label.y = 7;
        g.setEdge("a", "b", &label);
        correctLabelSides(g);
        EXPECT_EQ(g.edgeConst("a", "b")->width, c.width);
        EXPECT_EQ(g.edgeConst("a", "b")->x, c.x);
        EXPECT_EQ(g.edgeConst("a", "b")->y, 7);
    }
}

Graph twoBoxes(Point a, Point b) {
    Graph g(GraphOptions{true, true, true});
    NodeLabel n;
    n.width = 100;
    n.height = 50;
    n.x = a.x;
    n.y = a.y;
    g.setNode("a", n);
    n.x = b.x;
    n.y = b.y;
    g.setNode("b", n);
    return g;
}

TEST(ClipEdgeEnds, EndsEveryEdgeOnItsNodesBoundaries) {
    Graph g = twoBoxes({0, 0}, {0, 200});
    g.setEdge("a", "b");  // no points: aims at the other end's centre
    EdgeLabel bent;
    bent.points = {{200, 0}, {200, 200}};
    g.setEdge("a", "b", &bent, std::string("bent"));
    clipEdgeEnds(g);
    // The boxes are 50 high, so the vertical line leaves a at y 25 and enters b at 200 - 25 = 175.
    EXPECT_EQ(g.edgeConst("a", "b")->points, (Points{{0, 25}, {0, 175}}));
    // Existing bends stay, and one clipped point is added at each end, aimed at the nearest bend.
    EXPECT_EQ(g.edgeConst(EdgeObj{"a", "b", "bent"})->points, (Points{{50, 0}, {200, 0}, {200, 200}, {50, 200}}));
}

TEST(ClipEdgeEnds, AnEndAimedAtItsOwnCentreStopsThere) {
    // Two nodes on one spot (zero spacing), and a bend point on a node's centre.
    Graph g = twoBoxes({10, 20}, {10, 20});
    g.setEdge("a", "b");
    EdgeLabel bent;
    bent.points = {{10, 20}, {10, 100}};
    g.setEdge("b", "a", &bent);
    ASSERT_NO_THROW(clipEdgeEnds(g));
    EXPECT_EQ(g.edgeConst("a", "b")->points, (Points{{10, 20}, {10, 20}}));
    // The start aims at its own centre and has no direction, so it stops at (10, 20). The far end
    // aims at (10, 100) and leaves the box at 20 + 25 = 45.
    EXPECT_EQ(g.edgeConst("b", "a")->points, (Points{{10, 20}, {10, 20}, {10, 100}, {10, 45}}));
}

TEST(ReverseReversedPoints, TurnsOnlyReversedEdges) {
    Graph g(GraphOptions{true, true, true});
    EdgeLabel turned;
    turned.reversed = true;
    turned.points = {{1, 1}, {2, 2}, {3, 3}};
    g.setEdge("b", "a", &turned, std::string("rev1"));
    EdgeLabel kept;
    kept.points = {{1, 1}, {2, 2}};
    g.setEdge("a", "b", &kept);
    reverseReversedPoints(g);
    // The edge is still found under its old ends and name, so only its points are turned.
    EXPECT_EQ(g.edgeConst(EdgeObj{"b", "a", "rev1"})->points, (Points{{3, 3}, {2, 2}, {1, 1}}));
    EXPECT_EQ(g.edgeConst("a", "b")->points, (Points{{1, 1}, {2, 2}}));
}

}  // namespace
