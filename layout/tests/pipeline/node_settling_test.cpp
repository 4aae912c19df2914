/*
 * Checks what happens to routes and neighbours after a node has moved. reroute_node_edges_straight
 * replaces the routes of one node's edges, finding their ends through a map from edge id to an
 * index in the edge list. settle_moved_node pushes overlapping neighbours away, records their new
 * positions as overrides and reroutes their edges. Two geometric helpers judge the routes by their
 * properties, so the tests do not fix each bend.
 */
#include "layout/pipeline/node_settling.hpp"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using diagram::layout::EdgeEnds;
using diagram::layout::LayoutResult;
using diagram::layout::NodeBox;

// Being level with a side is not enough: for a box from (0, 0) to (100, 50), the point (100, 80)
// passes on_x but fails in_y.
bool on_border(glm::vec2 p, const NodeBox& b) {
    constexpr float e = 0.01f;
    const bool in_x = p.x >= b.x - e && p.x <= b.x + b.width + e;
    const bool in_y = p.y >= b.y - e && p.y <= b.y + b.height + e;
    const bool on_x = std::fabs(p.x - b.x) < e || std::fabs(p.x - (b.x + b.width)) < e;
    const bool on_y = std::fabs(p.y - b.y) < e || std::fabs(p.y - (b.y + b.height)) < e;
    return in_x && in_y && (on_x || on_y);
}

// A segment fails when it changes in both x and y. Routes with fewer than two points pass, which
// is why the callers assert the size first.
bool orthogonal(const std::vector<glm::vec2>& route) {
    for (std::size_t i = 0; i + 1 < route.size(); ++i)
        if (std::fabs(route[i].x - route[i + 1].x) > 0.01f && std::fabs(route[i].y - route[i + 1].y) > 0.01f)
            return false;
    return true;
}

TEST(RerouteStraight, EdgesOfTheNodeEndOnFacingSidesAndOthersStay) {
    LayoutResult layout;
    layout.nodes[1] = {0, 0, 100, 50, 0};
    layout.nodes[2] = {300, 0, 100, 50, 0};
    layout.nodes[3] = {150, 300, 100, 50, 0};
    const std::vector<EdgeEnds> edges{{1, 2}, {2, 1}, {1, 9}, {1, 3}, {2, 3}};
    const diagram::layout::EdgeIndexMap map{{10, 0}, {11, 1}, {13, 2}, {14, 3}, {15, 4}};
    // The odd points serve as a marker: a route that still holds them afterwards was not touched.
    for (std::uint32_t id : {10u, 11u, 13u, 15u}) layout.edge_routes[id] = {{-5, -5}, {-6, -6}};
    // Edge 14 has no route in the layout: it is left out, not an error.
    const auto down = diagram::Direction::top_bottom;
    const auto changed = diagram::layout::reroute_node_edges_straight(layout, 1, layout.nodes, map, down, edges, false);
    EXPECT_EQ(changed, (std::vector<std::uint32_t>{10, 11}));
    // count leaves the map alone, whereas operator[] would insert an empty route for 14.
    EXPECT_EQ(layout.edge_routes.count(14), 0u);
    EXPECT_EQ(layout.edge_routes[13], (std::vector<glm::vec2>{{-5, -5}, {-6, -6}}));  // other end has no box
    EXPECT_EQ(layout.edge_routes[15], (std::vector<glm::vec2>{{-5, -5}, {-6, -6}}));  // not an edge of node 1
    for (std::uint32_t id : {10u, 11u}) {
        const auto& route = layout.edge_routes[id];
        ASSERT_GE(route.size(), 2u) << id;
        EXPECT_TRUE(orthogonal(route)) << id;
        const NodeBox& from = layout.nodes[edges[map.at(id)].source];
        const NodeBox& to = layout.nodes[edges[map.at(id)].target];
        EXPECT_TRUE(on_border(route.front(), from)) << id;
        EXPECT_TRUE(on_border(route.back(), to)) << id;
    }
    // 1 -> 2 leaves 1's right side and enters 2's left side.
    EXPECT_FLOAT_EQ(layout.edge_routes[10].front().x, 100.0f);
    EXPECT_FLOAT_EQ(layout.edge_routes[10].back().x, 300.0f);
}

TEST(SettleMovedNode, PushedNodesBecomeOverridesWithReroutedEdges) {
    LayoutResult layout;
    layout.nodes[1] = {0, 0, 100, 50, 0};
    layout.nodes[2] = {60, 0, 100, 50, 0};
    layout.nodes[3] = {60, 200, 100, 50, 0};
    layout.edge_routes[7] = {{0, 0}, {1, 1}};
    const std::vector<EdgeEnds> edges{{2, 3}};
    diagram::layout::LayoutOverrides overrides;
    // Node 2 covers x from 60 to 160 and overlaps node 1, which ends at 100. With a gap of 10 it
    // moves right to 110 and keeps its y; node 3 lies clear of both and is not reported.
    const auto moved =
        diagram::layout::settle_moved_node(layout, 1, {{7, 0}}, overrides, diagram::Direction::top_bottom, 10, edges);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.at(2), glm::vec2(110, 0));
    ASSERT_TRUE(overrides.has_position(2));
    EXPECT_EQ(overrides.position(2), glm::vec2(110, 0));
    // The node that was moved in the first place stays put here and gets no override from this
    // call.
    EXPECT_FALSE(overrides.has_position(1));
    EXPECT_EQ(layout.nodes[2].x, 110.0f);
    EXPECT_EQ(layout.nodes[2].width, 100.0f);
    const auto& route = layout.edge_routes[7];
    ASSERT_GE(route.size(), 2u);
    EXPECT_TRUE(orthogonal(route));
    EXPECT_TRUE(on_border(route.front(), layout.nodes[2]));  // leaves the pushed box downwards
    EXPECT_TRUE(on_border(route.back(), layout.nodes[3]));
}

}  // namespace
