/*
 * Checks the settings handed to two routers. apply_routing_parameters sets penalties and distances
 * on an Avoid::Router, which the tests read back and then confirm on a real route round a wall.
 * router_config_from_tuning turns optional tuning values into a lumaret::router::Config, falling
 * back to that type's defaults.
 */
#include "layout/routing/router_parameters.hpp"

#include <gtest/gtest.h>

#include <avoid/router.h>

#include <algorithm>

namespace {

using diagram::layout::apply_routing_parameters;
using diagram::layout::avoid_routing_params;
using diagram::layout::router_config_from_tuning;
using diagram::layout::RouterTuning;

TEST(RouterParameters, SetsTheSixParametersAndBothNudgingOptions) {
    Avoid::Router router(Avoid::OrthogonalRouting);
    // These three are read before the call, so the test can tell that the call leaves the
    // library's own defaults in place.
    const double cluster = router.routingParameter(Avoid::clusterCrossingPenalty);
    const double port = router.routingParameter(Avoid::portDirectionPenalty);
    const double reverse = router.routingParameter(Avoid::reverseDirectionPenalty);
    apply_routing_parameters(router, avoid_routing_params);
    EXPECT_EQ(router.routingParameter(Avoid::segmentPenalty), 50.0);
    EXPECT_EQ(router.routingParameter(Avoid::anglePenalty), 0.0);
    EXPECT_EQ(router.routingParameter(Avoid::crossingPenalty), 500.0);
    EXPECT_EQ(router.routingParameter(Avoid::fixedSharedPathPenalty), 150.0);
    EXPECT_EQ(router.routingParameter(Avoid::idealNudgingDistance), 16.0);
    EXPECT_EQ(router.routingParameter(Avoid::shapeBufferDistance), 20.0);
    EXPECT_EQ(router.routingParameter(Avoid::clusterCrossingPenalty), cluster);
    EXPECT_EQ(router.routingParameter(Avoid::portDirectionPenalty), port);
    EXPECT_EQ(router.routingParameter(Avoid::reverseDirectionPenalty), reverse);
    EXPECT_TRUE(router.routingOption(Avoid::nudgeOrthogonalSegmentsConnectedToShapes));
    EXPECT_TRUE(router.routingOption(Avoid::nudgeOrthogonalTouchingColinearSegments));
}

// A route past a wall keeps the shape buffer from it.
TEST(RouterParameters, RoutesKeepTheShapeBufferFromObstacles) {
    Avoid::Router router(Avoid::OrthogonalRouting);
    apply_routing_parameters(router, avoid_routing_params);
    // The router takes ownership of shapes and connectors made with new and deletes them in its
    // destructor, so there is no delete here.
    new Avoid::ShapeRef(&router, Avoid::Rectangle(Avoid::Point(140, 0), Avoid::Point(160, 100)));
    auto* conn = new Avoid::ConnRef(&router, Avoid::ConnEnd(Avoid::Point(0, 50)), Avoid::ConnEnd(Avoid::Point(300, 50)));
    router.processTransaction();
    const auto& ps = conn->displayRoute().ps;
    // The straight line at y = 50 hits the wall, and going round it with right angles takes at
    // least three segments, so four points.
    ASSERT_GE(ps.size(), 4u);
    double nearest = 1e9;
    for (std::size_t i = 1; i < ps.size(); ++i) {
        ASSERT_TRUE(ps[i - 1].x == ps[i].x || ps[i - 1].y == ps[i].y) << "segment " << i << " is not orthogonal";
        const bool passes_wall = std::min(ps[i - 1].x, ps[i].x) <= 160 && std::max(ps[i - 1].x, ps[i].x) >= 140;
        // Only horizontal segments over the wall's x range count. Their distance is -y above the
        // wall and y - 100 below it: y = -20 and y = 120 both give 20.
        if (ps[i - 1].y == ps[i].y && passes_wall)
            nearest = std::min(nearest, ps[i].y < 50 ? -ps[i].y : ps[i].y - 100);
    }
    EXPECT_GE(nearest, 20.0);
    EXPECT_LT(nearest, 20.5);
}

TEST(RouterParameters, ConfigFromTuning) {
    EXPECT_EQ(router_config_from_tuning(std::nullopt), lumaret::router::Config{});
    EXPECT_EQ(router_config_from_tuning(RouterTuning{}), lumaret::router::Config{});

    RouterTuning tuning;
    tuning.clearance = 30;
    tuning.track_spacing = 10.1f;
    tuning.arrow_lead = 9;
    tuning.corner_radius = 3;
    tuning.reserved = 77;  // never read
    lumaret::router::Config expected;
    expected.clearance = 30;
    // 10.1f widened to double is not the double 10.1, so the expected value has to go through the
    // same conversion for the exact comparison.
    expected.track_spacing = static_cast<double>(10.1f);
    expected.arrow_lead = 9;
    expected.corner_radius = 3;
    EXPECT_EQ(router_config_from_tuning(tuning), expected);
    EXPECT_TRUE(lumaret::router::validate_config(expected).empty());
}

}  // namespace
