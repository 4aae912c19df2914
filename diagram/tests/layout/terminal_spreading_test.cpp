/*
 * Checks how edge ends that share one side of a node are spaced out along it. Each test fills a
 * LayoutResult with node boxes and routes, calls spread_terminals, which rewrites the routes in
 * place, and compares the points. Ends of n edges on a side of width w land at multiples of w / (n
 * + 1). The tidy flag also keeps legs square after an end has moved, and an optional node set
 * limits which edges may change. Coordinates grow downwards, so a node's top side has its smallest
 * y.
 */
#include "diagram/layout/terminal_spreading.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using diagram::layout::EdgeEndMap;
using diagram::layout::LayoutResult;
using diagram::layout::NodeBox;
using diagram::layout::NodeIdSet;
using diagram::layout::spread_terminals;
using Route = std::vector<glm::vec2>;

NodeBox box(float x, float y, float w, float h) { return NodeBox{x, y, w, h, 0}; }

// Node 1 (90 wide) with three routes leaving its top side at x = 30, each
// turning towards its own target above: node 10 + i at x.
struct Fan {
    LayoutResult geometry;
    EdgeEndMap ends;

    explicit Fan(std::vector<float> target_x) {
        geometry.nodes[1] = box(0, 100, 90, 40);
        std::uint32_t edge = 1;
        for (const float x : target_x) {
            const std::uint32_t target = 10 + edge;
            // The box is centred on x with its bottom side at y = 0, exactly where the route below
            // ends.
            geometry.nodes[target] = box(x - 20, -40, 40, 40);
            geometry.edge_routes[edge] = {{30, 100}, {30, 50}, {x, 50}, {x, 0}};
            ends[edge] = {1, target};
            ++edge;
        }
    }
};

TEST(TerminalSpreading, SpreadsTheEndsOfOneSideInTurnOrder) {
    for (const bool tidy : {false, true}) {
        // Edges 1, 2 and 3 turn towards 200, -100 and 100. Three ends on a side 90 wide are 90 / 4
        // = 22.5 apart, handed out by turn position and not by edge id.
        Fan fan({200, -100, 100});
        spread_terminals(fan.geometry, fan.ends, tidy, nullptr);
        // Leftmost turn first: edge 2, then 3, then 1.
        EXPECT_FLOAT_EQ(fan.geometry.edge_routes[2][0].x, 22.5f);
        EXPECT_FLOAT_EQ(fan.geometry.edge_routes[3][0].x, 45.0f);
        EXPECT_FLOAT_EQ(fan.geometry.edge_routes[1][0].x, 67.5f);
        // With tidy the neighbour follows, so the first leg stays vertical.
        EXPECT_FLOAT_EQ(fan.geometry.edge_routes[1][1].x, tidy ? 67.5f : 30.0f) << tidy;
        // Each target holds one end only: untouched.
        EXPECT_EQ(fan.geometry.edge_routes[1].back(), glm::vec2(200, 0));
    }
}

TEST(TerminalSpreading, AffectedSetKeepsTheSlotOfAnUntouchedEdge) {
    Fan fan({200, -100, 100});
    // Edge 3 joins nodes 1 and 13, neither in the set, so its route must not change. It still
    // counts when slots are shared out: leaving it out would put the other two at 30 and 60
    // instead of 22.5 and 67.5.
    const NodeIdSet affected = {11, 12};  // targets of edges 1 and 2
    spread_terminals(fan.geometry, fan.ends, true, &affected);
    EXPECT_FLOAT_EQ(fan.geometry.edge_routes[2][0].x, 22.5f);
    EXPECT_FLOAT_EQ(fan.geometry.edge_routes[1][0].x, 67.5f);
    EXPECT_EQ(fan.geometry.edge_routes[3], (Route{{30, 100}, {30, 50}, {100, 50}, {100, 0}}));
}

TEST(TerminalSpreading, TiesGoByEdgeId) {
    LayoutResult geometry;
    geometry.nodes = {{1, box(0, 100, 90, 40)}, {2, box(0, 0, 90, 40)}};
    // The routes are identical, so geometry cannot order them and the lower id takes the left slot
    // at 90 / 3 = 30. Both ends share a side with the other edge, so the far points spread in the
    // same way.
    geometry.edge_routes[7] = {{30, 100}, {30, 40}};
    geometry.edge_routes[4] = {{30, 100}, {30, 40}};
    spread_terminals(geometry, {{7, {1, 2}}, {4, {1, 2}}}, false, nullptr);
    EXPECT_FLOAT_EQ(geometry.edge_routes[4][0].x, 30.0f);
    EXPECT_FLOAT_EQ(geometry.edge_routes[7][0].x, 60.0f);
    EXPECT_FLOAT_EQ(geometry.edge_routes[4][1].x, 30.0f);
    EXPECT_FLOAT_EQ(geometry.edge_routes[7][1].x, 60.0f);
}

TEST(TerminalSpreading, SelfLoopsAndLoneEndsStay) {
    LayoutResult geometry;
    geometry.nodes = {{1, box(0, 100, 90, 40)}, {2, box(0, 0, 90, 40)}};
    // Both ends of the loop sit on node 1's top side beside the lone edge, yet neither route
    // moves. Edge 3 has an empty route and no entry in the end map, and must come through as it
    // was.
    const Route loop = {{30, 100}, {30, 80}, {60, 80}, {60, 100}};
    const Route lone = {{45, 100}, {45, 40}};
    geometry.edge_routes[1] = loop;
    geometry.edge_routes[2] = lone;
    geometry.edge_routes[3] = {};
    spread_terminals(geometry, {{1, {1, 1}}, {2, {1, 2}}}, true, nullptr);
    EXPECT_EQ(geometry.edge_routes[1], loop);
    EXPECT_EQ(geometry.edge_routes[2], lone);
    EXPECT_TRUE(geometry.edge_routes[3].empty());
}

TEST(TerminalSpreading, TwoPointRoutesTurnDiagonalUnlessTidied) {
    for (const bool tidy : {false, true}) {
        LayoutResult geometry;
        geometry.nodes = {{1, box(0, 100, 90, 40)}, {2, box(-100, 0, 40, 40)}, {3, box(200, 0, 40, 40)}};
        geometry.edge_routes[1] = {{45, 100}, {-80, 40}};
        geometry.edge_routes[2] = {{45, 100}, {220, 40}};
        // The two ends move from 45 to 30 and 60 while the far ends stay, being alone on their
        // nodes. The middle run of the tidied route lies at (100 + 40) / 2 = 70.
        spread_terminals(geometry, {{1, {1, 2}}, {2, {1, 3}}}, tidy, nullptr);
        const Route& left = geometry.edge_routes[1];
        EXPECT_FLOAT_EQ(left.front().x, 30.0f);
        if (tidy) {
            // Bottom to top: a Z with its middle run halfway.
            EXPECT_EQ(left, (Route{{30, 100}, {30, 70}, {-80, 70}, {-80, 40}}));
        } else {
            EXPECT_EQ(left.size(), 2u);
        }
    }
}

TEST(TerminalSpreading, StraightEndGetsAJogUnlessItWouldCrossANode) {
    for (const bool blocked : {false, true}) {
        LayoutResult geometry;
        geometry.nodes = {{1, box(0, 100, 90, 40)}, {2, box(25, -40, 40, 40)}, {3, box(180, -40, 40, 40)}};
        // Edge 1 moves to the slot at x = 30, and its first leg then runs through this box, which
        // spans x 20 to 40 and y 70 to 90. In that case the corner (45, 60) is not added, so the
        // route slants from (30, 60) to (45, 30).
        if (blocked) geometry.nodes[4] = box(20, 70, 20, 20);
        geometry.edge_routes[1] = {{45, 100}, {45, 60}, {45, 30}, {45, 10}, {45, 0}};
        geometry.edge_routes[2] = {{45, 100}, {45, 70}, {200, 70}, {200, 0}};
        spread_terminals(geometry, {{1, {1, 2}}, {2, {1, 3}}}, true, nullptr);
        const Route expected = blocked ? Route{{30, 100}, {30, 60}, {45, 30}, {45, 10}, {45, 0}}
                                       : Route{{30, 100}, {30, 60}, {45, 60}, {45, 30}, {45, 10}, {45, 0}};
        EXPECT_EQ(geometry.edge_routes[1], expected) << blocked;
        EXPECT_EQ(geometry.edge_routes[2], (Route{{60, 100}, {60, 70}, {200, 70}, {200, 0}})) << blocked;
    }
}

TEST(TerminalSpreading, TidySquaresSlantedThreeAndFourPointRoutes) {
    struct Case {
        const char* name;
        Route route;
        Route expected;
    };
    // The single edge is alone at both nodes, so its ends stay and only the shape changes. New
    // middle runs lie halfway: (40 + 300) / 2 = 170 in the first case, (150 + 200) / 2 = 175 in
    // the last. The 0.2 step in the second case counts as level and is kept.
    const std::vector<Case> cases = {
        {"two diagonals: Z along the longer span", {{20, 40}, {100, 150}, {400, 300}},
         {{20, 40}, {20, 170}, {400, 170}, {400, 300}}},
        {"diagonal then horizontal", {{20, 40}, {100, 150}, {400, 150.2f}},
         {{20, 40}, {20, 150}, {100, 150}, {400, 150.2f}}},
        {"vertical then diagonal", {{20, 40}, {20, 150}, {400, 300}}, {{20, 40}, {20, 150}, {20, 300}, {400, 300}}},
        {"slanted middle of a vertical-horizontal-vertical route", {{20, 40}, {20, 150}, {400, 200}, {400, 300}},
         {{20, 40}, {20, 175}, {400, 175}, {400, 300}}},
    };
    for (const Case& c : cases) {
        LayoutResult geometry;
        geometry.nodes = {{1, box(0, 0, 40, 40)}, {2, box(380, 300, 40, 40)}};
        geometry.edge_routes[1] = c.route;
        spread_terminals(geometry, {{1, {1, 2}}}, true, nullptr);
        EXPECT_EQ(geometry.edge_routes[1], c.expected) << c.name;
    }
}

TEST(TerminalSpreading, EndsWithoutKnownNodesTakeTheNearestBox) {
    Fan fan({200, -100, 100});
    // With an empty end map the nodes must be found from the end points, giving the same slots as
    // when they are known.
    spread_terminals(fan.geometry, {}, false, nullptr);
    EXPECT_FLOAT_EQ(fan.geometry.edge_routes[2][0].x, 22.5f);
    EXPECT_FLOAT_EQ(fan.geometry.edge_routes[1][0].x, 67.5f);
}

TEST(TerminalSpreading, NonFiniteRoutesAndBoxesFinish) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const bool tidy : {false, true}) {
        Fan fan({200, -100, 100});
        fan.geometry.nodes[20] = box(nan, nan, 40, 40);
        // NaN compares false with everything, so it can upset sorting by position and nearest-box
        // searches. The second call works on the routes the first one left behind, this time with
        // an affected set. Only completion and the number of routes, three from the fan plus these
        // two, are checked.
        fan.geometry.edge_routes[4] = {{nan, 100}, {30, nan}, {nan, 0}};
        fan.geometry.edge_routes[5] = {{30, 100}, {nan, 50}, {100, 0}};
        fan.ends[4] = {1, 20};
        fan.ends[5] = {1, 13};
        spread_terminals(fan.geometry, fan.ends, tidy, nullptr);
        const NodeIdSet affected = {1};
        spread_terminals(fan.geometry, fan.ends, tidy, &affected);
        EXPECT_EQ(fan.geometry.edge_routes.size(), 5u);
    }
}

}  // namespace
