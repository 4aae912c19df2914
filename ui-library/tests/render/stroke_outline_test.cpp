/*
 * Strokes short paths with build_stroke_outline and judges the closed, fillable outline that comes
 * back by its area and by which points it contains. The helpers build a path, stroke it and add up
 * the fill triangles. Areas are mostly checked from both sides: the lower bound catches missing
 * pieces or caps, the upper one catches overlap or excess width. The last tests cover input that
 * yields nothing or raises an error.
 */
#include "ui2/render/vector_path.hpp"

#include <gtest/gtest.h>

#include <clipper2/clipper.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using ui2::VectorPath;
using ui2::VectorPathBuilder;

// Takes the absolute area of each triangle, so winding cannot cancel anything out and overlapping
// triangles count twice. The upper bounds below depend on that.
float fill_area(const VectorPath& p) {
    float a = 0.0f;
    for (const auto& t : p.fill_triangles()) {
        a += 0.5f * std::fabs((t.b.x - t.a.x) * (t.c.y - t.a.y) - (t.c.x - t.a.x) * (t.b.y - t.a.y));
    }
    return a;
}

VectorPath line(glm::vec2 a, glm::vec2 b, float tolerance = 0.25f) {
    VectorPathBuilder builder;
    builder.move_to(a).line_to(b);
    return builder.build(tolerance);
}

VectorPath square(float side, bool close = true) {
    VectorPathBuilder b;
    b.move_to({0, 0}).line_to({side, 0}).line_to({side, side}).line_to({0, side});
    if (close) b.close();
    return b.build(0.25f);
}

// An empty dash list arrives as a count of zero, which asks for a solid stroke.
VectorPath stroke(const VectorPath& p, std::vector<float> dashes, float width, float scale = 1.0f) {
    return ui2::build_stroke_outline(p, dashes.data(), dashes.size(), width, scale);
}

constexpr float kPi = 3.14159265f;

TEST(StrokeOutline, SolidLineIsACapsule) {
    const VectorPath out = stroke(line({0, 0}, {20, 0}), {}, 2.0f);
    // Round caps are polygons within the arc tolerance of the true circle.
    EXPECT_GT(fill_area(out), 20.0f * 2.0f + 0.75f * kPi);
    // The body is 20 x 2 and the two half-round ends make one disc of radius 1, so the area is at
    // most 40 + pi, about 43.14.
    EXPECT_LE(fill_area(out), 20.0f * 2.0f + kPi);
    EXPECT_TRUE(out.contains({10, 0.9f}));
    EXPECT_TRUE(out.contains({20.9f, 0}));  // round end
    EXPECT_FALSE(out.contains({10, 1.1f}));
    // This point is 0.8 * sqrt(2), about 1.13, from the end (20, 0) and so beyond the radius of 1.
    // A square end would contain it.
    EXPECT_FALSE(out.contains({20.8f, 0.8f}));
    EXPECT_FLOAT_EQ(out.tolerance(), 0.25f);
    for (const auto& c : out.contours()) EXPECT_TRUE(c.closed);
}

TEST(StrokeOutline, PatternsTooFineOrEmptyStrokeSolid) {
    const float solid = fill_area(stroke(line({0, 0}, {20, 0}), {}, 2.0f));
    EXPECT_NEAR(fill_area(stroke(line({0, 0}, {20, 0}), {0.01f}, 2.0f)), solid, 1e-3f);  // 0.01 < 0.0625
    // Lengths that sum to zero never advance along the line. {0, 6} further down does advance,
    // through its gap, and gives dots.
    EXPECT_NEAR(fill_area(stroke(line({0, 0}, {20, 0}), {0.0f, 0.0f}, 2.0f)), solid, 1e-3f);
}

TEST(StrokeOutline, PatternFarFinerThanThePathStrokesSolid) {
    // 5e7 dashes would be cut; the stroke is drawn solid instead.
    const VectorPath out = stroke(line({0, 0}, {1e7f, 0}), {0.1f}, 2.0f);
    // One period is a 0.1 dash and a 0.1 gap, hence 1e7 / 0.2 dashes. The factor 0.999 leaves room
    // for float rounding at this size.
    EXPECT_GT(fill_area(out), 1e7f * 2.0f * 0.999f);
    EXPECT_TRUE(out.contains({5e6f, 0.0f}));
}

TEST(StrokeOutline, OddPatternRunsTwice) {
    // {5} on a 20-long line: dashes [0,5] and [10,15].
    const VectorPath out = stroke(line({0, 0}, {20, 0}), {5}, 1.0f);
    EXPECT_GT(fill_area(out), 2 * (5.0f + 0.75f * kPi * 0.25f));
    // Width 1 means radius 0.5, so each dash covers at most 5 x 1 plus a disc of 0.25 * pi.
    EXPECT_LE(fill_area(out), 2 * (5.0f + kPi * 0.25f));
    for (float x : {2.5f, 12.5f}) EXPECT_TRUE(out.contains({x, 0})) << x;
    for (float x : {7.5f, 17.5f}) EXPECT_FALSE(out.contains({x, 0})) << x;
}

TEST(StrokeOutline, DashScaleMultipliesPattern) {
    // Scale 2 turns 2.5 into 5, so the probes of the odd pattern test apply unchanged.
    const VectorPath out = stroke(line({0, 0}, {20, 0}), {2.5f}, 1.0f, 2.0f);
    for (float x : {2.5f, 12.5f}) EXPECT_TRUE(out.contains({x, 0})) << x;
    for (float x : {7.5f, 17.5f}) EXPECT_FALSE(out.contains({x, 0})) << x;
}

TEST(StrokeOutline, ZeroDashesGiveRoundDots) {
    const VectorPath out = stroke(line({0, 0}, {20, 0}), {0, 6}, 2.0f);
    // Dots at 0, 6, 12 and 18.
    EXPECT_GT(fill_area(out), 4 * 0.7f * kPi);
    // Each dot is a disc of radius 1, and the next one, at 24, would lie past the end of the line.
    EXPECT_LE(fill_area(out), 4 * kPi);
    for (float x : {0.0f, 6.0f, 12.0f, 18.0f}) EXPECT_TRUE(out.contains({x, 0.5f})) << x;
    EXPECT_FALSE(out.contains({3, 0}));
}

TEST(StrokeOutline, ClosedSquareDashesJoinAcrossStart) {
    // {4, 2} around a square of side 10 (perimeter 40): the last dash ends at
    // the start point and is joined with the first, so no cap sits there.
    const VectorPath out = stroke(square(10), {4, 2}, 1.0f);
    // Dashes at 0-4, 6-10, ..., 36-40 along the perimeter.
    EXPECT_TRUE(out.contains({0, 0}));
    EXPECT_TRUE(out.contains({-0.25f, -0.25f}));
    EXPECT_TRUE(out.contains({2, 0}));
    // Round caps reach 0.5 into the gap 4-6 from both sides, which leaves 4.5 to 5.5 open.
    EXPECT_FALSE(out.contains({5, 0}));
    // This is 11 along the perimeter, the middle of the gap 10-12.
    EXPECT_FALSE(out.contains({10, 1}));
    // 18-22 runs on round the corner at (10, 10).
    EXPECT_TRUE(out.contains({10, 9}));
    EXPECT_TRUE(out.contains({9, 10}));
    // About 0.42 from the corner, so inside the round join of radius 0.5.
    EXPECT_TRUE(out.contains({10.3f, 10.3f}));
    std::size_t contours = 0;
    for (const auto& c : out.contours()) contours += c.points.size() >= 3;
    // 40 / 6 gives dashes at 0, 6, ..., 36; the last (36..40) merges with the first.
    EXPECT_EQ(contours, 6u);
}

TEST(StrokeOutline, ClosedSquareSolidIsARing) {
    const VectorPath out = stroke(square(10), {}, 2.0f);
    EXPECT_TRUE(out.contains({5, 0.5f}));
    EXPECT_TRUE(out.contains({5, -0.9f}));
    EXPECT_FALSE(out.contains({5, 5}));  // the inside stays empty
    EXPECT_FALSE(out.contains({-0.9f, -0.9f}));  // rounded outer corner
    // Ring from 1 inside to 1 outside: 12^2 - 8^2 less the corners' rounding.
    EXPECT_GT(fill_area(out), 144.0f - 64.0f - 4.0f);
    // Each outer corner loses a unit square less a quarter disc, 1 - pi / 4, so the bound is about
    // 79.14.
    EXPECT_LE(fill_area(out), 144.0f - 64.0f - 4.0f * (1.0f - kPi / 4.0f));
    float covered = 0.0f;
    for (const auto& t : out.fill_triangles()) {
        const glm::vec2 c = (t.a + t.b + t.c) / 3.0f;
        // Counts triangles whose centroid falls in the hole, which spans 1 to 9; the 0.1 margin
        // keeps slivers along its edge out.
        if (c.x > 1.1f && c.x < 8.9f && c.y > 1.1f && c.y < 8.9f) covered += 1.0f;
    }
    EXPECT_EQ(covered, 0.0f);
}

TEST(StrokeOutline, CrossingLinesMergeWithoutOverlap) {
    VectorPathBuilder b;
    b.move_to({0, 10}).line_to({20, 10}).move_to({10, 0}).line_to({10, 20});
    const VectorPath out = ui2::build_stroke_outline(b.build(0.25f), nullptr, 0, 2.0f, 1.0f);
    // Two capsules of 20 x 2 less the doubly covered 2 x 2 square.
    EXPECT_GT(fill_area(out), 2 * (40.0f + 0.75f * kPi) - 4.0f);
    EXPECT_LE(fill_area(out), 2 * (40.0f + kPi) - 4.0f);
    // Merged: no two triangles overlap, so the area is not counted twice.
    EXPECT_LT(fill_area(out), 2 * (40.0f + kPi) - 3.0f);
    EXPECT_TRUE(out.contains({10, 10}));
}

TEST(StrokeOutline, SinglePointContoursGiveNothing) {
    VectorPathBuilder b;
    // One contour is a lone move and the other a move and a close. Neither has a segment, so no
    // dot appears, unlike with a zero-length dash.
    b.move_to({1, 1}).move_to({5, 5}).close();
    const VectorPath out = ui2::build_stroke_outline(b.build(0.25f), nullptr, 0, 2.0f, 1.0f);
    EXPECT_TRUE(out.contours().empty());
    EXPECT_TRUE(out.fill_triangles().empty());
}

TEST(StrokeOutline, RejectsInvalidArguments) {
    const VectorPath p = line({0, 0}, {10, 0});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<float> dashes;
        float width;
        float scale;
    };
    const Case cases[] = {
        {"zero_width", {}, 0.0f, 1.0f},
        {"nan_width", {}, nan, 1.0f},
        {"zero_scale", {}, 1.0f, 0.0f},
        {"negative_dash", {-1.0f}, 1.0f, 1.0f},
        {"infinite_dash", {std::numeric_limits<float>::infinity()}, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        try {
            (void)stroke(p, c.dashes, c.width, c.scale);
            // Reached only when the call returns normally. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << c.name;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid vector path stroke") << c.name;
        }
    }
}

// 1e13 is finite, so the path builds and the argument checks pass. The error comes from Clipper's
// own range check and reaches the caller with its type unchanged.
TEST(StrokeOutline, HugeCoordinatesRaiseTheRangeError) {
    const VectorPath p = line({0, 0}, {1e13f, 0});
    try {
        (void)stroke(p, {}, 1.0f);
        ADD_FAILURE() << "no error";
    } catch (const Clipper2Lib::Clipper2Exception& e) {
        EXPECT_STREQ(e.what(), "Values exceed permitted range");
    }
}

}  // namespace
