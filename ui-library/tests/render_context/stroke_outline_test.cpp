#include "ui2/render_context/vector_path.hpp"

#include <gtest/gtest.h>

#include <clipper2/clipper.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using ui2::VectorPath;
using ui2::VectorPathBuilder;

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

VectorPath stroke(const VectorPath& p, std::vector<float> dashes, float width, float scale = 1.0f) {
    return ui2::build_stroke_outline(p, dashes.data(), dashes.size(), width, scale);
}

constexpr float kPi = 3.14159265f;

TEST(StrokeOutline, SolidLineIsACapsule) {
    const VectorPath out = stroke(line({0, 0}, {20, 0}), {}, 2.0f);
    // Round caps are polygons within the arc tolerance of the true circle.
    EXPECT_GT(fill_area(out), 20.0f * 2.0f + 0.75f * kPi);
    EXPECT_LE(fill_area(out), 20.0f * 2.0f + kPi);
    EXPECT_TRUE(out.contains({10, 0.9f}));
    EXPECT_TRUE(out.contains({20.9f, 0}));  // round end
    EXPECT_FALSE(out.contains({10, 1.1f}));
    EXPECT_FALSE(out.contains({20.8f, 0.8f}));
    EXPECT_FLOAT_EQ(out.tolerance(), 0.25f);
    for (const auto& c : out.contours()) EXPECT_TRUE(c.closed);
}

TEST(StrokeOutline, PatternsTooFineOrEmptyStrokeSolid) {
    const float solid = fill_area(stroke(line({0, 0}, {20, 0}), {}, 2.0f));
    EXPECT_NEAR(fill_area(stroke(line({0, 0}, {20, 0}), {0.01f}, 2.0f)), solid, 1e-3f);  // 0.01 < 0.0625
    EXPECT_NEAR(fill_area(stroke(line({0, 0}, {20, 0}), {0.0f, 0.0f}, 2.0f)), solid, 1e-3f);
}

TEST(StrokeOutline, PatternFarFinerThanThePathStrokesSolid) {
    // 5e7 dashes would be cut; the stroke is drawn solid instead.
    const VectorPath out = stroke(line({0, 0}, {1e7f, 0}), {0.1f}, 2.0f);
    EXPECT_GT(fill_area(out), 1e7f * 2.0f * 0.999f);
    EXPECT_TRUE(out.contains({5e6f, 0.0f}));
}

TEST(StrokeOutline, OddPatternRunsTwice) {
    // {5} on a 20-long line: dashes [0,5] and [10,15].
    const VectorPath out = stroke(line({0, 0}, {20, 0}), {5}, 1.0f);
    EXPECT_GT(fill_area(out), 2 * (5.0f + 0.75f * kPi * 0.25f));
    EXPECT_LE(fill_area(out), 2 * (5.0f + kPi * 0.25f));
    for (float x : {2.5f, 12.5f}) EXPECT_TRUE(out.contains({x, 0})) << x;
    for (float x : {7.5f, 17.5f}) EXPECT_FALSE(out.contains({x, 0})) << x;
}

TEST(StrokeOutline, DashScaleMultipliesPattern) {
    const VectorPath out = stroke(line({0, 0}, {20, 0}), {2.5f}, 1.0f, 2.0f);
    for (float x : {2.5f, 12.5f}) EXPECT_TRUE(out.contains({x, 0})) << x;
    for (float x : {7.5f, 17.5f}) EXPECT_FALSE(out.contains({x, 0})) << x;
}

TEST(StrokeOutline, ZeroDashesGiveRoundDots) {
    const VectorPath out = stroke(line({0, 0}, {20, 0}), {0, 6}, 2.0f);
    // Dots at 0, 6, 12 and 18.
    EXPECT_GT(fill_area(out), 4 * 0.7f * kPi);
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
    EXPECT_FALSE(out.contains({5, 0}));
    EXPECT_FALSE(out.contains({10, 1}));
    // 18-22 runs on round the corner at (10, 10).
    EXPECT_TRUE(out.contains({10, 9}));
    EXPECT_TRUE(out.contains({9, 10}));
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
    EXPECT_LE(fill_area(out), 144.0f - 64.0f - 4.0f * (1.0f - kPi / 4.0f));
    float covered = 0.0f;
    for (const auto& t : out.fill_triangles()) {
        const glm::vec2 c = (t.a + t.b + t.c) / 3.0f;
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
            ADD_FAILURE() << c.name;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid vector path stroke") << c.name;
        }
    }
}

struct RangeCase {
    const char* name;
    glm::vec2 a;
    glm::vec2 b;
    bool throws;
};

TEST(StrokeOutline, HugeCoordinatesRaiseTheRangeError) {
    // The widening allows 2^61 / 10^6 (about 2.306e12), the union of the
    // widened bands 2^41 (about 2.199e12), counting the half width.
    const RangeCase cases[] = {
        {"far_beyond", {0, 0}, {1e13f, 0}, true},
        {"band_beyond_union_range_x", {2.25e12f, 0}, {2.25e12f, 10}, true},
        {"band_beyond_union_range_y", {0, 2.25e12f}, {10, 2.25e12f}, true},
        {"inside", {2.1e12f, 0}, {2.1e12f, 10}, false},
    };
    for (const RangeCase& c : cases) {
        try {
            (void)stroke(line(c.a, c.b), {}, 1.0f);
            EXPECT_FALSE(c.throws) << c.name;
        } catch (const Clipper2Lib::Clipper2Exception& e) {
            EXPECT_TRUE(c.throws) << c.name;
            EXPECT_STREQ(e.what(), "Values exceed permitted range") << c.name;
        }
    }
}

// A zig-zag edge of `segments` segments 12 to the right and 9 up or down
// each, from `origin`; `transposed` runs it upwards instead.
VectorPath zigzag(glm::vec2 origin, int segments, bool transposed = false) {
    VectorPathBuilder b;
    const auto at = [&](float along, float across) {
        return origin + (transposed ? glm::vec2(across, along) : glm::vec2(along, across));
    };
    b.move_to(at(0, 0));
    for (int i = 1; i <= segments; ++i) b.line_to(at(static_cast<float>(i) * 12.0f, i % 2 == 0 ? 0.0f : 9.0f));
    return b.build(0.25f);
}

struct FarCase {
    const char* name;
    VectorPath path;
    std::vector<float> dashes;
    float width;
    float min_area;
    float max_area;
    std::vector<glm::vec2> inside;
    std::vector<glm::vec2> outside;
};

// A ring round a 2000 x 10 rectangle, crossed by a vertical line.
VectorPath ring_and_line(glm::vec2 o) {
    VectorPathBuilder b;
    b.move_to(o).line_to(o + glm::vec2(2000, 0)).line_to(o + glm::vec2(2000, 10)).line_to(o + glm::vec2(0, 10)).close();
    b.move_to(o + glm::vec2(1000, -10)).line_to(o + glm::vec2(1000, 20));
    return b.build(0.25f);
}

// Far from the origin, long horizontal strokes keep the outline they have at
// small sizes: the true area less at most the rounding of the round parts.
TEST(StrokeOutline, LongStrokesFarFromTheOriginKeepTheirArea) {
    const glm::vec2 o{5000, 3000};
    const float cap = kPi * 0.75f * 0.75f;  // two round ends of width 1.5
    const std::vector<FarCase> cases = {
        {"solid_line", line(o, o + glm::vec2(2000, 0)), {}, 1.5f, 3000 + 0.75f * cap, 3000 + cap,
         {o + glm::vec2(1000, 0.7f), o + glm::vec2(-0.6f, 0)}, {o + glm::vec2(1000, 0.8f), o + glm::vec2(-0.8f, 0)}},
        // 200 dashes of 6, gaps of 4.
        {"dashed_line", line(o, o + glm::vec2(2000, 0)), {6, 4}, 1.5f, 200 * (9 + 0.75f * cap), 200 * (9 + cap),
         {o + glm::vec2(3, 0), o + glm::vec2(1993, 0.7f)}, {o + glm::vec2(8, 0), o + glm::vec2(1998, 0)}},
        // Ring: 2002 x 12 less the corners' rounding, less the 1998 x 8 hole;
        // the line's 30 x 2 capsule adds what lies outside the ring's band.
        {"ring_and_line", ring_and_line(o), {}, 2.0f, 2002 * 12 - 4 + 0.75f * kPi - 1998 * 8 + 60 - 8 + 0.75f * kPi,
         2002 * 12 - 4 + kPi - 1998 * 8 + 60 - 8 + kPi,
         {o + glm::vec2(1000, 5), o + glm::vec2(1000, -10.9f), o + glm::vec2(500, 10.9f)},
         {o + glm::vec2(500, 5), o + glm::vec2(1001.1f, 5), o + glm::vec2(-0.9f, -0.9f)}},
    };
    for (const FarCase& c : cases) {
        const VectorPath out = stroke(c.path, c.dashes, c.width);
        EXPECT_GE(fill_area(out), c.min_area) << c.name;
        EXPECT_LE(fill_area(out), c.max_area) << c.name;
        for (glm::vec2 p : c.inside) EXPECT_TRUE(out.contains(p)) << c.name << " " << p.x << ", " << p.y;
        for (glm::vec2 p : c.outside) EXPECT_FALSE(out.contains(p)) << c.name << " " << p.x << ", " << p.y;
    }
}

// A zig-zag edge strokes to the same area whether it runs to the right or
// upwards, and far from the origin as near it (there the outline's float
// points are only kept to about 5e-4).
TEST(StrokeOutline, ZigzagEdgeAreaDoesNotDependOnPlaceOrDirection) {
    for (const std::vector<float>& dashes : {std::vector<float>{}, std::vector<float>{6, 4}}) {
        const float near = fill_area(stroke(zigzag({0, 0}, 200), dashes, 1.5f));
        const float upwards = fill_area(stroke(zigzag({0, 0}, 200, true), dashes, 1.5f));
        const float far = fill_area(stroke(zigzag({5000, 3000}, 200), dashes, 1.5f));
        const float far_upwards = fill_area(stroke(zigzag({5000, 3000}, 200, true), dashes, 1.5f));
        // Each segment is 15 long; dashes cover 6 of every 10.
        EXPECT_GT(near, 200 * 15 * 1.5f * (dashes.empty() ? 0.99f : 0.59f)) << dashes.size();
        EXPECT_NEAR(upwards, near, 1e-4f * near) << dashes.size();
        EXPECT_NEAR(far, near, 5e-4f * near) << dashes.size();
        EXPECT_NEAR(far_upwards, near, 5e-4f * near) << dashes.size();
    }
}

}  // namespace
