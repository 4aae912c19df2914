#include "diagram/render/node_settling.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "diagram/layout/layout_overrides.hpp"

namespace {

using diagram::common::BoxEntry;
using diagram::layout::EdgeEnds;
using diagram::layout::LayoutResult;

TEST(BoxEdgePoint, LeavesTheBoxTowardsTheTarget) {
    const diagram::layout::NodeBox box{0, 0, 100, 50, 0};
    EXPECT_EQ(diagram::common::box_edge_point_towards(box, {200, 25}), glm::vec2(100, 25));
    EXPECT_EQ(diagram::common::box_edge_point_towards(box, {50, 25}), glm::vec2(50, 25));
    EXPECT_EQ(diagram::common::box_edge_point_towards(box, {50, -100}), glm::vec2(50, 0));
}

TEST(PushApart, MovesAlongTheSmallerOverlapAwayFromTheOther) {
    struct Case {
        diagram::layout::NodeBox b;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {{70, 40, 100, 50, 0}, {70, 60}},   // overlap 30 x 10: down by 20
        {{70, -40, 100, 50, 0}, {70, -60}},  // above the pinned box: up
        {{80, 30, 100, 50, 0}, {80, 60}},   // equal overlaps: vertical
        {{-80, 0, 100, 50, 0}, {-110, 0}},  // left of it: further left
    };
    for (const Case& c : cases) {
        std::vector<BoxEntry> boxes{{1, {0, 0, 100, 50, 0}}, {2, c.b}};
        const auto moved = diagram::common::push_apart_overlaps(boxes, 1, 10, 10);
        ASSERT_EQ(moved.count(2), 1u) << c.b.x << "," << c.b.y;
        EXPECT_EQ(moved.at(2), c.expected);
        EXPECT_EQ(moved.count(1), 0u);
    }
    std::vector<BoxEntry> touching{{1, {0, 0, 100, 50, 0}}, {2, {100, 0, 100, 50, 0}}};
    EXPECT_TRUE(diagram::common::push_apart_overlaps(touching, 1, 10, 10).empty());
    std::vector<BoxEntry> none{{1, {0, 0, 100, 50, 0}}, {2, {10, 0, 100, 50, 0}}};
    EXPECT_TRUE(diagram::common::push_apart_overlaps(none, 1, 0, 10).empty());
}

TEST(PushApart, AChainSettlesOverPasses) {
    std::vector<BoxEntry> boxes{{1, {0, 0, 100, 50, 0}}, {2, {60, 0, 100, 50, 0}}, {3, {120, 0, 100, 50, 0}}};
    const auto moved = diagram::common::push_apart_overlaps(boxes, 1, 10, 10);
    EXPECT_EQ(moved.at(2), glm::vec2(110, 0));
    EXPECT_EQ(moved.at(3), glm::vec2(120, 60));

    std::vector<BoxEntry> pinned{{1, {0, 0, 100, 50, 0}}, {2, {60, 0, 100, 50, 0}}};
    EXPECT_TRUE(diagram::common::push_apart_overlaps_pinned(pinned, {1, 2}, 10, 10).empty());
    // A box pushed back and forth stops after the last pass.
    std::vector<BoxEntry> crowded;
    for (std::uint32_t i = 1; i <= 6; ++i) crowded.push_back({i, {0, 0, 100, 50, 0}});
    diagram::common::push_apart_overlaps(crowded, 1, 10, 10);
}

TEST(RerouteStraight, ParallelEdgesFanOutAndEdgesWithoutARouteAreSkipped) {
    LayoutResult layout;
    layout.nodes[1] = {0, 0, 100, 50, 0};
    layout.nodes[2] = {300, 0, 100, 50, 0};
    layout.nodes[3] = {0, 300, 100, 50, 0};
    const std::vector<EdgeEnds> edges{{1, 2}, {2, 1}, {1, 2}, {1, 9}, {1, 3}};
    const diagram::layout::EdgeIndexMap map{{10, 0}, {11, 1}, {12, 2}, {13, 3}, {14, 4}};
    for (std::uint32_t id : {10u, 11u, 12u, 13u}) layout.edge_routes[id] = {{-5, -5}, {-6, -6}};
    // Edge 14 has no route in the layout: it is left out, not an error.
    const auto changed = diagram::layout::reroute_node_edges_straight(layout, 1, layout.nodes, map, edges, false);
    EXPECT_EQ(changed, (std::vector<std::uint32_t>{10, 11, 12}));
    EXPECT_EQ(layout.edge_routes.count(14), 0u);
    // The first edge runs (100, 25) -> (300, 25); its normal is (0, 1).
    EXPECT_EQ(layout.edge_routes[10], (std::vector<glm::vec2>{{100, 1}, {300, 1}}));
    EXPECT_EQ(layout.edge_routes[11], (std::vector<glm::vec2>{{300, 25}, {100, 25}}));
    EXPECT_EQ(layout.edge_routes[12], (std::vector<glm::vec2>{{100, 49}, {300, 49}}));
    EXPECT_EQ(layout.edge_routes[13], (std::vector<glm::vec2>{{-5, -5}, {-6, -6}}));  // other end has no box
}

TEST(SettleMovedNode, PushedNodesBecomeOverridesWithStraightEdges) {
    LayoutResult layout;
    layout.nodes[1] = {0, 0, 100, 50, 0};
    layout.nodes[2] = {60, 0, 100, 50, 0};
    layout.nodes[3] = {60, 200, 100, 50, 0};
    layout.edge_routes[7] = {{0, 0}, {1, 1}};
    const std::vector<EdgeEnds> edges{{2, 3}};
    diagram::layout::LayoutOverrides overrides;
    const auto moved = diagram::layout::settle_moved_node(layout, 1, {{7, 0}}, overrides, 10, edges);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.at(2), glm::vec2(110, 0));
    ASSERT_TRUE(overrides.has_position(2));
    EXPECT_EQ(overrides.position(2), glm::vec2(110, 0));
    EXPECT_FALSE(overrides.has_position(1));
    EXPECT_EQ(layout.nodes[2].x, 110.0f);
    EXPECT_EQ(layout.nodes[2].width, 100.0f);
    ASSERT_EQ(layout.edge_routes[7].size(), 2u);
    EXPECT_EQ(layout.edge_routes[7].front(), diagram::common::box_edge_point_towards(layout.nodes[2], {110, 225}));
}

}  // namespace
