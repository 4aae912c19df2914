/*
 * Checks how connectors that share a line are moved apart after orthogonal routing. The tests set
 * up a router with the shared layout settings, add shapes and connectors, run processTransaction
 * and only then read displayRoute. closestParallel turns a set of routes into the one number that
 * spacing checks compare with kNudge, and sidePinBox puts the pin on one side so that several
 * connectors are drawn onto the same path. Settings that a test changes have to come after
 * applyLayoutSettings, which would otherwise overwrite them.
 */
#include "scene.h"

#include <limits>

using namespace avoid_test;
using Avoid::ConnEnd;
using Avoid::ConnRef;
using Avoid::Point;

namespace {

// Smallest distance between parallel segments of different connectors that overlap along
// their length by more than a hair.
double closestParallel(const std::vector<ConnRef*>& conns) {
    // Stays infinite when no two segments overlap or there are fewer than two connectors; a lower
    // bound check on the result then holds.
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t a = 0; a < conns.size(); ++a) {
        for (std::size_t b = a + 1; b < conns.size(); ++b) {
            const auto& pa = conns[a]->displayRoute().ps;
            const auto& pb = conns[b]->displayRoute().ps;
            for (std::size_t i = 0; i + 1 < pa.size(); ++i) {
                for (std::size_t j = 0; j + 1 < pb.size(); ++j) {
                    // A segment counts as vertical when both x values are exactly equal and as
                    // horizontal otherwise, so the routes have to be orthogonal for the result to
                    // mean anything.
                    const bool va = pa[i].x == pa[i + 1].x, vb = pb[j].x == pb[j + 1].x;
                    if (va != vb) continue;
                    const double a0 = va ? std::min(pa[i].y, pa[i + 1].y) : std::min(pa[i].x, pa[i + 1].x);
                    const double a1 = va ? std::max(pa[i].y, pa[i + 1].y) : std::max(pa[i].x, pa[i + 1].x);
                    const double b0 = va ? std::min(pb[j].y, pb[j + 1].y) : std::min(pb[j].x, pb[j + 1].x);
                    const double b1 = va ? std::max(pb[j].y, pb[j + 1].y) : std::max(pb[j].x, pb[j + 1].x);
                    // Stretches 0..40 and 40..90 share min(40, 90) - max(0, 40) = 0 and are
                    // skipped: segments that only meet end to end have no sideways gap to measure.
                    if (std::min(a1, b1) - std::max(a0, b0) <= 1e-6) continue;
                    best = std::min(best, std::abs(va ? pa[i].x - pb[j].x : pa[i].y - pb[j].y));
                }
            }
        }
    }
    return best;
}

// A shape whose only pins are on one side.
Avoid::ShapeRef* sidePinBox(Avoid::Router& r, const BoxSpec& b, double x, double y, Avoid::ConnDirFlags dir) {
    auto* shape = new Avoid::ShapeRef(&r, rectOf(b));
    // The true flag makes x and y fractions of the box: 1 and 0.5 on {0, 0, 60, 80} put the pin at
    // (60, 40).
    auto* pin = new Avoid::ShapeConnectionPin(shape, 5, x, y, true, 0, dir);
    // An exclusive pin would serve a single connector, and the tests need several on the same one.
    pin->setExclusive(false);
    return shape;
}

struct ChannelCase {
    const char* name;
    bool nudgeAtShapes;
    // Divides a sum in the test, so it has to be above zero.
    int connectors;
};

class SharedChannel : public ::testing::TestWithParam<ChannelCase> {};

// Connectors that all take the same Z between two shapes get their middle segments
// spread; the end segments follow only when nudging at shapes is on.
TEST_P(SharedChannel, ParallelSegmentsEndAtLeastTheIdealDistanceApart) {
    const ChannelCase& c = GetParam();
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    router.setRoutingOption(Avoid::nudgeOrthogonalSegmentsConnectedToShapes, c.nudgeAtShapes);
    auto* a = sidePinBox(router, {0, 0, 60, 80}, 1, 0.5, Avoid::ConnDirRight);
    auto* b = sidePinBox(router, {400, 300, 60, 80}, 0, 0.5, Avoid::ConnDirLeft);
    std::vector<ConnRef*> conns;
    for (int k = 0; k < c.connectors; ++k)
        conns.push_back(new ConnRef(&router, ConnEnd(a, 5), ConnEnd(b, 5)));
    router.processTransaction();
    for (auto* conn : conns) {
        expectValidRoute(conn, {a, b}, a, b);
        SCOPED_TRACE(describe(conn->displayRoute()));
        // Two bends mean four points: right, down, right. The later read of ps[1] relies on this,
        // and a failure here ends the test before it.
        ASSERT_EQ(bends(conn->displayRoute()), 2);
        if (!c.nudgeAtShapes) {
            EXPECT_EQ(conn->displayRoute().ps.front(), Point(60, 40));
            EXPECT_EQ(conn->displayRoute().ps.back(), Point(400, 340));
        }
    }
    // closestParallel suits only the spread case. With fixed ends the first segments lie on top of
    // each other at y = 40, and it would return 0.
    if (c.nudgeAtShapes) {
        EXPECT_GE(closestParallel(conns), kNudge - 1e-6);
        // The end segments are spread around the pin, not pushed to one side.
        double sum = 0;
        // The pin is at y = 40, so ends at 32 and 48 pass with a mean of 40, while 40 and 56 would
        // give 48.
        for (auto* conn : conns) sum += conn->displayRoute().ps.front().y;
        EXPECT_NEAR(sum / c.connectors, 40, 1e-6);
    } else {
        // Only the middle segments could move.
        std::vector<double> xs;
        // ps[1].x is the place of the vertical middle segment. Once sorted, comparing neighbours
        // covers every pair.
        for (auto* conn : conns) xs.push_back(conn->displayRoute().ps[1].x);
        std::sort(xs.begin(), xs.end());
        for (std::size_t k = 1; k < xs.size(); ++k) EXPECT_GE(xs[k] - xs[k - 1], kNudge - 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Channels, SharedChannel,
    ::testing::Values(ChannelCase{"two_fixed_ends", false, 2}, ChannelCase{"three_fixed_ends", false, 3},
                      ChannelCase{"two_spread_ends", true, 2}, ChannelCase{"three_spread_ends", true, 3}),
    [](const ::testing::TestParamInfo<ChannelCase>& info) { return std::string(info.param.name); });

// The facing pins sit at (50, 50) and (50, 300), so without spreading all three routes would be
// one line at x = 50.
TEST(Nudging, ConnectorsBetweenOnePairOfShapesSpreadAroundThePins) {
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    auto* a = addBox(router, {0, 0, 100, 50});
    auto* b = addBox(router, {0, 300, 100, 50});
    std::vector<ConnRef*> conns;
    for (int k = 0; k < 3; ++k) conns.push_back(new ConnRef(&router, ConnEnd(a, 1), ConnEnd(b, 1)));
    router.processTransaction();
    for (auto* conn : conns) expectValidRoute(conn, {a, b}, a, b);
    EXPECT_GE(closestParallel(conns), kNudge - 1e-6);
}

TEST(Nudging, NarrowGapSharesTheRoomThatThereIs) {
    // Two walls leave a gap of 30 between their grown boxes; three connectors pass it.
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    // Grown by 20, the walls span x 180 to 260 and leave y 20 to 50 free. Three lines at the ideal
    // 16 need 32, more than the 30 there is, so the expected spacing drops to 30 / 2 = 15.
    std::vector<Avoid::ShapeRef*> walls = {addBox(router, {200, -300, 40, 300}),
                                           addBox(router, {200, 70, 40, 300})};
    std::vector<ConnRef*> conns;
    for (double y : {-10.0, 35.0, 80.0}) {
        conns.push_back(new ConnRef(&router, ConnEnd(Point(0, y), Avoid::ConnDirRight),
                                    ConnEnd(Point(500, y), Avoid::ConnDirLeft)));
    }
    router.processTransaction();
    std::vector<double> inGap;
    for (auto* conn : conns) {
        expectValidRoute(conn, walls, nullptr, nullptr);
        const auto& ps = conn->displayRoute().ps;
        for (std::size_t k = 0; k + 1 < ps.size(); ++k) {
            // Takes horizontal segments that pass the full grown width of the walls. A route
            // around the outside could be counted too; the limits of 20 and 50 below then catch
            // it.
            if (ps[k].y == ps[k + 1].y && std::min(ps[k].x, ps[k + 1].x) <= 180 &&
                std::max(ps[k].x, ps[k + 1].x) >= 260)
                inGap.push_back(ps[k].y);
        }
    }
    ASSERT_EQ(inGap.size(), 3u);
    std::sort(inGap.begin(), inGap.end());
    EXPECT_GE(inGap.front(), 20 - 1e-9);
    EXPECT_LE(inGap.back(), 50 + 1e-9);
    EXPECT_GE(inGap[1] - inGap[0], 15 - 1e-6);
    EXPECT_GE(inGap[2] - inGap[1], 15 - 1e-6);
}

TEST(Nudging, ZeroDistanceLeavesRoutesOnTheirLines) {
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    router.setRoutingParameter(Avoid::idealNudgingDistance, 0);
    auto* a = addBox(router, {0, 0, 100, 50});
    auto* b = addBox(router, {0, 300, 100, 50});
    auto* c1 = new ConnRef(&router, ConnEnd(a, 1), ConnEnd(b, 1));
    auto* c2 = new ConnRef(&router, ConnEnd(a, 1), ConnEnd(b, 1));
    router.processTransaction();
    EXPECT_EQ(c1->displayRoute().ps, c2->displayRoute().ps);
}

}  // namespace

namespace {

TEST(Nudging, SwitchingNudgingAtShapesOffPutsEndsBackOnThePinsWithoutNewSearches) {
    Avoid::Router router(Avoid::OrthogonalRouting);
    applyLayoutSettings(router);
    auto* a = addBox(router, {0, 0, 100, 50});
    auto* b = addBox(router, {0, 300, 100, 50});
    auto* c1 = new ConnRef(&router, ConnEnd(a, 1), ConnEnd(b, 1));
    auto* c2 = new ConnRef(&router, ConnEnd(a, 1), ConnEnd(b, 1));
    router.processTransaction();
    // The ends have to be apart first, or their return to the pins below would prove nothing.
    EXPECT_NE(c1->displayRoute().ps.front(), c2->displayRoute().ps.front());
    router.setRoutingOption(Avoid::nudgeOrthogonalSegmentsConnectedToShapes, false);
    ASSERT_TRUE(router.processTransaction());
    for (auto* c : {c1, c2}) {
        EXPECT_EQ(c->displayRoute().ps.front(), Point(50, 50));
        EXPECT_EQ(c->displayRoute().ps.back(), Point(50, 300));
        // Still 1 after two transactions: the second put the ends back without routing the
        // connector again.
        EXPECT_EQ(c->timesRouted(), 1u);
    }
}

}  // namespace
