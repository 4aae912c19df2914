/*
 * Pins the points that squaring, tidying, detouring and repairing a route must give, then holds
 * the obstacle grid to the answers of plain list walks. The route tests build a layout from a few
 * boxes and run one step on a route between nodes 1 and 2, so later boxes act as obstacles.
 * Expected routes are compared point by point, which makes a changed margin or tie-break show up
 * as a failure. The grid tests use fixed-seed boxes and segments, and the last one bounds how many
 * boxes the grid looks at.
 */
#include "layout/pipeline/box_route_tidying.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using diagram::layout::BoxSide;
using diagram::layout::EdgeEndMap;
using diagram::layout::EdgeEnds;
using diagram::layout::LayoutResult;
using diagram::layout::NodeBox;
using diagram::layout::RoutePoints;

NodeBox box(float x, float y, float w, float h) { return NodeBox{x, y, w, h, 0}; }

// Node ids are the list position plus one, so list[0] is node 1. Id 0 names no box, and the grid
// tests use it to exclude nothing.
LayoutResult boxes(std::vector<NodeBox> list) {
    LayoutResult layout;
    for (std::size_t i = 0; i < list.size(); ++i) layout.nodes[static_cast<std::uint32_t>(i + 1)] = list[i];
    return layout;
}

TEST(BoxRouteTidying, FaceTests) {
    struct Case {
        RoutePoints route;
        BoxSide face;
        bool leaves;
        bool enters;
    };
    // Travelling right leaves through Right and enters through Left. The fifth route drifts only
    // 0.4 to the right while going 10 down, which is too little to count as leaving by Right. A
    // single point has no direction, so both answers are false.
    const std::vector<Case> cases = {
        {{{0, 0}, {10, 0}}, BoxSide::Right, true, false},
        {{{0, 0}, {10, 0}}, BoxSide::Left, false, true},
        {{{0, 0}, {0, 10}}, BoxSide::Bottom, true, false},
        {{{0, 0}, {0, 10}}, BoxSide::Top, false, true},
        {{{0, 0}, {0.4f, 10}}, BoxSide::Right, false, false},
        {{{0, 0}}, BoxSide::Bottom, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(diagram::layout::leaves_through_face(c.route, c.face), c.leaves);
        EXPECT_EQ(diagram::layout::enters_through_face(c.route, c.face), c.enters);
    }
}

TEST(BoxRouteTidying, OrthogonalizeStraightRoute) {
    struct Case {
        std::string name;
        LayoutResult layout;
        RoutePoints route;
        bool horizontal;
        BoxSide source_face, target_face;
        RoutePoints expected;
    };
    // The first pair shares y 10 to 40, and both ends move to its middle, 25. In the third case
    // the halfway bend x = (40 + 200) / 2 = 120 lies 0.3 from the obstacle side at 120.3, so it
    // goes to 121.3. The Z bends at y = (40 + 200) / 2 = 120. The wall spans x -1000 to 2000 and y
    // 60 to 180; the route keeps 12 off it, at y 48 and 192, and rounds the left end at -1012
    // because from x = 40 that is nearer than 2012.
    const std::vector<Case> cases = {
        {"overlapping boxes in a left-to-right flow: one horizontal run",
         boxes({box(0, 0, 80, 40), box(200, 10, 80, 40)}), {{80, 20}, {200, 30}}, true, BoxSide::Right,
         BoxSide::Left, {{80, 25}, {200, 25}}},
        {"vertical within 1 unit: left alone", boxes({box(0, 0, 80, 40), box(0, 200, 80, 40)}),
         {{40, 40}, {40.8f, 200}}, false, BoxSide::Bottom, BoxSide::Top, {{40, 40}, {40.8f, 200}}},
        {"a bend on an obstacle side moves one unit off it",
         boxes({box(0, 0, 40, 40), box(200, 200, 40, 40), box(120.3f, 400, 20, 20)}), {{40, 20}, {200, 220}},
         false, BoxSide::Right, BoxSide::Left, {{40, 20}, {121.3f, 20}, {121.3f, 220}, {200, 220}}},
        {"faces nothing can use: the second pass, where the preferred L beats an equally long two-leg route",
         boxes({box(0, 0, 80, 40), box(200, 200, 80, 40)}), {{80, 20}, {240, 200}}, false, BoxSide::Left,
         BoxSide::Top, {{80, 20}, {240, 20}, {240, 200}}},
        {"vertical flow: a Z with a horizontal middle", boxes({box(0, 0, 80, 40), box(200, 200, 80, 40)}),
         {{40, 40}, {240, 200}}, false, BoxSide::Bottom, BoxSide::Top, {{40, 40}, {40, 120}, {240, 120}, {240, 200}}},
        {"a wide wall between: the two-leg route round its end",
         boxes({box(0, 0, 80, 40), box(200, 200, 80, 40), box(-1000, 60, 3000, 120)}), {{40, 40}, {240, 200}},
         false, BoxSide::Bottom, BoxSide::Top,
         {{40, 40}, {40, 48}, {-1012, 48}, {-1012, 192}, {40, 192}, {240, 192}, {240, 200}}},
    };
    for (const Case& c : cases) {
        const diagram::layout::ObstacleGrid obstacles(diagram::layout::make_obstacles(c.layout));
        RoutePoints route = c.route;
        diagram::layout::orthogonalize_straight_route(route, 1, 2, obstacles, c.layout, c.horizontal, c.source_face,
                                                      c.target_face);
        EXPECT_EQ(route, c.expected) << c.name;
    }
}

TEST(BoxRouteTidying, RouteAroundObstacles) {
    // Source above, target below, a large box between them with a small one nested in it.
    const LayoutResult layout =
        boxes({box(80, -40, 40, 40), box(80, 400, 40, 40), box(0, 100, 200, 100), box(90, 140, 20, 20)});
    const diagram::layout::ObstacleGrid obstacles(diagram::layout::make_obstacles(layout));
    // The large box covers x 0 to 200 and y 100 to 200, and the detour runs 12 outside it: y 88, x
    // 212, y 212. Both ways round are equally long from x = 100, and the right one is expected.
    // Clearing the large box clears the nested one too. The route comes back only to x = 120, the
    // right end of the target's top side, not to the requested 100.
    const RoutePoints around = diagram::layout::route_around_obstacles({100, 0}, {100, 400}, 1, 2, obstacles, layout,
                                                                       false, BoxSide::Bottom, {100, 400});
    EXPECT_EQ(around, (RoutePoints{{100, 0}, {100, 88}, {212, 88}, {212, 212}, {120, 212}, {120, 400}}));
    EXPECT_FALSE(diagram::layout::route_crosses_obstacles(around, 1, 2, obstacles.list()));

    const LayoutResult open = boxes({box(80, -40, 40, 40), box(80, 400, 40, 40), box(400, 100, 20, 20)});
    // The only other box starts at x = 400, far from the line x = 100, so the answer is the two
    // given points with no bends added.
    EXPECT_EQ(diagram::layout::route_around_obstacles({100, 0}, {100, 400}, 1, 2,
                                                      diagram::layout::ObstacleGrid(diagram::layout::make_obstacles(open)),
                                                      open, false, BoxSide::Bottom, {100, 400}),
              (RoutePoints{{100, 0}, {100, 400}}));
}

TEST(BoxRouteTidying, TidyBoxRoutes) {
    struct Case {
        std::string name;
        RoutePoints route;
        EdgeEnds ends;
        RoutePoints expected;
    };
    // Source (0, 0), target (200, 200), both 80 by 40.
    const std::vector<Case> cases = {
        {"one side face: an L", {{80, 20}, {240, 200}}, {1, 2, BoxSide::Right, BoxSide::Top},
         {{80, 20}, {240, 20}, {240, 200}}},
        {"collinear points dropped", {{40, 40}, {40, 80}, {40, 120}, {240, 120}, {240, 200}},
         {1, 2, BoxSide::Bottom, BoxSide::Top}, {{40, 40}, {40, 120}, {240, 120}, {240, 200}}},
        {"a bent route over clear ground straightens and squares",
         {{40, 40}, {100, 90}, {150, 60}, {240, 200}}, {1, 2, BoxSide::Bottom, BoxSide::Top},
         {{40, 40}, {40, 120}, {240, 120}, {240, 200}}},
    };
    for (const Case& c : cases) {
        LayoutResult layout = boxes({box(0, 0, 80, 40), box(200, 200, 80, 40)});
        // Both edges get the same route, but only edge 1 has an entry in the end map. Edge 2
        // therefore shows that a route without known ends passes through unchanged, even where its
        // twin is rewritten.
        layout.edge_routes[1] = c.route;
        layout.edge_routes[2] = c.route;  // no ends: left alone
        diagram::layout::tidy_box_routes(layout, EdgeEndMap{{1, c.ends}}, diagram::Direction::top_bottom);
        EXPECT_EQ(layout.edge_routes[1], c.expected) << c.name;
        EXPECT_EQ(layout.edge_routes[2], c.route) << c.name;
    }
}

TEST(BoxRouteTidying, RepairDetoursRoundANodeBetweenAlignedEnds) {
    // The third box covers x -20 to 100 and y 140 to 180, so it blocks the straight line at x =
    // 40. The repaired route turns 20 from each end, at y 60 and 280, and passes 20 beyond the
    // box's right side at x = 120. The left side at -40 would be just as far, so the expected
    // points also fix the choice between equals.
    LayoutResult layout = boxes({box(0, 0, 80, 40), box(0, 300, 80, 40), box(-20, 140, 120, 40)});
    layout.edge_routes[1] = {{40, 40}, {40, 47.5f}, {40, 300}};
    diagram::layout::repair_blocked_routes(layout, {{1, {1, 2, BoxSide::Bottom, BoxSide::Top}}},
                                           diagram::Direction::top_bottom);
    const RoutePoints& r = layout.edge_routes[1];
    EXPECT_EQ(r, (RoutePoints{{40, 40}, {40, 60}, {120, 60}, {120, 280}, {40, 280}, {40, 300}}));
    EXPECT_TRUE(diagram::layout::route_clears_boxes(r, 1, 2, layout.nodes));

    // A route clear of other nodes is not touched.
    LayoutResult clear = boxes({box(0, 0, 80, 40), box(0, 300, 80, 40)});
    // The middle point lies on the line and adds nothing, yet it must survive: repair acts on
    // blocked routes only and does not drop collinear points elsewhere.
    const RoutePoints straight = {{40, 40}, {40, 47.5f}, {40, 300}};
    clear.edge_routes[1] = straight;
    diagram::layout::repair_blocked_routes(clear, {{1, {1, 2}}}, diagram::Direction::top_bottom);
    EXPECT_EQ(clear.edge_routes[1], straight);
}

}  // namespace

namespace {

using diagram::layout::Obstacle;
using diagram::layout::ObstacleGrid;

// Answers of a walk over the whole list, for the grid to match.
std::vector<const Obstacle*> crossed_by_walk(const diagram::layout::ObstacleList& list, glm::vec2 a, glm::vec2 b,
                                             std::uint32_t from, std::uint32_t to) {
    // Holds pointers into the given list, in list order. The comparison with the grid is by
    // address and position, so the walk has to run over the grid's own list and the grid must
    // report its hits in that same order.
    std::vector<const Obstacle*> out;
    for (const Obstacle& o : list) {
        if (o.id != from && o.id != to && diagram::layout::segment_crosses_box(a, b, o.box)) out.push_back(&o);
    }
    return out;
}

bool holds_walk(const diagram::layout::ObstacleList& list, glm::vec2 p, std::uint32_t from, std::uint32_t to) {
    // Points on a border count as held. A NaN side fails its comparison, so such a box holds
    // nothing.
    for (const Obstacle& o : list) {
        const NodeBox& b = o.box;
        if (o.id != from && o.id != to && p.x >= b.x && p.x <= b.x + b.width && p.y >= b.y && p.y <= b.y + b.height)
            return true;
    }
    return false;
}

const Obstacle* side_walk(const diagram::layout::ObstacleList& list, float value, bool x_axis, std::uint32_t from,
                          std::uint32_t to, bool& low_side) {
    for (const Obstacle& o : list) {
        if (o.id == from || o.id == to) continue;
        const float low = x_axis ? o.box.x : o.box.y;
        const float high = low + (x_axis ? o.box.width : o.box.height);
        // The low side is tried first, so a box with both sides in reach reports low. The flag is
        // rewritten for each box looked at and means something only when a box is returned. The
        // 0.5 here must equal the tolerance handed to side_near.
        low_side = std::fabs(low - value) <= 0.5f;
        if (low_side || std::fabs(high - value) <= 0.5f) return &o;
    }
    return nullptr;
}

// Every query of the grid answers as the walk over the list does: boxes in
// rows and scattered, huge, empty, overlapping and not finite, met by
// straight, slanted, degenerate and unbounded segments.
TEST(ObstacleGrid, AnswersAsAWalkOverTheList) {
    std::uint32_t seed = 7;
    auto next = [&seed](float low, float high) {
        // The unsigned product wraps by definition, so the fixed seed repeats the same sequence on
        // every run. Dropping 8 bits leaves 24, which a float holds exactly, and dividing by 2^24
        // gives a fraction from 0 up to but not including 1.
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<NodeBox> list;
    for (int i = 0; i < 40; ++i) list.push_back(box(static_cast<float>(i % 10) * 120, static_cast<float>(i / 10) * 90, 80, 40));
    for (int i = 0; i < 60; ++i) list.push_back(box(next(-200, 1400), next(-200, 600), next(0, 150), next(0, 90)));
    list.push_back(box(-5000, 100, 12000, 30));  // over many cells
    list.push_back(box(300, 300, 0, 0));
    list.push_back(box(nan, 10, 20, 20));
    // With an infinite width this box holds points from x = 10 onwards for y 10 to 30. The grid
    // has to agree on it as well as on the NaN box above.
    list.push_back(box(10, 10, inf, 20));
    const LayoutResult layout = boxes(list);
    const ObstacleGrid grid(diagram::layout::make_obstacles(layout));
    const diagram::layout::ObstacleList& walk = grid.list();

    std::vector<RoutePoints> segments;
    for (int i = 0; i < 400; ++i) {
        const glm::vec2 a{next(-300, 1500), next(-300, 700)};
        glm::vec2 b{next(-300, 1500), next(-300, 700)};
        // Of each four segments one is made level and one upright; the other two stay slanted.
        if (i % 4 == 1) b.y = a.y;
        if (i % 4 == 2) b.x = a.x;
        segments.push_back({a, b});
    }
    segments.push_back({{0, 20}, {1200, 20}});     // along a row of boxes
    segments.push_back({{40, -100}, {40, 400}});   // down a column
    segments.push_back({{300, 300}, {300, 300}});  // a point on a box of no size
    segments.push_back({{0, 0}, {nan, 50}});
    segments.push_back({{-inf, 115}, {inf, 115}});
    for (const RoutePoints& s : segments) {
        // Ids run from 0 to 7: 0 excludes no box, the others skip one in the first row. Both may
        // be equal.
        const std::uint32_t from = static_cast<std::uint32_t>(next(0, 8)), to = static_cast<std::uint32_t>(next(0, 8));
        EXPECT_EQ(grid.crossed_by(s[0], s[1], from, to), crossed_by_walk(walk, s[0], s[1], from, to));
        // Adds an upright and a level leg to the segment, so crosses is tried on a bent route as
        // well as on the bare segment below.
        RoutePoints route = s;
        route.push_back({s[1].x, next(-300, 700)});
        route.push_back({next(-300, 1500), route.back().y});
        EXPECT_EQ(grid.crosses(route, from, to), diagram::layout::route_crosses_obstacles(route, from, to, walk));
        EXPECT_EQ(grid.crosses(s, from, to), diagram::layout::route_crosses_obstacles(s, from, to, walk));
        EXPECT_EQ(grid.holds(s[0], from, to), holds_walk(walk, s[0], from, to));
        for (const bool x_axis : {true, false}) {
            // Near the sides of the boxes, and anywhere.
            const NodeBox& near = list[static_cast<std::size_t>(next(0, 40))];
            // The first value lies 0.3 or 0.4 from a side of the picked box, within the 0.5
            // tolerance, so there is a match unless the picked box is an excluded end and no other
            // side is near.
            for (const float value : {x_axis ? near.x + 0.3f : near.y - 0.4f, x_axis ? s[0].x : s[0].y}) {
                bool grid_low = false, walk_low = false;
                const Obstacle* found = grid.side_near(value, 0.5f, x_axis, from, to, grid_low);
                EXPECT_EQ(found, side_walk(walk, value, x_axis, from, to, walk_low)) << value;
                if (found) {
                    EXPECT_EQ(grid_low, walk_low) << value;
                }
            }
        }
    }
}

// A short segment among many boxes looks at the boxes near it, not at all.
TEST(ObstacleGrid, ShortSegmentsLookAtTheBoxesNearThem) {
    std::vector<NodeBox> list;
    for (int i = 0; i < 10000; ++i) list.push_back(box(static_cast<float>(i % 100) * 120, static_cast<float>(i / 100) * 90, 80, 40));
    const ObstacleGrid grid(diagram::layout::make_obstacles(boxes(list)));
    for (int i = 0; i < 1000; ++i) {
        // Each route starts at the bottom middle of a box, drops 50 to the top line of the next
        // row, since rows are 90 apart and boxes 40 high, and runs one column to the right.
        const float x = static_cast<float>(i % 100) * 120 + 40, y = static_cast<float>(i / 10) * 90 + 40;
        grid.crosses({{x, y}, {x, y + 50}, {x + 120, y + 50}}, 0, 0);
    }
    // Allows 100 boxes per route on average over the 1000 routes. Checking the full list could
    // take up to 10000 for each.
    EXPECT_LT(grid.boxes_visited(), 1000u * 100u);
}

}  // namespace
