/*
 * Checks properties of routes on small scenes: clearance from shapes, number of bends, choice of
 * pin and direction of the first segment. The tests follow one path: set up a router, place shapes
 * with pins, create connectors by pin class or free point, run processTransaction and inspect
 * displayRoute. expectValidRoute makes the general checks, and the tests add what their scene is
 * about. Expected coordinates follow from box sides, pin offsets and kBuffer, so a change to
 * addBox or the buffer means going through the case tables again.
 */
#include "scene.h"

#include <cstdint>

using namespace avoid_test;
using Avoid::ConnEnd;
using Avoid::ConnRef;
using Avoid::Point;

namespace {

class SceneRoutes : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SceneRoutes, EveryRouteIsOrthogonalAndClearOfOtherShapes) {
    const SceneCase& c = GetParam();
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    std::vector<Avoid::ShapeRef*> shapes;
    for (const BoxSpec& b : c.boxes) shapes.push_back(addBox(router, b));
    std::vector<ConnRef*> conns;
    // Link numbers index shapes, which has the same order as c.boxes; they are not range checked.
    for (auto [a, b] : c.links)
        conns.push_back(new ConnRef(&router, ConnEnd(shapes[a], 1), ConnEnd(shapes[b], 1)));
    ASSERT_TRUE(router.processTransaction());
    // All shapes of the scene are passed, not just the two ends, so a route through an unrelated
    // box fails too.
    for (std::size_t k = 0; k < conns.size(); ++k)
        expectValidRoute(conns[k], shapes, shapes[c.links[k].first], shapes[c.links[k].second]);
}

// Boxes are x, y, width, height, and links are pairs of box numbers. In wall_between the straight
// line at y = 20 meets a wall from y = -100 to 140. In touching_buffers the first two boxes are 30
// apart, so their margins of 20 overlap. scattered takes columns, rows, links and seed:
// crowded_lattice_12x9 has 108 boxes and 120 links.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneRoutes,
    ::testing::Values(
        SceneCase{"wall_between", {{0, 0, 80, 40}, {300, 0, 80, 40}, {150, -100, 40, 240}}, {{0, 1}}},
        SceneCase{"boxed_in_row",
                  {{0, 0, 60, 60}, {120, 0, 60, 60}, {240, 0, 60, 60}, {120, 120, 60, 60}},
                  {{0, 2}, {2, 0}, {3, 0}, {0, 3}}},
        SceneCase{"overlapping_shapes",
                  {{0, 0, 100, 60}, {80, 40, 100, 60}, {400, 300, 50, 50}},
                  {{0, 2}, {1, 2}, {0, 1}}},
        SceneCase{"touching_buffers",
                  {{0, 0, 60, 40}, {90, 0, 60, 40}, {45, 200, 60, 40}},
                  {{0, 1}, {1, 2}, {2, 0}}},
        // A container that is an obstacle itself, with members inside it.
        SceneCase{
            "container_with_members",
            {{0, 0, 400, 300}, {50, 50, 80, 40}, {250, 50, 80, 40}, {150, 200, 80, 40}, {600, 100, 80, 40}},
            {{1, 4}, {4, 3}, {2, 1}, {0, 4}}},
        SceneCase{"same_pair_twice", {{0, 0, 100, 50}, {0, 300, 100, 50}}, {{0, 1}, {0, 1}, {1, 0}}},
        scattered("lattice_4x3", 4, 3, 14, 7u), scattered("lattice_6x5", 6, 5, 40, 99u),
        // Long links across a crowded field, and one far round a long wall: searches that
        // run long turn greedy and must still keep clear of every shape.
        scattered("crowded_lattice_12x9", 12, 9, 120, 5u),
        SceneCase{"far_round_a_long_wall",
                  {{0, 0, 60, 40}, {2000, 0, 60, 40}, {1000, -1500, 40, 3000}, {400, -60, 60, 160},
                   {1500, -60, 60, 160}},
                  {{0, 1}, {1, 0}, {3, 4}}}),
    [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

// start and end are exact pin positions, so a case checks which sides are chosen as well as the
// number of bends.
struct TwoBoxCase {
    const char* name;
    BoxSpec a, b;
    int bends;
    Point start, end;
};

class TwoBoxRoute : public ::testing::TestWithParam<TwoBoxCase> {};

TEST_P(TwoBoxRoute, TakesTheFewestBendsFromTheBestPins) {
    const TwoBoxCase& c = GetParam();
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    auto* a = addBox(router, c.a);
    auto* b = addBox(router, c.b);
    // The connector names only the pin class, and each box has four such pins, so the router picks
    // from sixteen pairs of sides.
    auto* conn = new ConnRef(&router, ConnEnd(a, 1), ConnEnd(b, 1));
    router.processTransaction();
    const Avoid::PolyLine& route = conn->displayRoute();
    SCOPED_TRACE(describe(route));
    expectValidRoute(conn, {a, b}, a, b);
    EXPECT_EQ(bends(route), c.bends);
    EXPECT_EQ(route.ps.front(), c.start);
    EXPECT_EQ(route.ps.back(), c.end);
}

// In l_right_then_down the right pin (100, 25) and the top pin (350, 200) meet in one corner at
// (350, 25). In z_sideways a single corner at (350, 50) would not do: the second box starts at y =
// 60 and its margin at y = 40, so the line would run through that margin. Two bends between the
// facing sides avoid it.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TwoBoxRoute,
    ::testing::Values(
        TwoBoxCase{"facing_vertically", {0, 0, 100, 50}, {0, 200, 100, 50}, 0, {50, 50}, {50, 200}},
        TwoBoxCase{"facing_horizontally", {0, 0, 100, 50}, {300, -25, 40, 100}, 0, {100, 25}, {300, 25}},
        TwoBoxCase{"facing_upwards", {0, 300, 60, 60}, {-20, 0, 100, 40}, 0, {30, 300}, {30, 40}},
        TwoBoxCase{"facing_close_buffers", {0, 0, 100, 50}, {130, 0, 100, 50}, 0, {100, 25}, {130, 25}},
        TwoBoxCase{"l_right_then_down", {0, 0, 100, 50}, {300, 200, 100, 50}, 1, {100, 25}, {350, 200}},
        TwoBoxCase{"l_up_then_left", {300, 300, 100, 50}, {0, 0, 100, 50}, 1, {350, 300}, {100, 25}},
        TwoBoxCase{"z_sideways", {0, 0, 100, 100}, {300, 60, 100, 100}, 2, {100, 50}, {300, 110}},
        TwoBoxCase{"z_downwards", {0, 0, 100, 50}, {60, 200, 100, 50}, 2, {50, 50}, {110, 200}}),
    [](const ::testing::TestParamInfo<TwoBoxCase>& info) { return std::string(info.param.name); });

// y grows downwards, hence up is {0, -1}. firstStep holds signs, not a length.
struct PointDirCase {
    const char* name;
    Avoid::ConnDirFlags dirs;
    Point firstStep;  // direction of the first segment
};

class PointEndDirections : public ::testing::TestWithParam<PointDirCase> {};

// The target lies to the lower right, so the cases up and left make the route set off away from it
// and turn back later.
TEST_P(PointEndDirections, FirstSegmentLeavesTheWayAllowed) {
    const PointDirCase& c = GetParam();
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    auto* target = addBox(router, {300, 300, 80, 40});
    auto* conn = new ConnRef(&router, ConnEnd(Point(0, 0), c.dirs), ConnEnd(target, 1));
    router.processTransaction();
    const Avoid::PolyLine& route = conn->displayRoute();
    SCOPED_TRACE(describe(route));
    expectValidRoute(conn, {target}, nullptr, target);
    // Needed although expectValidRoute asserts the same: a failed assertion there leaves only that
    // function, and ps[1] is read below.
    ASSERT_GE(route.size(), 2u);
    EXPECT_EQ(route.ps[0], Point(0, 0));
    const double dx = route.ps[1].x - route.ps[0].x, dy = route.ps[1].y - route.ps[0].y;
    // Yields the sign as 1, 0 or -1: a first segment from (0, 0) to (0, -35) gives 0 here and -1
    // for y.
    EXPECT_EQ((dx > 0) - (dx < 0), c.firstStep.x);
    EXPECT_EQ((dy > 0) - (dy < 0), c.firstStep.y);
}

INSTANTIATE_TEST_SUITE_P(Directions, PointEndDirections,
                         ::testing::Values(PointDirCase{"up", Avoid::ConnDirUp, {0, -1}},
                                           PointDirCase{"left", Avoid::ConnDirLeft, {-1, 0}},
                                           PointDirCase{"right", Avoid::ConnDirRight, {1, 0}},
                                           PointDirCase{"down", Avoid::ConnDirDown, {0, 1}}),
                         [](const ::testing::TestParamInfo<PointDirCase>& info) {
                             return std::string(info.param.name);
                         });

// Two pins of one class on opposite sides, as a port gets them: the route uses the side
// that faces the other end.
struct PortCase {
    const char* name;
    unsigned axis;  // 1: left and right sides; otherwise top and bottom
    BoxSpec other;
    Point start;
};

class PortPins : public ::testing::TestWithParam<PortCase> {};

TEST_P(PortPins, RouteLeavesFromTheSideFacingTheOtherEnd) {
    const PortCase& c = GetParam();
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    // Has to follow applyLayoutSettings, which turns it on. With it on, the start could be shifted
    // along the side and miss the exact point in c.start.
    router.setRoutingOption(Avoid::nudgeOrthogonalSegmentsConnectedToShapes, false);
    auto* shape = addBox(router, {0, 0, 100, 60});
    // A distance, not a fraction, because the pins below pass false for the proportional flag.
    const double offset = c.axis == 1 ? 15 : 30;
    Avoid::ShapeConnectionPin* pins[2];
    if (c.axis == 1) {
        // The MIN and MAX constants place a pin on the low and the high side of the box: with
        // offset 15 these two lie at (0, 15) and (100, 15).
        pins[0] = new Avoid::ShapeConnectionPin(shape, 2, Avoid::ATTACH_POS_MIN_OFFSET, offset, false, 0,
                                                Avoid::ConnDirLeft);
        pins[1] = new Avoid::ShapeConnectionPin(shape, 2, Avoid::ATTACH_POS_MAX_OFFSET, offset, false, 0,
                                                Avoid::ConnDirRight);
    } else {
        // The same with the coordinates swapped: (30, 0) and (30, 60).
        pins[0] = new Avoid::ShapeConnectionPin(shape, 2, offset, Avoid::ATTACH_POS_MIN_OFFSET, false, 0,
                                                Avoid::ConnDirUp);
        pins[1] = new Avoid::ShapeConnectionPin(shape, 2, offset, Avoid::ATTACH_POS_MAX_OFFSET, false, 0,
                                                Avoid::ConnDirDown);
    }
    for (auto* p : pins) p->setExclusive(false);
    auto* other = addBox(router, c.other);
    // addBox has also given the shape class 1 pins; asking for class 2 leaves only the two made
    // here.
    auto* conn = new ConnRef(&router, ConnEnd(shape, 2), ConnEnd(other, 1));
    router.processTransaction();
    SCOPED_TRACE(describe(conn->displayRoute()));
    expectValidRoute(conn, {shape, other}, shape, other);
    EXPECT_EQ(conn->displayRoute().ps.front(), c.start);
}

// The other box is offset in both directions, so no case is a plain straight line. For bottom it
// lies to the lower left, and of (30, 0) and (30, 60) the second faces it.
INSTANTIATE_TEST_SUITE_P(Ports, PortPins,
                         ::testing::Values(PortCase{"bottom", 0, {-200, 300, 60, 40}, {30, 60}},
                                           PortCase{"top", 0, {200, -300, 60, 40}, {30, 0}},
                                           PortCase{"left", 1, {-300, 200, 60, 40}, {0, 15}},
                                           PortCase{"right", 1, {300, -200, 60, 40}, {100, 15}}),
                         [](const ::testing::TestParamInfo<PortCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(PinChoice, ExclusivePinsGoToDifferentConnectors) {
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    auto* hub = new Avoid::ShapeRef(&router, rectOf({0, 0, 100, 60}));
    // No setExclusive(false) follows, so each pin serves one connector. They lie at (25, 60) and
    // (75, 60), hence the check for different x values.
    new Avoid::ShapeConnectionPin(hub, 3, 0.25, 1, true, 0, Avoid::ConnDirDown);
    new Avoid::ShapeConnectionPin(hub, 3, 0.75, 1, true, 0, Avoid::ConnDirDown);
    auto* below = addBox(router, {0, 300, 100, 60});
    auto* c1 = new ConnRef(&router, ConnEnd(hub, 3), ConnEnd(below, 1));
    auto* c2 = new ConnRef(&router, ConnEnd(hub, 3), ConnEnd(below, 1));
    router.processTransaction();
    EXPECT_NE(c1->displayRoute().ps.front().x, c2->displayRoute().ps.front().x);
    for (auto* c : {c1, c2}) expectValidRoute(c, {hub, below}, hub, below);
}

// expectValidRoute does not fit here, as it demands at least two points.
TEST(PinChoice, CoincidentFreeEndsGiveASinglePoint) {
    Avoid::Router router(Avoid::OrthogonalRouting);
    auto* conn = new ConnRef(&router, ConnEnd(Point(5, 5)), ConnEnd(Point(5, 5)));
    router.processTransaction();
    EXPECT_EQ(conn->displayRoute().size(), 1u);
}

TEST(PinChoice, LoopBetweenExitPointsStaysOutsideTheBox) {
    // A loop on one shape is routed between two points just outside its grown box.
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    auto* node = addBox(router, {0, 0, 100, 60});
    // Grown by 20, the box reaches x = 120 and y = 80, so each end lies 0.01 outside it.
    auto* conn = new ConnRef(&router, ConnEnd(Point(120.01, 15), Avoid::ConnDirRight),
                             ConnEnd(Point(50, 80.01), Avoid::ConnDirDown));
    router.processTransaction();
    SCOPED_TRACE(describe(conn->displayRoute()));
    expectValidRoute(conn, {node}, nullptr, nullptr);
    // Out to the right, down, back left and up into the lower exit.
    const Avoid::PolyLine& route = conn->displayRoute();
    // Three bends mean five points, and the indices below depend on that. A single corner at
    // (120.01, 80.01) would be shorter, but the route would then leave downwards instead of to the
    // right.
    ASSERT_EQ(bends(route), 3);
    EXPECT_GT(route.ps[1].x, 120.01);
    EXPECT_GT(route.ps[3].y, 80.01);
    EXPECT_EQ(route.ps.back(), Point(50, 80.01));
}

}  // namespace

namespace {

TEST(PinChoice, ConnectorFromAShapeToItselfRunsBetweenTwoOfItsPins) {
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    auto* node = addBox(router, {0, 0, 100, 50});
    auto* conn = new ConnRef(&router, ConnEnd(node, 1), ConnEnd(node, 1));
    router.processTransaction();
    SCOPED_TRACE(describe(conn->displayRoute()));
    // node is both source and target, so both ends must lie on its sides; the next check rules out
    // a return to the same pin.
    expectValidRoute(conn, {node}, node, node);
    EXPECT_NE(conn->displayRoute().ps.front(), conn->displayRoute().ps.back());
}

}  // namespace

namespace {

TEST(PinChoice, WalledInShapeIsRoutedAroundTheShapesThemselves) {
    // A shape in the middle of a tight block: the grown neighbours close every side.
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    std::vector<Avoid::ShapeRef*> shapes;
    for (int row = 0; row < 3; ++row) {
        // Boxes of 40 at steps of 50 leave gaps of 10, less than one margin of 20, so no way out
        // of the middle keeps clear of the grown boxes.
        for (int col = 0; col < 3; ++col) shapes.push_back(addBox(router, {col * 50.0, row * 50.0, 40, 40}));
    }
    auto* outside = addBox(router, {400, 400, 60, 40});
    // Added after the block, so index 4 stays the middle box at (50, 50).
    shapes.push_back(outside);
    auto* conn = new ConnRef(&router, ConnEnd(shapes[4], 1), ConnEnd(outside, 1));
    router.processTransaction();
    SCOPED_TRACE(describe(conn->displayRoute()));
    // Buffer 0 tests against the boxes themselves, since the way out has to run through the
    // margins.
    expectValidRoute(conn, shapes, shapes[4], outside, 0);
}

}  // namespace

namespace {

TEST(PinChoice, StraightLineDoesNotCutThroughASmallShapeNextToAPin) {
    // The small shape's margin holds the pin, but the shape itself is in the way.
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    auto* a = addBox(router, {0, 0, 100, 50});
    auto* b = addBox(router, {300, 0, 100, 50});
    // Grown by 20 it covers x 90 to 135 and y 0 to 50, which takes in the right pin of a at (100,
    // 25). The straight line from there to (300, 25) would cut through its middle.
    auto* small = addBox(router, {110, 20, 5, 10});
    auto* conn = new ConnRef(&router, ConnEnd(a, 1), ConnEnd(b, 1));
    router.processTransaction();
    SCOPED_TRACE(describe(conn->displayRoute()));
    // With the usual buffer the first segment would be excused, as the grown small box holds its
    // start. With 0 the box begins at x = 110, no longer holds the pin, and the segment is
    // checked.
    expectValidRoute(conn, {a, b, small}, a, b, 0);
    EXPECT_GT(bends(conn->displayRoute()), 0);
}

}  // namespace
