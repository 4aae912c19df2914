/*
 * Edits a routed scene and checks what the next processTransaction does to routes, timesRouted
 * counts and errors. MovedShape builds and routes the scene, so tests based on it start with a
 * count of one for each connector. A shape's polygon changes at the moveShape call but routes
 * change in the transaction, so old boxes and routes are copied before those calls. Tests without
 * the fixture cover settings, geometry, random moves and the scene size limit.
 */
#include "scene.h"

#include <functional>

using namespace avoid_test;
using Avoid::ConnEnd;
using Avoid::ConnRef;
using Avoid::Point;

namespace {

// Compares each segment's bounding box with b, edges included, so touching counts as meeting. For
// horizontal and vertical segments that box is the segment itself, which makes the test exact on
// orthogonal routes. A route of fewer than two points meets nothing.
bool routeMeets(const Avoid::PolyLine& route, const Avoid::Box& b) {
    for (std::size_t k = 0; k + 1 < route.size(); ++k) {
        const Point& p = route.ps[k];
        const Point& q = route.ps[k + 1];
        if (std::min(p.x, q.x) <= b.max.x && std::max(p.x, q.x) >= b.min.x && std::min(p.y, q.y) <= b.max.y &&
            std::max(p.y, q.y) >= b.min.y)
            return true;
    }
    return false;
}

// Two groups of shapes far apart; links inside each group and one long link below the
// left group that the moved shape lands on.
class MovedShape : public ::testing::Test {
protected:
    void SetUp() override {
        applyLayoutSettings(router);
        // Each spec is x, y, width, height: {300, 0, 80, 50} covers x 300 to 380 and y 0 to 50.
        // Links and test cases refer to shapes by their index here, so the order matters.
        const std::vector<BoxSpec> boxes = {{0, 0, 80, 50},      {300, 0, 80, 50},    {0, 250, 80, 50},
                                            {300, 250, 80, 50},  {2000, 0, 80, 50},   {2300, 0, 80, 50},
                                            {2000, 250, 80, 50}, {-400, 500, 60, 40}, {800, 500, 60, 40}};
        for (const BoxSpec& b : boxes) shapes.push_back(addBox(router, b));
        const std::vector<std::pair<int, int>> pairs = {{0, 1}, {0, 2}, {1, 3}, {2, 3},
                                                        {4, 5}, {4, 6}, {5, 6}, {7, 8}};
        for (auto [a, b] : pairs) {
            links.push_back({a, b});
            conns.push_back(new ConnRef(&router, ConnEnd(shapes[a], 1), ConnEnd(shapes[b], 1)));
        }
        // This first transaction brings timesRouted to 1, the base the tests count from. If it
        // fails, the test body does not run.
        ASSERT_TRUE(router.processTransaction());
    }

    Avoid::Router router{Avoid::OrthogonalRouting};
    std::vector<Avoid::ShapeRef*> shapes;
    std::vector<ConnRef*> conns;
    // links[k] holds the shape indices joined by conns[k], so the two lists must stay aligned.
    std::vector<std::pair<int, int>> links;
};

struct MoveCase {
    const char* name;
    int shape;
    double dx, dy;
    int metOnly;  // connectors not attached to the shape whose route meets its old or new box
};

class MovedShapeCases : public MovedShape, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovedShapeCases, AffectedConnectorsAreRoutedAgainAndTheOthersKeepTheirRoutes) {
    const MoveCase& c = GetParam();
    Avoid::ShapeRef* moved = shapes[static_cast<std::size_t>(c.shape)];
    const Avoid::Box oldBox = moved->polygon().offsetBoundingBox(kBuffer);
    std::vector<Avoid::PolyLine> before;
    for (auto* conn : conns) before.push_back(conn->displayRoute());

    router.moveShape(moved, c.dx, c.dy);
    int metOnly = 0;
    const Avoid::Box newBox = moved->polygon().offsetBoundingBox(kBuffer);
    ASSERT_TRUE(router.processTransaction());

    for (std::size_t k = 0; k < conns.size(); ++k) {
        SCOPED_TRACE("link " + std::to_string(k));
        const bool attached = links[k].first == c.shape || links[k].second == c.shape;
        // Both boxes are tested against the old route: the new box may block it, and a vacated old
        // box may open a better way.
        const bool met = routeMeets(before[k], oldBox) || routeMeets(before[k], newBox);
        metOnly += met && !attached;
        if (attached || met) {
            EXPECT_EQ(conns[k]->timesRouted(), 2u);
        } else {
            EXPECT_EQ(conns[k]->timesRouted(), 1u);
            EXPECT_EQ(conns[k]->displayRoute().ps, before[k].ps);
        }
        expectValidRoute(conns[k], shapes, shapes[links[k].first], shapes[links[k].second]);
    }
    // Guards the case itself: if a change to the scene left no unattached route in the way, the
    // loop above would still pass.
    EXPECT_EQ(metOnly, c.metOnly);
}

// In onto_the_long_link shape 2 goes from (0, 250) to (200, 500) and lands between shapes 7 and 8,
// which also start at y 500. Link 7 joins those two and is not attached to shape 2, so it is the
// one counted. In far_group_onto_a_link shape 5 lands at (2040, 120), between shapes 4 and 6, and
// meets link 5.
INSTANTIATE_TEST_SUITE_P(Moves, MovedShapeCases,
                         ::testing::Values(MoveCase{"small_shift", 3, 40, 30, 0},
                                           MoveCase{"onto_the_long_link", 2, 200, 250, 1},
                                           MoveCase{"far_group_onto_a_link", 5, -260, 120, 1},
                                           MoveCase{"long_link_end", 8, -300, 0, 0}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) {
                             return std::string(info.param.name);
                         });

// Passing a polygon replaces the outline instead of shifting it. The far corner is 10 + 30 = 40
// and 20 + 40 = 60; an offset of 5 then pushes each side outwards, to (5, 15) and (45, 65).
TEST_F(MovedShape, MovingToAPolygonUpdatesTheShapeBox) {
    router.moveShape(shapes[0], rectOf({10, 20, 30, 40}));
    const Avoid::Box b = shapes[0]->polygon().offsetBoundingBox(0);
    EXPECT_EQ(b.min, Point(10, 20));
    EXPECT_EQ(b.max, Point(40, 60));
    const Avoid::Box grown = shapes[0]->polygon().offsetBoundingBox(5);
    EXPECT_EQ(grown.min, Point(5, 15));
    EXPECT_EQ(grown.max, Point(45, 65));
    ASSERT_TRUE(router.processTransaction());
    expectValidRoute(conns[0], shapes, shapes[0], shapes[1]);
}

TEST_F(MovedShape, NothingChangedMeansNothingToDo) {
    EXPECT_FALSE(router.processTransaction());
    for (auto* conn : conns) EXPECT_EQ(conn->timesRouted(), 1u);
}

TEST_F(MovedShape, NewEndpointIsRoutedOnItsOwn) {
    // The point lies in the gap between the first four shapes. conns[4] belongs to the far group,
    // so its count shows that the edit stays local.
    conns[0]->setDestEndpoint(ConnEnd(Point(150, 150), Avoid::ConnDirAll));
    ASSERT_TRUE(router.processTransaction());
    EXPECT_EQ(conns[0]->displayRoute().ps.back(), Point(150, 150));
    EXPECT_EQ(conns[0]->timesRouted(), 2u);
    EXPECT_EQ(conns[4]->timesRouted(), 1u);
}

// Connectors go first because a transaction throws while a connector still refers to a deleted
// shape. The counts drop at the delete calls, and the transaction still returns true because
// deletions are changes too.
TEST_F(MovedShape, TeardownConnectorsThenShapes) {
    for (auto* conn : conns) router.deleteConnector(conn);
    for (auto* shape : shapes) router.deleteShape(shape);
    EXPECT_EQ(router.connectorCount(), 0u);
    EXPECT_EQ(router.shapeCount(), 0u);
    EXPECT_TRUE(router.processTransaction());
}

TEST_F(MovedShape, DeletingAShapeFreesTheWayForTheOthers) {
    router.deleteConnector(conns[7]);
    router.deleteShape(shapes[7]);
    conns.erase(conns.begin() + 7);
    ASSERT_TRUE(router.processTransaction());
    // The deleted shape must leave the list before the checks read it. Shape 8 slides to index 7,
    // but the links still checked, 0 to 6, use only shapes 0 to 6. Connector 7 was the last one,
    // so conns and links stay aligned.
    shapes.erase(shapes.begin() + 7);
    for (std::size_t k = 0; k < conns.size(); ++k)
        expectValidRoute(conns[k], shapes, shapes[links[k].first], shapes[links[k].second]);
}

// Bad input: a clear error, and the routes of the last good transaction stay.
struct BadInputCase {
    const char* name;
    std::function<void(Avoid::Router&, std::vector<Avoid::ShapeRef*>&, std::vector<ConnRef*>&)> spoil;
    const char* message;
};

class BadInput : public MovedShape, public ::testing::WithParamInterface<BadInputCase> {};

TEST_P(BadInput, TransactionThrowsAndKeepsTheLastRoutes) {
    const BadInputCase& c = GetParam();
    // Connector 4 joins shapes 4 and 5, which none of the cases edits, so its route has no reason
    // to change.
    const Avoid::PolyLine before = conns[4]->displayRoute();
    // Called outside the try block: the edit itself must be accepted, and the error has to come
    // from processTransaction.
    c.spoil(router, shapes, conns);
    try {
        router.processTransaction();
        FAIL() << "no error";
    } catch (const Avoid::Error& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
    EXPECT_EQ(conns[4]->displayRoute().ps, before.ps);
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Inputs, BadInput,
    ::testing::Values(
        BadInputCase{"deleted_shape", [](Avoid::Router& r, auto& shapes, auto&) { r.deleteShape(shapes[1]); },
                     "which was deleted"},
        BadInputCase{"nan_move",
                     [](Avoid::Router& r, auto& shapes, auto&) { r.moveShape(shapes[0], kNaN, 0); },
                     "non-finite"},
        BadInputCase{"infinite_new_shape",
                     [](Avoid::Router& r, auto&, auto&) {
                         new Avoid::ShapeRef(&r, Avoid::Rectangle(Point(0, 0), Point(INFINITY, 5)));
                     },
                     "non-finite"},
        BadInputCase{"nan_point_end",
                     [](Avoid::Router& r, auto&, auto& conns) {
                         conns[0]->setSourceEndpoint(ConnEnd(Point(kNaN, 1)));
                         (void)r;
                     },
                     "not finite"},
        BadInputCase{"missing_pin_class",
                     [](Avoid::Router& r, auto& shapes, auto&) {
                         new ConnRef(&r, ConnEnd(shapes[0], 9), ConnEnd(shapes[1], 1));
                     },
                     "pin class 9"},
        BadInputCase{"shape_of_another_router",
                     [](Avoid::Router& r, auto& shapes, auto&) {
                         // The new connector refers to stranger after this lambda returns, so the
                         // router that holds it is static and outlives the transaction under test.
                         static Avoid::Router other(Avoid::OrthogonalRouting);
                         auto* stranger = addBox(other, {0, 0, 10, 10});
                         new ConnRef(&r, ConnEnd(shapes[0], 1), ConnEnd(stranger, 1));
                     },
                     "another router"},
        BadInputCase{
            "unset_end",
            [](Avoid::Router& r, auto& shapes, auto&) { new ConnRef(&r, ConnEnd(), ConnEnd(shapes[1], 1)); },
            "not set"}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) { return std::string(info.param.name); });

// A failed transaction leaves the router usable. Shape 1 is an end of links 0 and 2, so both
// connectors must go before the next transaction can succeed. As a TEST_F this runs without a
// parameter and must not call GetParam.
TEST_F(BadInput, RecoversOnceTheBadConnectorIsGone) {
    router.deleteShape(shapes[1]);
    EXPECT_THROW(router.processTransaction(), Avoid::Error);
    router.deleteConnector(conns[0]);
    router.deleteConnector(conns[2]);
    EXPECT_TRUE(router.processTransaction());
}

TEST(RouterSettings, RejectsBadCalls) {
    EXPECT_THROW(Avoid::Router(0), Avoid::Error);
    Avoid::Router router(Avoid::OrthogonalRouting);
    EXPECT_THROW(router.setRoutingParameter(Avoid::segmentPenalty, -1), Avoid::Error);
    // NaN fails every ordering comparison, so a check for negative values alone would let it
    // through.
    EXPECT_THROW(router.setRoutingParameter(Avoid::crossingPenalty, kNaN), Avoid::Error);
    EXPECT_THROW(router.setRoutingParameter(static_cast<Avoid::RoutingParameter>(12), 1), Avoid::Error);
    EXPECT_THROW(router.setRoutingOption(static_cast<Avoid::RoutingOption>(1), true), Avoid::Error);
    router.setRoutingParameter(Avoid::fixedSharedPathPenalty, 150);
    EXPECT_EQ(router.routingParameter(Avoid::fixedSharedPathPenalty), 150);
    router.setRoutingOption(Avoid::nudgeOrthogonalTouchingColinearSegments, true);
    EXPECT_TRUE(router.routingOption(Avoid::nudgeOrthogonalTouchingColinearSegments));

    auto* a = new Avoid::ShapeRef(&router, rectOf({0, 0, 10, 10}), 7);
    EXPECT_EQ(a->id(), 7u);
    EXPECT_THROW(new Avoid::ShapeRef(&router, rectOf({0, 0, 10, 10}), 7), Avoid::Error);
    auto* b = new Avoid::ShapeRef(&router, rectOf({0, 0, 10, 10}));
    EXPECT_NE(b->id(), a->id());
    EXPECT_NE(b->id(), 0u);

    Avoid::Router other(Avoid::OrthogonalRouting);
    auto* foreign = new Avoid::ShapeRef(&other, rectOf({0, 0, 10, 10}));
    // Calls on a shape of another router fail at once, whereas a connector end on such a shape is
    // rejected only in the transaction, as BadInput shows.
    EXPECT_THROW(router.moveShape(foreign, 1, 1), Avoid::Error);
    EXPECT_THROW(router.deleteShape(foreign), Avoid::Error);
    EXPECT_THROW(router.deleteShape(nullptr), Avoid::Error);
    EXPECT_THROW(Avoid::ConnEnd(nullptr, 1), Avoid::Error);
}

TEST(Geometry, RectangleAndPolygonBasics) {
    const Avoid::Rectangle r(Point(10, 40), Point(0, 0));
    const Avoid::Box b = r.offsetBoundingBox(0);
    EXPECT_EQ(b.min, Point(0, 0));
    EXPECT_EQ(b.max, Point(10, 40));
    // This form takes centre, width and height: 5 - 10 / 2 = 0 and 5 - 4 / 2 = 3 give the minimum
    // corner.
    const Avoid::Rectangle c(Point(5, 5), 10, 4);
    EXPECT_EQ(c.offsetBoundingBox(0).min, Point(0, 3));
    EXPECT_THROW(c.at(4), Avoid::Error);
    EXPECT_THROW(Avoid::Polygon().offsetBoundingBox(0), Avoid::Error);
    // A zero-width box is kept, degenerate.
    const Avoid::Rectangle flat(Point(3, 0), Point(3, 10));
    EXPECT_EQ(flat.offsetBoundingBox(0).width(), 0);
}

}  // namespace

namespace {

// Shapes moved one after another, each followed by a transaction: every route stays valid.
class RandomMoves : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomMoves, EveryRouteStaysValid) {
    std::uint32_t seed = GetParam();
    const SceneCase scene = scattered("moves", 5, 4, 24, seed);
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    // Even seeds (10 and 28) switch this option on and odd ones switch it off, so the seed list
    // covers both settings.
    router.setRoutingOption(Avoid::nudgeOrthogonalSegmentsConnectedToShapes, seed % 2 == 0);
    std::vector<Avoid::ShapeRef*> shapes;
    for (const BoxSpec& b : scene.boxes) shapes.push_back(addBox(router, b));
    std::vector<ConnRef*> conns;
    for (auto [a, b] : scene.links)
        conns.push_back(new ConnRef(&router, ConnEnd(shapes[a], 1), ConnEnd(shapes[b], 1)));
    router.processTransaction();
    for (int move = 0; move < 6; ++move) {
        seed = seed * 1664525u + 1013904223u;
        const std::size_t which = (seed >> 8) % shapes.size();
        // The remainder, 0 to 60, becomes a double before 30 is subtracted, since unsigned
        // arithmetic would wrap below zero. Offsets run from -30 to 30: a seed of 1018897798 gives
        // 57 - 30 = 27 and 56 - 30 = 26.
        const double dx = static_cast<double>((seed >> 12) % 61) - 30,
                     dy = static_cast<double>((seed >> 20) % 61) - 30;
        router.moveShape(shapes[which], dx, dy);
        ASSERT_TRUE(router.processTransaction());
        SCOPED_TRACE("move " + std::to_string(move));
        for (std::size_t k = 0; k < conns.size(); ++k)
            expectValidRoute(conns[k], shapes, shapes[scene.links[k].first], shapes[scene.links[k].second]);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomMoves, ::testing::Values(3u, 10u, 28u, 43u, 49u, 77u));

}  // namespace

namespace {

TEST(RouterLimits, HugeSceneIsRefusedWithAClearError) {
    Avoid::Router router(Avoid::OrthogonalRouting);
    // Squares of 5 x 5 placed every 10 units along the diagonal share no edge coordinate, so 2100
    // of them give 4200 distinct x and 4200 distinct y values. There are no connectors: the shapes
    // alone exceed the limit, and the error comes at processTransaction, not while they are added.
    for (int k = 0; k < 2100; ++k) {
        new Avoid::ShapeRef(&router, rectOf({k * 10.0, k * 10.0, 5, 5}));
    }
    try {
        router.processTransaction();
        FAIL() << "no error";
    } catch (const Avoid::Error& e) {
        EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
    }
}

}  // namespace
