/*
 * Checks the geometry behind edge routes on small hand-placed boxes, with y growing downward. The
 * basic tests ask which side or box a point is nearest to, and whether a segment, a Z or a whole
 * route is blocked. The route builders rest on such answers: a straight route becomes an L or a Z,
 * a blocked Z looks for a free gap between boxes, and a detour runs around a blocker. Another pass
 * moves route ends off a side they slide along. In the channel, Z and detour calls, a first
 * argument of true means that the route leaves vertically.
 */
#include "diagram/layout/route_geometry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using diagram::layout::BoxSide;
using diagram::layout::EdgeEndMap;
using diagram::layout::LayoutResult;
using diagram::layout::NodeBox;
using diagram::layout::NodeBoxMap;
using diagram::layout::Obstacle;
using Route = std::vector<glm::vec2>;

}  // namespace

namespace diagram::layout {
// GoogleTest finds this printer by argument-dependent lookup, so it must be in the enum's own
// namespace and not in the unnamed one. It makes a failed check name the side.
void PrintTo(BoxSide side, std::ostream* out) {
    // The order must match the enumerator values; the mask with 3 keeps any value inside the
    // table.
    static const char* const names[] = {"Top", "Bottom", "Left", "Right"};
    *out << names[static_cast<int>(side) & 3];
}
}  // namespace diagram::layout

namespace {

NodeBox box(float x, float y, float w, float h) { return NodeBox{x, y, w, h, 0}; }

struct SideCase {
    std::string name;
    NodeBox box;
    glm::vec2 point;
    // Settles which side a corner point belongs to, since a corner lies on two sides at once.
    glm::vec2 direction;
    BoxSide expected;
};

TEST(RouteGeometry, NearestBoxSide) {
    const NodeBox b = box(0, 0, 100, 50);
    const std::vector<SideCase> cases = {
        {"top-left corner heading up", b, {0, 0}, {0, -5}, BoxSide::Top},
        {"top-left corner heading left", b, {0, 0}, {-5, 0}, BoxSide::Left},
        {"top-left corner diagonal falls to general rule", b, {0, 0}, {3, 3}, BoxSide::Left},
        {"bottom-right corner heading down", b, {100, 50}, {0, 4}, BoxSide::Bottom},
        {"bottom-right corner heading right", b, {100, 50}, {4, 0}, BoxSide::Right},
        {"centre line ties go right", box(0, 0, 100, 300), {50, 150}, {0, 0}, BoxSide::Right},
        {"mid top side", b, {50, 0}, {0, -10}, BoxSide::Top},
        {"mid bottom side", b, {50, 50}, {0, 10}, BoxSide::Bottom},
        {"mid left side", b, {0, 25}, {-10, 0}, BoxSide::Left},
        {"mid right side", b, {100, 25}, {10, 0}, BoxSide::Right},
        {"off to the right, nearer the top and bottom lines: the tie goes to Bottom", b, {140, 25}, {1, 0},
         BoxSide::Bottom},
    };
    for (const SideCase& c : cases) {
        EXPECT_EQ(diagram::layout::nearest_box_side(c.box, c.point, c.direction), c.expected) << c.name;
    }
}

struct ClearCase {
    std::string name;
    Route route;
    bool clear;
};

TEST(RouteGeometry, RouteClearsBoxes) {
    // Nodes 1 and 2 are the ends; 3 lies between them.
    const NodeBoxMap boxes = {{1, box(0, 0, 40, 40)}, {2, box(200, 0, 40, 40)}, {3, box(100, 0, 40, 40)},
                              {4, box(100, 200, 2, 40)}};
    // A box blocks only some way in from its border: a run 0.5 deep still clears, and node 4, only
    // 2 wide, has no blocking part left. The end nodes are ignored because a route has to touch
    // them.
    const std::vector<ClearCase> cases = {
        {"through the third node", {{40, 20}, {200, 20}}, false},
        {"along the third node's top border strip", {{40, 0.5f}, {200, 0.5f}}, true},
        {"along its bottom border strip", {{40, 39.5f}, {200, 39.5f}}, true},
        {"through the end nodes only", {{0, 20}, {40, 20}, {40, 100}, {240, 100}, {240, 20}}, true},
        {"through a box 2 wide", {{40, 220}, {200, 220}}, true},
        {"a single point", {{120, 20}}, true},
        {"empty", {}, true},
        {"second segment blocks", {{40, 60}, {120, 60}, {120, 20}}, false},
    };
    for (const ClearCase& c : cases) {
        EXPECT_EQ(diagram::layout::route_clears_boxes(c.route, 1, 2, boxes), c.clear) << c.name;
    }
}

// The direct check must agree with building the Z and testing it as an ordinary route, in both
// orientations and for middles on either side of node 3 as well as through it.
TEST(RouteGeometry, ZRouteMatchesTheBuiltConnector) {
    const NodeBoxMap boxes = {{1, box(0, 0, 40, 40)}, {2, box(200, 200, 40, 40)}, {3, box(100, 90, 40, 40)}};
    // The bottom centre of node 1; the end is the top centre of node 2.
    const glm::vec2 start{20, 40};
    const glm::vec2 end{220, 200};
    for (const bool horizontal : {true, false}) {
        for (const float middle : {60.0f, 110.0f, 150.0f, 180.0f}) {
            const Route z = diagram::layout::z_route(horizontal, start, end, middle);
            ASSERT_EQ(z.size(), 4u);
            EXPECT_EQ(diagram::layout::z_route_clears_boxes(horizontal, 1, 2, boxes, start, end, middle),
                      diagram::layout::route_clears_boxes(z, 1, 2, boxes))
                << horizontal << " " << middle;
        }
    }
    EXPECT_TRUE(diagram::layout::z_route_clears_boxes(true, 1, 2, {}, start, end, 110));
    // Agreement alone would also hold if both functions were wrong alike, so this fixes one
    // answer: the run at y 110 passes through node 3, which covers y 90..130.
    EXPECT_FALSE(diagram::layout::z_route_clears_boxes(true, 1, 2, boxes, start, end, 110));
}

TEST(RouteGeometry, NearestBoxId) {
    // 0 is the answer when there are no boxes, so it cannot be told from a node with id 0.
    EXPECT_EQ(diagram::layout::nearest_box_id({}, {5, 5}), 0u);
    NodeBoxMap boxes = {{7, box(0, 0, 10, 10)}, {9, box(100, 0, 10, 10)}};
    // The point is 20 from node 7's right edge and 70 from node 9's left edge.
    EXPECT_EQ(diagram::layout::nearest_box_id(boxes, {30, 5}), 7u);
    EXPECT_EQ(diagram::layout::nearest_box_id(boxes, {80, 5}), 9u);
    EXPECT_EQ(diagram::layout::nearest_box_id(boxes, {105, 5}), 9u);
    // Inside two overlapping boxes: the first in map order wins.
    boxes[11] = box(100, 0, 50, 50);
    // The expected winner is read from the map itself, so the test assumes nothing about its
    // iteration order.
    std::uint32_t first_overlapping = 0;
    for (const auto& [id, b] : boxes) {
        if (id == 9 || id == 11) {
            first_overlapping = id;
            break;
        }
    }
    EXPECT_EQ(diagram::layout::nearest_box_id(boxes, {105, 5}), first_overlapping);
}

// An end runs along a side when the segment that touches it is parallel to the side it lies on. A
// corner start does not count, since going up from the top-left corner also leaves the top side at
// a right angle.
TEST(RouteGeometry, EndRunsAlongSide) {
    const NodeBox b = box(0, 0, 100, 50);
    struct Case {
        std::string name;
        Route route;
        // False looks at the route's last segment instead of its first.
        bool at_start;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"left side start going up", {{0, 25}, {0, -30}, {-50, -30}}, true, true},
        {"left side start going left", {{0, 25}, {-40, 25}}, true, false},
        {"top-left corner start", {{0, 0}, {0, -30}}, true, false},
        {"top side start sliding right", {{20, 0}, {80, 0}, {80, -40}}, true, true},
        {"bottom side end arriving along it", {{300, 100}, {60, 100}, {60, 50}, {20, 50}}, false, true},
        {"bottom side end arriving from below", {{20, 100}, {20, 50}}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(diagram::layout::end_runs_along_side(c.route, c.at_start, b), c.expected) << c.name;
    }
}

TEST(RouteGeometry, FindClearChannel) {
    const glm::vec2 start{20, 40};
    const glm::vec2 end{220, 300};
    // No box across the span: no channel.
    const NodeBoxMap outside = {{1, box(0, 0, 40, 40)}, {2, box(200, 300, 40, 40)}, {3, box(60, 400, 120, 20)}};
    // Node 3 covers y 400..420, past the end at y 300, so nothing divides the span.
    EXPECT_FALSE(diagram::layout::find_clear_channel(true, 1, 2, outside, start, end));

    // Blockers between the legs leave gaps 40..60, 80..150 and 190..300: the lowest wins.
    const NodeBoxMap boxes = {{1, box(0, 0, 40, 40)},
                              {2, box(200, 300, 40, 40)},
                              {3, box(60, 150, 120, 40)},
                              {4, box(60, 60, 120, 20)}};
    const auto channel = diagram::layout::find_clear_channel(true, 1, 2, boxes, start, end);
    ASSERT_TRUE(channel);
    // The middle of the gap between the start at y 40 and node 4's top at 60.
    EXPECT_FLOAT_EQ(*channel, 50.0f);

    // Edges 1.5 apart leave no channel.
    const NodeBoxMap tight = {{1, box(0, 0, 40, 40)},
                              {2, box(200, 300, 40, 40)},
                              {3, box(60, 30, 120, 120)},
                              {4, box(60, 151.5f, 120, 158.5f)}};
    // Free space runs only from 150 to 151.5; the two boxes cover the rest of the span 40..300.
    EXPECT_FALSE(diagram::layout::find_clear_channel(true, 1, 2, tight, start, end));
    // Edges 0.3 apart count as one: 150 and 152 (a box too thin to block)
    // make a gap of 2, whose middle is clear.
    const NodeBoxMap merged = {{1, box(0, 0, 40, 40)},
                               {2, box(200, 300, 40, 40)},
                               {3, box(60, 30, 120, 120)},
                               {4, box(60, 150.3f, 120, 1.7f)}};
    const auto merged_channel = diagram::layout::find_clear_channel(true, 1, 2, merged, start, end);
    ASSERT_TRUE(merged_channel);
    // The gap 152..300 is free too, but the lower one is taken first.
    EXPECT_FLOAT_EQ(*merged_channel, 151.0f);
}

TEST(RouteGeometry, DetourRoute) {
    const NodeBoxMap ends_only = {{1, box(0, 0, 40, 40)}, {2, box(0, 200, 40, 40)}};
    // One blocker between vertically aligned ends, its left edge nearer the middle.
    NodeBoxMap boxes = ends_only;
    // The left edge -10 is 30 away from x 20 and the right edge 90 is 70 away, so the detour
    // passes at -10 - 20 = -30. Its crossings lie 20 from the ends, at y 60 and 180.
    boxes[3] = box(-10, 100, 100, 40);
    const Route detour = diagram::layout::detour_route(true, 1, 2, boxes, {20, 40}, {20, 200});
    const Route expected_left = {{20, 40}, {20, 60}, {-30, 60}, {-30, 180}, {20, 180}, {20, 200}};
    EXPECT_EQ(detour, expected_left);

    // Equally far both ways: the larger coordinate.
    boxes[3] = box(0, 100, 40, 40);
    const Route right = diagram::layout::detour_route(true, 1, 2, boxes, {20, 40}, {20, 200});
    ASSERT_EQ(right.size(), 6u);
    // Both edges are 20 from x 20, so the run passes right of the box at 40 + 20 = 60.
    EXPECT_FLOAT_EQ(right[2].x, 60.0f);

    // A horizontal departure swaps the axes.
    const NodeBoxMap across = {{1, box(0, 0, 40, 40)}, {2, box(200, 0, 40, 40)}, {3, box(100, -10, 40, 100)}};
    // Node 3 covers y -10..90, so passing above is nearer to y 20, and the run lies at -10 - 20 =
    // -30.
    const Route sideways = diagram::layout::detour_route(false, 1, 2, across, {40, 20}, {200, 20});
    const Route expected_up = {{40, 20}, {60, 20}, {60, -30}, {180, -30}, {180, 20}, {200, 20}};
    EXPECT_EQ(sideways, expected_up);

    // Both candidates blocked: the straight line.
    boxes[3] = box(-1000, 50, 2000, 140);
    // The box covers y 50..190 from x -1000 to 1000, so the crossings at y 60 and 180 run through
    // it whichever way the detour goes.
    const Route straight = diagram::layout::detour_route(true, 1, 2, boxes, {20, 40}, {20, 200});
    EXPECT_EQ(straight, (Route{{20, 40}, {20, 200}}));
}

TEST(RouteGeometry, OrthogonalizeStraightRoutes) {
    LayoutResult geometry;
    geometry.nodes = {{1, box(0, 0, 40, 40)}, {2, box(200, 200, 40, 40)}, {3, box(120, -40, 40, 100)}};
    // Right side to top side: an L through (p1.x, p0.y) even across node 3.
    geometry.edge_routes[10] = {{40, 20}, {220, 200}};
    // Aligned routes stay.
    geometry.edge_routes[11] = {{40, 20}, {200, 20.3f}};
    // Bottom to top: a Z with a horizontal middle.
    geometry.edge_routes[12] = {{20, 40}, {210, 200}};
    // In the skip set.
    geometry.edge_routes[13] = {{40, 30}, {220, 200}};
    const EdgeEndMap ends = {{10, {1, 2}}, {11, {1, 2}}, {12, {1, 2}}, {13, {1, 2}}};
    // Edge 13 also runs from a right side to a top side, so without this set it would become an L
    // like edge 10.
    const diagram::layout::EdgeIdSet skip = {13};
    diagram::layout::orthogonalize_straight_routes(geometry, ends, &skip);
    EXPECT_EQ(geometry.edge_routes[10], (Route{{40, 20}, {220, 20}, {220, 200}}));
    // The y difference of 0.3 is small enough to count as aligned.
    EXPECT_EQ(geometry.edge_routes[11], (Route{{40, 20}, {200, 20.3f}}));
    // The middle run lies halfway between the ends: (40 + 200) / 2 = 120.
    EXPECT_EQ(geometry.edge_routes[12], (Route{{20, 40}, {20, 120}, {210, 120}, {210, 200}}));
    EXPECT_EQ(geometry.edge_routes[13], (Route{{40, 30}, {220, 200}}));
}

TEST(RouteGeometry, OrthogonalizeFallsBackToChannelThenDetour) {
    LayoutResult geometry;
    // The halfway run (y = 150) is blocked; the first free gap is 40..60.
    geometry.nodes = {{1, box(0, 0, 40, 40)}, {2, box(200, 260, 40, 40)}, {3, box(60, 140, 120, 30)},
                      {4, box(60, 60, 120, 40)}};
    geometry.edge_routes[1] = {{20, 40}, {220, 260}};
    // A null skip set leaves no edge out.
    diagram::layout::orthogonalize_straight_routes(geometry, {{1, {1, 2}}}, nullptr);
    // The channel is the middle of its gap, y 50. The gap 100..140 is free as well but lies
    // further on.
    EXPECT_EQ(geometry.edge_routes[1], (Route{{20, 40}, {20, 50}, {220, 50}, {220, 260}}));
}

// A hugging end gets a stub 40 out from its side while the end point itself stays. In the first
// case the stub goes from (100, 120) to (60, 120), and (60, 60) replaces (100, 60), so the run up
// the side now lies 40 away from it.
TEST(RouteGeometry, DetachSideHuggingEnds) {
    const NodeBox a = box(100, 100, 80, 40);
    const NodeBox b = box(400, 400, 80, 40);
    struct Case {
        std::string name;
        Route route;
        Route expected;
    };
    // In the second case (100, 100.2) lies on the side and is dropped. The next point, (20, 120),
    // is level with the start, so a second stub point would have nothing to turn towards.
    const std::vector<Case> cases = {
        {"left start running up, then left",
         {{100, 120}, {100, 60}, {20, 60}, {20, 420}, {400, 420}},
         {{100, 120}, {60, 120}, {60, 60}, {20, 60}, {20, 420}, {400, 420}}},
        {"first kept point level with the start gets one stub point",
         {{100, 120}, {100, 100.2f}, {20, 120}, {20, 420}, {400, 420}},
         {{100, 120}, {60, 120}, {20, 120}, {20, 420}, {400, 420}}},
        {"corner start is left alone", {{100, 100}, {100, 60}, {440, 60}, {440, 400}},
         {{100, 100}, {100, 60}, {440, 60}, {440, 400}}},
        {"start leaving at a right angle is left alone", {{140, 140}, {140, 420}, {400, 420}},
         {{140, 140}, {140, 420}, {400, 420}}},
        {"end sliding along the target's top side",
         {{140, 140}, {140, 300}, {300, 300}, {300, 400}, {420, 400}},
         {{140, 140}, {140, 300}, {300, 300}, {300, 360}, {420, 360}, {420, 400}}},
    };
    for (const Case& c : cases) {
        LayoutResult geometry;
        geometry.nodes = {{1, a}, {2, b}};
        geometry.edge_routes[5] = c.route;
        diagram::layout::detach_side_hugging_ends(geometry, {{5, {1, 2}}}, geometry.nodes);
        // The last case works from the other end: the stub stands above the target's top at 400 -
        // 40 = 360, and (300, 360) replaces (300, 400).
        EXPECT_EQ(geometry.edge_routes[5], c.expected) << c.name;
    }
}

TEST(RouteGeometry, DetachTwoPointRouteAlongASide) {
    LayoutResult geometry;
    geometry.nodes = {{1, box(100, 100, 80, 40)}, {2, box(100, 300, 80, 40)}};
    geometry.edge_routes[1] = {{100, 120}, {100, 30}};
    diagram::layout::detach_side_hugging_ends(geometry, {{1, {1, 2}}}, geometry.nodes);
    // There is no inner point to keep, so both ends stay and the run between them moves 40 left,
    // from x 100 to 60.
    EXPECT_EQ(geometry.edge_routes[1], (Route{{100, 120}, {60, 120}, {60, 30}, {100, 30}}));
}

TEST(RouteGeometry, DetachLeavesSelfLoopsAndUnlistedEdges) {
    LayoutResult geometry;
    geometry.nodes = {{1, box(100, 100, 80, 40)}};
    const Route hugging = {{100, 120}, {100, 60}, {20, 60}};
    geometry.edge_routes[1] = hugging;
    geometry.edge_routes[2] = hugging;
    // Edge 1 starts and ends at the same node and edge 2 has no entry in the end map. Their shared
    // route does hug the left side, so only these two conditions keep it unchanged.
    diagram::layout::detach_side_hugging_ends(geometry, {{1, {1, 1}}}, geometry.nodes);
    EXPECT_EQ(geometry.edge_routes[1], hugging);
    EXPECT_EQ(geometry.edge_routes[2], hugging);
}

// Only passing through the interior counts. Touching an edge or running along it does not, and
// neither does a segment of no length, even inside the box.
TEST(RouteGeometry, SegmentCrossesBox) {
    const NodeBox b = box(0, 0, 100, 50);
    struct Case {
        std::string name;
        glm::vec2 a, c;
        bool crosses;
    };
    const std::vector<Case> cases = {
        {"left to right through", {-20, 25}, {120, 25}, true},
        {"ends exactly on an edge", {-20, 25}, {0, 25}, false},
        {"runs along the top edge", {-20, 0}, {120, 0}, false},
        {"misses it", {-20, 80}, {120, 80}, false},
        {"starts inside and leaves", {50, 25}, {50, 100}, true},
        {"degenerate point", {50, 25}, {50, 25}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(diagram::layout::segment_crosses_box(c.a, c.c, b), c.crosses) << c.name;
}

TEST(RouteGeometry, RouteCrossesObstacles) {
    const NodeBoxMap boxes = {{1, box(0, 0, 40, 40)}, {2, box(300, 0, 40, 40)}, {3, box(150, 0, 40, 40)},
                              {4, box(10, 10, 200, 100)}};
    const auto obstacles = diagram::layout::make_obstacles(boxes);
    ASSERT_EQ(obstacles.size(), 4u);
    // The margin is 12 on each side, so x moves by 12 and the width grows by 24.
    for (const Obstacle& o : obstacles) {
        EXPECT_FLOAT_EQ(o.margin_box.x, o.box.x - 12);
        EXPECT_FLOAT_EQ(o.margin_box.width, o.box.width + 24);
    }
    // Node 4 holds the first point, so only node 3 counts; a route above all clears.
    EXPECT_TRUE(diagram::layout::route_crosses_obstacles({{20, 20}, {320, 20}}, 1, 2, obstacles));
    // The run at y -50 stays above node 3 even with its margin, which starts at -12.
    EXPECT_FALSE(diagram::layout::route_crosses_obstacles({{20, 20}, {20, -50}, {320, -50}, {320, 20}}, 1, 2,
                                                          obstacles));
    // This list holds node 4 alone. It contains the first point (20, 20), so it is passed over and
    // nothing is left to cross.
    const auto only_third = diagram::layout::make_obstacles(NodeBoxMap{{4, box(10, 10, 200, 100)}});
    EXPECT_FALSE(diagram::layout::route_crosses_obstacles({{20, 20}, {320, 20}}, 1, 2, only_third));
    EXPECT_FALSE(diagram::layout::route_crosses_obstacles({{20, 20}}, 1, 2, obstacles));

    // A wide box whose left edge lies far from the route still counts, and
    // so does a box with a non-finite corner the index cannot order.
    NodeBoxMap spread = {{1, box(0, 0, 40, 40)}, {2, box(300, 0, 40, 40)}};
    // Fifty boxes from x 1000 onwards, all far to the right of the route, fill the list without
    // blocking anything.
    for (std::uint32_t i = 0; i < 50; ++i) spread[10 + i] = box(1000.0f + 60.0f * static_cast<float>(i), 0, 40, 40);
    EXPECT_FALSE(diagram::layout::route_crosses_obstacles({{20, 20}, {320, 20}}, 1, 2,
                                                          diagram::layout::make_obstacles(spread)));
    // The box covers x -5000..1000 and y 10..15, so the legs at x 20 and 320 cross it. The start
    // at y 20 lies within its 12 margin but outside the box itself, and so the box still counts.
    spread[99] = box(-5000, 10, 6000, 5);
    EXPECT_TRUE(diagram::layout::route_crosses_obstacles({{20, 20}, {20, -50}, {320, -50}, {320, 20}}, 1, 2,
                                                         diagram::layout::make_obstacles(spread)));
    // Removed so that it cannot answer in place of box 97 below.
    spread.erase(99);
    // NaN compares false with every number, which can upset an ordering by x. Box 97 must be found
    // even with this one in the list.
    spread[98] = box(std::numeric_limits<float>::quiet_NaN(), 0, 10, 10);
    spread[97] = box(150, -10, 20, 60);
    EXPECT_TRUE(diagram::layout::route_crosses_obstacles({{20, 20}, {320, 20}}, 1, 2,
                                                         diagram::layout::make_obstacles(spread)));
}

TEST(RouteGeometry, DropNestedObstacles) {
    const auto list = diagram::layout::make_obstacles(
        NodeBoxMap{{1, box(0, 0, 200, 200)}, {2, box(10, 10, 50, 50)}, {3, box(500, 500, 10, 10)}});
    // A copy at its own address, so the pair below is two obstacles and not one pointer twice.
    const Obstacle twin = list[0];
    std::vector<const Obstacle*> pointers;
    // The pointers refer into list, which has to outlive them.
    for (const Obstacle& o : list) pointers.push_back(&o);
    diagram::layout::drop_nested_obstacles(pointers);
    std::vector<std::uint32_t> kept;
    for (const Obstacle* o : pointers) kept.push_back(o->id);
    // Sorted so that the check does not depend on the order in which obstacles are made or kept.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::uint32_t>{1, 3}));

    // Two identical boxes lie within each other's margin: both go.
    std::vector<const Obstacle*> twins = {&list[0], &twin};
    // Both are judged before either is gone; removing the first at once would leave the second
    // with nothing around it.
    diagram::layout::drop_nested_obstacles(twins);
    EXPECT_TRUE(twins.empty());
}

TEST(RouteGeometry, RouteCost) {
    // The length is 50 + 100 + 50 = 200, and the two bends add 50 each.
    EXPECT_FLOAT_EQ(diagram::layout::route_cost({{0, 0}, {50, 0}, {50, 100}, {100, 100}}), 300.0f);
    // Length is measured along the axes, 30 + 40, not as the straight distance 50.
    EXPECT_FLOAT_EQ(diagram::layout::route_cost({{0, 0}, {30, 40}}), 70.0f);
    EXPECT_FLOAT_EQ(diagram::layout::route_cost({{0, 0}}), 0.0f);
    EXPECT_FLOAT_EQ(diagram::layout::route_cost({}), 0.0f);
}

// NaN in a box or a point leaves most results open. What is fixed is that the calls return and
// that the routes checked here still have points.
TEST(RouteGeometry, NonFiniteInputNeitherCrashesNorClears) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const NodeBoxMap boxes = {{1, box(0, 0, 40, 40)}, {2, box(200, 300, 40, 40)}, {3, box(nan, 100, 300, 40)}};
    (void)diagram::layout::find_clear_channel(true, 1, 2, boxes, {20, 40}, {220, 300});
    const Route detour = diagram::layout::detour_route(true, 1, 2, boxes, {20, 40}, {nan, 300});
    EXPECT_FALSE(detour.empty());
    LayoutResult geometry;
    geometry.nodes = boxes;
    geometry.edge_routes[1] = {{nan, 40}, {220, 300}};
    // A finite route beside the NaN one, to check that it comes through both passes with at least
    // two points.
    geometry.edge_routes[2] = {{20, 40}, {220, 300}};
    diagram::layout::orthogonalize_straight_routes(geometry, {}, nullptr);
    diagram::layout::detach_side_hugging_ends(geometry, {{1, {1, 2}}, {2, {1, 2}}}, geometry.nodes);
    EXPECT_GE(geometry.edge_routes[2].size(), 2u);
}

}  // namespace
