/*
 * Exercises the geometry behind edge drawing, label placement and hit testing on short routes
 * whose results can be worked out by hand. Routes are passed as a pointer and a count, and path
 * builders write their points into a vector supplied by the caller. Anchors and directions are
 * then derived from a route, while the distance functions also take the path style. Degenerate
 * routes, with no points, one point or repeated points, have defined answers that are checked too.
 */
#include "diagram/render/edge_path.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

using namespace diagram::render;
using glm::vec2;

namespace {

// Loose enough for expected values rounded to three decimals, such as 5.714 and 7.071.
constexpr float kEps = 0.01f;

void expect_near(vec2 actual, vec2 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, kEps) << what;
    EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

// The trims of 8 and 6 add up to 14 on a route of length 10, so both are scaled by 10 / 14. The
// start moves to 5.714 and the end goes back by 4.286 to the same point, so the line collapses
// instead of reversing.
TEST(BuildEdgePath, TrimsAreScaledToMeetOnAShortTwoPointRoute) {
    const vec2 route[] = {{0, 0}, {10, 0}};
    std::vector<vec2> out;
    render_edge_path(route, 2, PathStyle{"linear", 0, 8, 6}, out);
    ASSERT_EQ(out.size(), 2u);
    expect_near(out[0], {5.714f, 0});
    expect_near(out[1], {5.714f, 0});
}

// The start trim of 100 stops at the first segment's length, 50, and does not eat into the second.
// This leaves a repeated point in the output rather than removing one.
TEST(BuildEdgePath, TrimsEachEndAlongItsOwnSegment) {
    const vec2 route[] = {{0, 0}, {0, 50}, {40, 50}};
    std::vector<vec2> out;
    render_edge_path(route, 3, PathStyle{"linear", 0, 100, 10}, out);
    ASSERT_EQ(out.size(), 3u);
    expect_near(out[0], {0, 50}, "start trim clamped to the first segment");
    expect_near(out[1], {0, 50});
    expect_near(out[2], {30, 50});
}

TEST(BuildEdgePath, CurvesAreSampledAndUnknownNamesAreLinear) {
    const vec2 route[] = {{0, 0}, {50, 0}, {50, 50}};
    std::vector<vec2> curved;
    render_edge_path(route, 3, PathStyle{"basis", 0, 0, 0}, curved);
    EXPECT_GT(curved.size(), 3u);
    std::vector<vec2> unknown;
    render_edge_path(route, 3, PathStyle{"no-such-curve", 0, 0, 0}, unknown);
    EXPECT_EQ(unknown.size(), 3u);
}

// The corner is replaced by nine points, which with the two ends makes 11. For radius 5 the curve
// begins 5 * sqrt(2) = 7.071 before the corner and ends as far after it; index 5 is its middle
// sample.
TEST(RoundPolylineCorners, RightAngleBecomesNineSamples) {
    const vec2 points[] = {{0, 0}, {100, 0}, {100, 100}};
    std::vector<vec2> out;
    round_polyline_corners(points, 3, out, 5.0f);
    ASSERT_EQ(out.size(), 11u);
    expect_near(out[1], {100 - 7.071f, 0});
    expect_near(out[9], {100, 7.071f});
    // The curve stays inside the corner.
    EXPECT_LT(out[5].x, 100.0f);
    EXPECT_GT(out[5].y, 0.0f);
}

TEST(RoundPolylineCorners, StraightRunsAndShortLegsStaySharp) {
    std::vector<vec2> out;
    const vec2 straight[] = {{0, 0}, {50, 0}, {100, 0}};
    round_polyline_corners(straight, 3, out, 5.0f);
    EXPECT_EQ(out.size(), 3u);
    // The repeated point creates a leg of zero length, which has no direction to round with, so
    // all four points are kept.
    const vec2 doubled[] = {{0, 0}, {50, 0}, {50, 0}, {50, 50}};
    round_polyline_corners(doubled, 4, out, 5.0f);
    EXPECT_EQ(out.size(), 4u);
    // A short leg limits the rounding to half its length.
    const vec2 short_leg[] = {{0, 0}, {4, 0}, {4, 100}};
    // The first leg is 4 long, so the cut is held to 2 instead of 7.071. The vector is reused from
    // the calls above, and the count of 11 shows that old points are dropped.
    round_polyline_corners(short_leg, 3, out, 5.0f);
    ASSERT_EQ(out.size(), 11u);
    expect_near(out[1], {2, 0});
}

// The middle of the 200 long route falls exactly on the corner and is credited to the segment that
// ends there, hence direction (1, 0). The lengths before and after are measured within that
// segment, not over the whole route.
TEST(PathMidpointAnchor, WalksToTheMiddleBetweenMargins) {
    const vec2 route[] = {{0, 0}, {100, 0}, {100, 100}};
    const PathAnchor mid = path_midpoint_anchor(route, 3, 0, 0);
    expect_near(mid.point, {100, 0});
    expect_near(mid.direction, {1, 0});
    EXPECT_NEAR(mid.length_before, 100, kEps);
    EXPECT_NEAR(mid.length_after, 0, kEps);

    // The start margin of 40 moves the middle to (40 + 200) / 2 = 120, which is 20 into the second
    // segment.
    const PathAnchor shifted = path_midpoint_anchor(route, 3, 40, 0);
    expect_near(shifted.point, {100, 20});
    expect_near(shifted.direction, {0, 1});

    // Margins past half the length put the anchor exactly in the middle.
    const PathAnchor huge = path_midpoint_anchor(route, 3, 500, 500);
    expect_near(huge.point, {100, 0});
}

// With no usable segment the direction falls back to (1, 0), so callers still get a unit vector.
TEST(PathMidpointAnchor, DegenerateRoutes) {
    EXPECT_EQ(path_midpoint_anchor(nullptr, 0, 0, 0).direction, vec2(1, 0));
    const vec2 one[] = {{3, 4}};
    expect_near(path_midpoint(one, 1, 0, 0), {3, 4});
    const vec2 same[] = {{3, 4}, {3, 4}};
    const PathAnchor a = path_midpoint_anchor(same, 2, 0, 0);
    expect_near(a.point, {3, 4});
    expect_near(a.direction, {1, 0});
}

TEST(PathAnchor, NearStartAndNearEnd) {
    const vec2 route[] = {{0, 0}, {100, 0}, {100, 200}};
    const PathAnchor start = path_anchor(route, 3, AnchorPlacement::NearStart, 10, 0);
    expect_near(start.point, {26, 0});  // min((10 + 100) / 2, 10 + 16, 100)
    EXPECT_NEAR(start.length_before, 26, kEps);
    EXPECT_NEAR(start.length_after, 74, kEps);

    // The anchor lies 4 + 16 = 20 from the end of the last segment, at y = 180. The direction
    // still follows the route towards its end.
    const PathAnchor end = path_anchor(route, 3, AnchorPlacement::NearEnd, 0, 4);
    expect_near(end.point, {100, 180});
    expect_near(end.direction, {0, 1});
    EXPECT_NEAR(end.length_before, 180, kEps);
    EXPECT_NEAR(end.length_after, 20, kEps);

    const vec2 dup[] = {{5, 5}, {5, 5}};
    // Near the end, the fallback direction for coinciding points is (-1, 0), the opposite of the
    // one the midpoint gives.
    const PathAnchor flat = path_anchor(dup, 2, AnchorPlacement::NearEnd, 0, 4);
    expect_near(flat.point, {5, 5});
    expect_near(flat.direction, {-1, 0});
}

TEST(PathLabelPoint, FourPointSelfLoopSitsAboveItsFirstSegment) {
    const vec2 loop[] = {{10, 20}, {30, 20}, {30, 0}, {10, 0}};
    // The first segment's middle is (20, 20) and the label goes 8 above it. Without the self-loop
    // flag the same points are walked as a normal route: half of 60 is 30, which is 10 up the
    // second segment.
    expect_near(path_label_point(loop, 4, true, AnchorPlacement::Middle, 0, 0), {20, 12});
    expect_near(path_label_point(loop, 4, false, AnchorPlacement::Middle, 0, 0), {30, 10});
}

TEST(EndDirections, SkipPointsCloserThanHalfAUnit) {
    const vec2 route[] = {{0, 0}, {0, 0.2f}, {10, 10}, {10, 10.3f}};
    // The point before the last is 0.3 away and is skipped, so the direction runs from (0, 0.2) to
    // (10, 10.3).
    expect_near(end_direction(route, 4), glm::normalize(vec2(10, 10.1f)));
    // Both directions point outwards, away from the route, so the start one runs from (10, 10)
    // back to the first point.
    expect_near(start_direction(route, 4), glm::normalize(vec2(-10, -10)));
    const vec2 tight[] = {{0, 0}, {0.1f, 0.1f}, {0.2f, 0.2f}};
    // No two points are half a unit apart, so nothing can be measured and (0, 1) is returned.
    EXPECT_EQ(end_direction(tight, 3), vec2(0, 1));
    EXPECT_EQ(start_direction(tight, 3), vec2(0, 1));
    EXPECT_EQ(perpendicular({1, 0}), vec2(0, 1));
}

TEST(Distances, PathAndBox) {
    const vec2 route[] = {{0, 0}, {100, 0}, {100, 100}};
    const PathStyle linear{"linear", 0, 0, 0};
    EXPECT_NEAR(distance_to_edge({50, 10}, route, 3, linear), 10, kEps);
    EXPECT_NEAR(distance_to_edge({-3, -4}, route, 3, linear), 5, kEps);
    // An empty route is infinitely far away, so it can never win a nearest-edge comparison.
    EXPECT_TRUE(std::isinf(distance_to_edge({0, 0}, route, 0, linear)));
    EXPECT_NEAR(distance_to_edge({3, 4}, route, 1, linear), 5, kEps);

    EXPECT_EQ(distance_to_points_box({50, 50}, route, 3, linear), 0.0f);
    EXPECT_NEAR(distance_to_points_box({103, 104}, route, 3, linear), 5, kEps);
    // For this curve the box reports 0 even for a distant point, so it rules nothing out and the
    // exact distance has to decide.
    EXPECT_EQ(distance_to_points_box({500, 500}, route, 3, PathStyle{"basis", 0, 0, 0}), 0.0f);

    // Scratch buffers are reused and give the same answer.
    EdgePathScratch scratch;
    EXPECT_NEAR(distance_to_edge_path({50, 10}, route, 3, linear, scratch), 10, kEps);
    EXPECT_NEAR(distance_to_edge_path({110, 50}, route, 3, linear, scratch), 10, kEps);
}

TEST(PointsBounds, SmallestAndLargestCoordinates) {
    const vec2 route[] = {{10, 10}, {-5, 30}, {0, -2}};
    EXPECT_EQ(points_bounds(route, 3), (diagram::geometry::Bounds{-5, -2, 10, 30}));
    EXPECT_EQ(points_bounds(route, 0), (diagram::geometry::Bounds{0, 0, 0, 0}));  // not the empty bounds
}

}  // namespace
