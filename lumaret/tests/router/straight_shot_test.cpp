/*
 * Tests the direct connection between two facing ports, the assembly of polylines from points, and
 * the naming and classing of route outcomes. A request passes first through an empty scene, where
 * only the ports and their leads decide, and then with one node at a time, where the corridor
 * between the ports decides. The polyline and outcome tests need no request and stand alone.
 */
#include "lumaret/router/straight_shot.hpp"

#include <gtest/gtest.h>

#include <string>

#include "lumaret/router/records.hpp"

namespace {

using namespace lumaret::router;

// Gives the source node id 1 and the target id 2, which the corridor cases rely on, and uses one
// lead for both ends. The last value is the clearance of 10.
EdgeRequest facing_right(Point src, Point tgt, float lead) {
    return {1, 2, Side::Right, Side::Left, src, tgt, lead, lead, 10};
}

TEST(RouterStraightShot, FacingPortsWhoseLeadsMeet) {
    struct Case {
        std::string name;
        EdgeRequest request;
        bool ok;
        Point first, second;
    };
    // The two leads together must cover the distance: 3 + 3 reaches 6 but not 10. The meeting
    // point divides the distance in proportion to the leads, so bottom to top gives 10 + 4 * 4 /
    // (4 + 2) = 12.667. Each returned point keeps the cross coordinate of its own port, which is
    // why the second point of the 0.01 case has y 0.01.
    const Case cases[] = {
        {"4 apart, leads 3 and 3", facing_right({0, 0}, {4, 0}, 3), true, {2, 0}, {2, 0}},
        {"6 apart, leads that just meet", facing_right({0, 0}, {6, 0}, 3), true, {3, 0}, {3, 0}},
        {"10 apart", facing_right({0, 0}, {10, 0}, 3), false, {}, {}},
        {"0.02 out of line", facing_right({0, 0}, {4, 0.02f}, 3), false, {}, {}},
        {"0.01 out of line", facing_right({0, 0}, {4, 0.01f}, 3), true, {2, 0}, {2, 0.01f}},
        {"target behind", facing_right({0, 0}, {-4, 0}, 3), false, {}, {}},
        {"sides not facing", {1, 2, Side::Right, Side::Right, {0, 0}, {4, 0}, 3, 3, 10}, false, {}, {}},
        {"bottom to top", {1, 2, Side::Bottom, Side::Top, {5, 10}, {5, 14}, 4, 2, 10}, true, {5, 12.6666670f},
         {5, 12.6666670f}},
    };
    for (const Case& c : cases) {
        const ShotResult r = straight_shot(c.request, {});
        EXPECT_EQ(r.ok, c.ok) << c.name;
        // Points are compared only when a shot was both expected and found; a mismatch in ok has
        // already been reported above.
        if (r.ok && c.ok) {
            EXPECT_NEAR(r.first.x, c.first.x, 1e-5) << c.name;
            EXPECT_NEAR(r.first.y, c.first.y, 1e-5) << c.name;
            EXPECT_NEAR(r.second.x, c.second.x, 1e-5) << c.name;
            EXPECT_NEAR(r.second.y, c.second.y, 1e-5) << c.name;
        }
    }
}

TEST(RouterStraightShot, CorridorGrownByTheClearanceAcrossTheShot) {
    // Ports at y 50 from x 100 to 104; the corridor is y 40..60 (clearance 10).
    const EdgeRequest r = facing_right({100, 50}, {104, 50}, 3);
    struct Case {
        std::string name;
        SceneNode node;
        bool blocks;
    };
    // A node must enter the corridor by more than about 0.01 to block: a bottom edge at 40.005
    // passes, 40.02 does not. The last two boxes overlap the corridor deeply and pass only because
    // their ids, 1 and 2, are the ends of the request.
    const Case cases[] = {
        {"inside", {3, {101, 55, 103, 58}}, true},
        {"touching above within 0.01", {3, {101, 20, 103, 40.005f}}, false},
        {"reaching 0.02 into the corridor", {3, {101, 20, 103, 40.02f}}, true},
        {"beyond the ports along the shot", {3, {104.005f, 45, 120, 55}}, false},
        {"the source node", {1, {60, 30, 102, 70}}, false},
        {"the target node", {2, {102, 30, 140, 70}}, false},
    };
    for (const Case& c : cases) {
        const std::vector<SceneNode> nodes = {c.node};
        EXPECT_EQ(straight_shot(r, nodes).ok, !c.blocks) << c.name;
    }
}

TEST(RouterStraightShot, AssemblyDropsPointsOnTheLastOne) {
    const Point inner[] = {{0.0005f, 0}, {0.0005f, 10}};
    EXPECT_EQ(assemble_polyline(std::span(inner, 1), {0, 0}, {0, 10}), (std::vector<Point>{{0, 0}, {0, 10}}));
    // The first inner point lies 0.0005 from the start and is dropped. The second is kept, and
    // then the end point is dropped for lying on it, so the line finishes at x 0.0005 rather than
    // at the exact end.
    EXPECT_EQ(assemble_polyline(inner, {0, 0}, {0, 10}), (std::vector<Point>{{0, 0}, {0.0005f, 10}}));
    EXPECT_EQ(assemble_polyline({}, {0, 0}, {5, 0}), (std::vector<Point>{{0, 0}, {5, 0}}));
    // Collinear points stay: nothing else is simplified.
    const Point mid[] = {{2, 0}};
    EXPECT_EQ(assemble_polyline(mid, {0, 0}, {5, 0}), (std::vector<Point>{{0, 0}, {2, 0}, {5, 0}}));
}

TEST(RouterStraightShot, OutcomeNamesAndClasses) {
    // Code 9 lies past the last kind. It gets the name of code 0 but the class failed, so the name
    // alone does not tell whether a route exists.
    const char* names[] = {"shot",           "ladder",        "astar",    "unseated", "no_tips", "tips_coincide",
                           "astar_no_route", "search_capped", "rejected", "shot"};
    using C = RouteOutcomeClass;
    const C classes[] = {C::routed, C::routed, C::routed, C::unseated, C::failed,
                         C::failed, C::failed, C::failed, C::failed,   C::failed};
    for (std::uint8_t code = 0; code < 10; ++code) {
        const auto kind = static_cast<RouteKind>(code);
        EXPECT_EQ(route_outcome_name(kind), names[code]) << int(code);
        EXPECT_EQ(route_outcome_class(kind), classes[code]) << int(code);
        EXPECT_EQ(is_routed_outcome(kind), code <= 2) << int(code);
        // The two name functions are compared only for codes 0 to 8; for 9 just the outcome name
        // is pinned.
        if (code < 9) {
            EXPECT_EQ(route_outcome_name(kind), route_kind_name(kind));
        }
    }
}

}  // namespace
