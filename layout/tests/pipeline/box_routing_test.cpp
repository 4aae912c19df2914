/*
 * Checks the steps that turn box positions and optional engine polylines into edge routes. The
 * broad tests run route_box_to_box whole and look at properties: square legs, ends on the right
 * borders, no crossing of other nodes, and survival of odd input. The others call one step at a
 * time (seeding, face assignment, fanning out, end anchoring) and compare exact points. Routes and
 * ends are joined by edge id, and ends refer to boxes by node id, so an end may name a node
 * without a box.
 */
#include "layout/pipeline/box_routing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "layout/pipeline/box_route_tidying.hpp"

namespace {

using diagram::layout::BoxSide;
using diagram::layout::default_port_face_strategy;
using diagram::layout::EdgeEndMap;
using diagram::layout::EdgeEnds;
using diagram::layout::LayoutResult;
using diagram::layout::NodeBox;
using diagram::layout::RoutePoints;

NodeBox box(float x, float y, float w, float h) { return NodeBox{x, y, w, h, 0}; }

std::string dump(const RoutePoints& r) {
    std::ostringstream out;
    for (const glm::vec2& p : r) out << "(" << p.x << ", " << p.y << ") ";
    return out.str();
}

bool orthogonal(const RoutePoints& r) {
    // A leg fails only if it moves more than 0.5 in both axes, so (40, 40) to (40.4, 200) still
    // counts as upright. Routes of no point or one point pass, which is why the caller checks the
    // size first.
    for (std::size_t i = 1; i < r.size(); ++i) {
        if (std::fabs(r[i].x - r[i - 1].x) > 0.5f && std::fabs(r[i].y - r[i - 1].y) > 0.5f) return false;
    }
    return true;
}

// On a side line of the box, within its extent.
bool on_border(glm::vec2 p, const NodeBox& b) {
    // The border is a band: inside the box grown by 0.5 but not inside the box shrunk by 0.5. For
    // a box 80 wide, x = 80.3 at mid-height is on it and x = 79 is not.
    constexpr float tol = 0.5f;
    const bool within = p.x >= b.x - tol && p.x <= b.x + b.width + tol && p.y >= b.y - tol &&
                        p.y <= b.y + b.height + tol;
    const bool inside = p.x > b.x + tol && p.x < b.x + b.width - tol && p.y > b.y + tol &&
                        p.y < b.y + b.height - tol;
    return within && !inside;
}

// Source and target are node ids, so they are one more than the index in boxes. Boxes that are
// neither end serve as blockers.
struct Fixture {
    std::string name;
    // Cast to diagram::Direction by the test: 0 flows down, 1 right, 2 up.
    std::uint8_t direction;  // stored code
    std::vector<NodeBox> boxes;  // node ids 1, 2, ...
    std::uint32_t source, target;
    bool clear_channel;   // a route clear of the other boxes exists
    RoutePoints engine;   // empty: the engine gave positions only
};

TEST(BoxRouting, RoutesAreOrthogonalOnTheirBordersAndClearOfOtherNodes) {
    // The first blocker covers x -20 to 100 and so sits across the straight line at x = 40. The
    // last fixture has a wall from x -1000 to 1000; for it only square legs and ends on the
    // borders are required, and the route may cross the wall.
    const std::vector<Fixture> fixtures = {
        {"side by side", 1, {box(0, 0, 80, 40), box(200, 0, 80, 40)}, 1, 2, true, {}},
        {"stacked", 0, {box(0, 0, 80, 40), box(0, 200, 80, 40)}, 1, 2, true, {}},
        {"stacked, offset", 0, {box(0, 0, 80, 40), box(150, 200, 80, 40)}, 1, 2, true, {}},
        {"a blocker between aligned ends", 0,
         {box(0, 0, 80, 40), box(0, 300, 80, 40), box(-20, 140, 120, 40)}, 1, 2, true, {}},
        {"a blocker between offset ends", 0,
         {box(0, 0, 80, 40), box(300, 300, 80, 40), box(150, 120, 80, 80)}, 1, 2, true, {}},
        {"left to right round a blocker", 1,
         {box(0, 0, 80, 40), box(400, 200, 80, 40), box(200, 60, 80, 120)}, 1, 2, true, {}},
        {"upward flow", 2, {box(0, 300, 80, 40), box(100, 0, 80, 40)}, 1, 2, true, {}},
        {"engine polyline through a blocker", 0,
         {box(0, 0, 80, 40), box(300, 300, 80, 40), box(150, 120, 80, 80)}, 1, 2, true,
         {{40, 40}, {190, 160}, {340, 300}}},
        {"no clear channel: a wall between", 0,
         {box(0, 0, 80, 40), box(0, 300, 80, 40), box(-1000, 140, 2000, 40)}, 1, 2, false, {}},
    };
    for (const Fixture& f : fixtures) {
        LayoutResult layout;
        for (std::size_t i = 0; i < f.boxes.size(); ++i) layout.nodes[static_cast<std::uint32_t>(i + 1)] = f.boxes[i];
        layout.edge_routes[1] = f.engine;
        EdgeEndMap ends = {{1, EdgeEnds{f.source, f.target}}};
        const auto direction = static_cast<diagram::Direction>(f.direction);
        // The third argument says whether the stored routes came from the engine; an empty
        // polyline passes false, and the router has to make the route from the boxes alone.
        diagram::layout::route_box_to_box(layout, ends, !f.engine.empty(), direction, default_port_face_strategy(),
                                          nullptr);
        const RoutePoints& route = layout.edge_routes[1];
        // An assertion that stops the test, because front() and back() below are undefined on an
        // empty route.
        ASSERT_GE(route.size(), 2u) << f.name;
        EXPECT_TRUE(orthogonal(route)) << f.name << ": " << dump(route);
        EXPECT_TRUE(on_border(route.front(), layout.nodes[f.source])) << f.name << ": " << dump(route);
        EXPECT_TRUE(on_border(route.back(), layout.nodes[f.target])) << f.name << ": " << dump(route);
        if (f.clear_channel) {
            EXPECT_TRUE(diagram::layout::route_clears_boxes(route, f.source, f.target, layout.nodes))
                << f.name << ": " << dump(route);
        }
    }
}

TEST(BoxRouting, SeedsPortToPortRoutesWithTheirFaces) {
    LayoutResult layout;
    layout.nodes = {{1, box(0, 0, 80, 40)}, {2, box(0, 200, 80, 40)}, {3, box(300, 0, 80, 40)}};
    layout.edge_routes[1] = {};
    layout.edge_routes[2] = {};
    EdgeEndMap ends = {{1, {1, 2}}, {2, {1, 3}}};
    // Seeding fills the empty routes and also writes the chosen faces into ends. Edge 1 runs
    // between side middles, from the bottom of box 1 at (40, 40) to the top of box 2 at (40, 200).
    diagram::layout::seed_port_routes(layout, ends, default_port_face_strategy(), diagram::Direction::top_bottom);
    EXPECT_EQ(layout.edge_routes[1], (RoutePoints{{40, 40}, {40, 200}}));
    EXPECT_EQ(ends[1].source_face, BoxSide::Bottom);
    EXPECT_EQ(ends[1].target_face, BoxSide::Top);
    // Level boxes in a vertical flow: right side to left side.
    EXPECT_EQ(layout.edge_routes[2], (RoutePoints{{80, 20}, {300, 20}}));
    EXPECT_EQ(ends[2].source_face, BoxSide::Right);
    EXPECT_EQ(ends[2].target_face, BoxSide::Left);
}

TEST(BoxRouting, AssignsFacesWithoutTouchingRoutes) {
    LayoutResult layout;
    layout.nodes = {{1, box(0, 0, 80, 40)}, {2, box(300, 100, 80, 40)}};
    const RoutePoints given = {{40, 40}, {340, 100}};
    layout.edge_routes[1] = given;
    // Edge 2 names node 9, which has no box, so its entry must still equal one with default faces.
    EdgeEndMap ends = {{1, {1, 2}}, {2, {1, 9}}};
    diagram::layout::assign_port_faces(ends, layout, diagram::Direction::left_right, default_port_face_strategy());
    EXPECT_EQ(ends[1].source_face, BoxSide::Right);
    EXPECT_EQ(ends[1].target_face, BoxSide::Left);
    EXPECT_EQ(ends[2], (EdgeEnds{1, 9}));  // no box for node 9
    // The boxes are apart in both axes, so the flow decides the faces. The second call replaces
    // those set by the first, which shows that earlier faces do not stick.
    diagram::layout::assign_port_faces(ends, layout, diagram::Direction::top_bottom, default_port_face_strategy());
    EXPECT_EQ(ends[1].source_face, BoxSide::Bottom);
    EXPECT_EQ(ends[1].target_face, BoxSide::Top);
    EXPECT_EQ(layout.edge_routes[1], given);
}

TEST(BoxRouting, ParallelEdgesFanOut24Apart) {
    for (const std::size_t count : {2u, 3u}) {
        LayoutResult layout;
        layout.nodes = {{1, box(0, 0, 80, 40)}, {2, box(0, 200, 80, 40)}};
        EdgeEndMap ends;
        for (std::uint32_t e = 1; e <= count; ++e) {
            // All edges share one downward line, though edge 2 has its ends swapped. They must
            // still be grouped as one bundle, or edge 2 would keep its two points.
            layout.edge_routes[e] = {{40, 40}, {40, 200}};
            ends[e] = {e == 2 ? 2u : 1u, e == 2 ? 1u : 2u};  // one runs the other way
        }
        diagram::layout::fan_out_parallel_edges(layout, ends);
        std::vector<float> offsets;
        for (std::uint32_t e = 1; e <= count; ++e) {
            const RoutePoints& r = layout.edge_routes[e];
            ASSERT_EQ(r.size(), 3u);
            offsets.push_back(r[1].x - 40.0f);
            // The added middle point sits halfway between the ends: (40 + 200) / 2 = 120.
            EXPECT_FLOAT_EQ(r[1].y, 120.0f);
            // The ends are back on the borders of their own boxes.
            const bool downward = r.front().y < r.back().y;
            // The box for each end is picked from the way the points run, not from the edge's
            // ends.
            EXPECT_TRUE(on_border(r.front(), layout.nodes[downward ? 1 : 2])) << dump(r);
            EXPECT_TRUE(on_border(r.back(), layout.nodes[downward ? 2 : 1])) << dump(r);
        }
        // Sorted because the order in which edges take their places is not checked. The places are
        // centred on the shared line: two edges give -12 and 12, three give -24, 0 and 24.
        std::sort(offsets.begin(), offsets.end());
        const std::vector<float> expected =
            count == 2 ? std::vector<float>{-12, 12} : std::vector<float>{-24, 0, 24};
        ASSERT_EQ(offsets.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(offsets[i], expected[i], 1e-4) << count;
    }
}

TEST(BoxRouting, FanOutLeavesCoincidentBoxesAndLongerRoutes) {
    LayoutResult layout;
    // Boxes 1 and 2 coincide, so no line joins their centres and there is no sideways direction
    // for spreading edges 1 and 2.
    layout.nodes = {{1, box(0, 0, 80, 40)}, {2, box(0, 0, 80, 40)}, {3, box(0, 200, 80, 40)}};
    const RoutePoints straight = {{40, 40}, {40, 0}};
    const RoutePoints bent = {{40, 40}, {40, 120}, {40, 200}};
    layout.edge_routes = {{1, straight}, {2, straight}, {3, bent}, {4, {{40, 40}, {40, 200}}}};
    diagram::layout::fan_out_parallel_edges(layout, {{1, {1, 2}}, {2, {1, 2}}, {3, {1, 3}}, {4, {1, 3}}});
    EXPECT_EQ(layout.edge_routes[1], straight);
    EXPECT_EQ(layout.edge_routes[2], straight);
    EXPECT_EQ(layout.edge_routes[3], bent);  // counts, so the two-point one sits off the centre line
    ASSERT_EQ(layout.edge_routes[4].size(), 3u);
    // Two edges join nodes 1 and 3, so each place is half of 24 off the line, and edge 4 bends at
    // 40 - 12 = 28.
    EXPECT_NEAR(layout.edge_routes[4][1].x, 40.0f - 12.0f, 1e-4);
}

TEST(BoxRouting, AnchorsEndsToFacingSides) {
    struct Case {
        const char* name;
        std::uint8_t direction;  // stored code
        NodeBox target;
        RoutePoints route;
        RoutePoints expected;
    };
    // In the first case (40, 30) and (340, 10) lie inside their boxes and go to the middles of the
    // facing sides, while the inner point stays, so this step does not square the legs. In the
    // second the boxes share x 40 to 80, leaving no gap along the flow, and nothing moves. In the
    // last (10, 40) is already on the bottom side and is kept although it is not the middle.
    const std::vector<Case> cases = {
        {"left to right: off-border ends move to the facing sides", 1, box(300, 0, 80, 40),
         {{40, 30}, {200, 30}, {340, 10}}, {{80, 20}, {200, 30}, {300, 20}}},
        {"left to right, boxes overlapping across: kept", 1, box(40, 200, 80, 40),
         {{40, 30}, {80, 210}}, {{40, 30}, {80, 210}}},
        {"top to bottom: bottom and top middles", 0, box(0, 200, 80, 40), {{30, 20}, {50, 220}},
         {{40, 40}, {40, 200}}},
        {"an end on its border stays", 0, box(0, 200, 80, 40), {{10, 40}, {50, 220}}, {{10, 40}, {40, 200}}},
    };
    for (const Case& c : cases) {
        LayoutResult layout;
        layout.nodes = {{1, box(0, 0, 80, 40)}, {2, c.target}};
        layout.edge_routes[1] = c.route;
        const auto direction = static_cast<diagram::Direction>(c.direction);
        diagram::layout::anchor_ends_to_facing_sides(layout, {{1, {1, 2}}}, direction);
        EXPECT_EQ(layout.edge_routes[1], c.expected) << c.name << ": " << dump(layout.edge_routes[1]);
    }
}

TEST(BoxRouting, MissingBoxLeavesRouteAndFaces) {
    LayoutResult layout;
    layout.nodes = {{1, box(0, 0, 80, 40)}};
    const RoutePoints given = {{40, 40}, {200, 300}};
    layout.edge_routes[1] = given;
    // Node 7 has no box. The preset Left and Right differ from the Bottom and Top that a downward
    // flow gives elsewhere, so a face assigned by mistake would show.
    EdgeEndMap ends = {{1, EdgeEnds{1, 7, BoxSide::Left, BoxSide::Right}}};
    diagram::layout::route_box_to_box(layout, ends, true, diagram::Direction::top_bottom, default_port_face_strategy(),
                                      nullptr);
    EXPECT_EQ(layout.edge_routes[1], given);
    EXPECT_EQ(ends[1].source_face, BoxSide::Left);
    EXPECT_EQ(ends[1].target_face, BoxSide::Right);
}

TEST(BoxRouting, OddGeometryFinishesWithoutCrashing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::vector<NodeBox> boxes;
        RoutePoints engine;
    };
    // Only a normal return and the number of routes are checked, since such input has no right
    // answer to compare. The huge case is near the float limit: the distance from -3e38 to 3e38
    // overflows to infinity.
    const std::vector<Case> cases = {
        {"coincident boxes", {box(0, 0, 80, 40), box(0, 0, 80, 40), box(0, 0, 80, 40)}, {}},
        {"zero-size boxes", {box(10, 10, 0, 0), box(10, 10, 0, 0), box(50, 50, 0, 0)}, {}},
        {"a box with a NaN corner", {box(nan, 0, 80, 40), box(0, 200, 80, 40), box(0, 100, 80, 40)}, {}},
        {"infinite sizes", {box(0, 0, inf, 40), box(0, 200, 80, inf), box(-inf, 100, inf, 40)}, {}},
        {"negative sizes", {box(0, 0, -80, -40), box(0, 200, 80, 40), box(20, 100, -10, 40)}, {}},
        {"huge coordinates", {box(-3e38f, 0, 80, 40), box(3e38f, 3e38f, 80, 40), box(0, 0, 3e38f, 3e38f)}, {}},
        {"a NaN engine point", {box(0, 0, 80, 40), box(0, 200, 80, 40)}, {{40, 40}, {nan, 100}, {40, 200}}},
        {"an engine polyline of one point", {box(0, 0, 80, 40), box(0, 200, 80, 40)}, {{40, 40}}},
    };
    for (const Case& c : cases) {
        for (const int code : {0, 1, 2, 3}) {
            const auto direction = static_cast<diagram::Direction>(code);
            LayoutResult layout;
            for (std::size_t i = 0; i < c.boxes.size(); ++i)
                layout.nodes[static_cast<std::uint32_t>(i + 1)] = c.boxes[i];
            EdgeEndMap ends;
            // Covers a repeated pair, its reverse, a self-loop and node 9, which never has a box.
            // In the cases with two boxes node 3 is absent as well.
            const std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs = {{1, 2}, {1, 2}, {2, 1}, {1, 1},
                                                                                {1, 3}, {3, 2}, {1, 9}};
            std::uint32_t edge = 1;
            for (const auto& [from, to] : pairs) {
                layout.edge_routes[edge] = c.engine;
                ends[edge] = {from, to};
                ++edge;
            }
            diagram::layout::route_box_to_box(layout, ends, !c.engine.empty(), direction, default_port_face_strategy(),
                                              nullptr);
            // Edges that cannot be routed keep their entry, and a lookup must not add new ones.
            EXPECT_EQ(layout.edge_routes.size(), pairs.size()) << c.name;
        }
    }
}

TEST(BoxRouting, OnBoxBorder) {
    // The tolerance is 4 units, wider than the 0.5 of on_border above. Outside the box a distance
    // of exactly 4 still counts, as at (-4, 0) and (0, 54); inside it does not, so (50, 3.9) is on
    // the border and (50, 4) is not.
    const NodeBox b = box(0, 0, 100, 50);
    const std::vector<std::pair<glm::vec2, bool>> cases = {
        {{50, 0}, true},  {{50, 3.9f}, true},  {{50, 4}, false},  {{-4, 0}, true},   {{-4.5f, 0}, false},
        {{0, 25}, true},  {{103, 25}, true},   {{0, 54}, true},   {{0, 55}, false},  {{50, 25}, false},
    };
    for (const auto& [p, expected] : cases)
        EXPECT_EQ(diagram::layout::on_box_border(p, b), expected) << p.x << "," << p.y;
}

}  // namespace
