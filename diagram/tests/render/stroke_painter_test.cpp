/*
 * Checks how StrokePainter turns a style and a shape into draw commands. Solid strokes go out as
 * whole primitives, polylines or plain lines; dashed and dotted ones are walked along sampled
 * points and emitted as single line pieces. An explicit dash pattern on two or more points goes
 * out as one path command instead. The tests measure the recorded pieces by position and total
 * length, and end with infinite, NaN and huge input, where the number of pieces has to stay
 * bounded.
 */
#include "diagram/render/stroke_painter.hpp"
#include "../support/recorded_drawing.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using diagram::render::ShapeStyle;
using diagram::render::StrokePainter;
using diagram_test::Recording;
using model::StrokePattern;

ShapeStyle plain_style() {
    ShapeStyle s;
    s.fill_color = {1, 1, 1, 1};
    s.stroke_color = {0, 0, 0, 1};
    s.stroke_width = 1.0f;
    return s;
}

// The gap is as long as the dash, so the pattern repeats every 2 * length.
ShapeStyle dashed(float length) {
    ShapeStyle s = plain_style();
    s.dash_kind = StrokePattern::Dashed;
    s.dash_length = length;
    return s;
}

TEST(StrokePainter, DashedRectangleRunsClockwiseFromTheLeftSide) {
    Recording r;
    const ShapeStyle s = dashed(10);
    StrokePainter(r.context, s, 4).stroke_rounded_rect({10, 20, 100, 60}, 0.0f);
    const auto lines = r.all<ui2::DrawLineCmd>();
    // Pieces that start and end at y = 20 belong to the top edge, and their x order also shows the
    // direction of travel.
    std::vector<std::pair<float, float>> top;
    for (const auto* l : lines) {
        if (l->from.y == 20 && l->to.y == 20) top.push_back({l->from.x, l->to.x});
    }
    // The top edge is 100 long, five periods of 20, so its last gap ends at the corner and the
    // right side begins with a full dash. The right side's 60 is three periods, which does the
    // same for the bottom.
    const std::vector<std::pair<float, float>> want = {{10, 20}, {30, 40}, {50, 60}, {70, 80}, {90, 100}};
    EXPECT_EQ(top, want);
    // The right side starts with a dash, the bottom with one from the corner.
    bool right = false, bottom = false;
    for (const auto* l : lines) {
        right |= l->from == glm::vec2(110, 20) && l->to == glm::vec2(110, 30);
        bottom |= l->from == glm::vec2(110, 80) && l->to == glm::vec2(100, 80);
    }
    EXPECT_TRUE(right);
    EXPECT_TRUE(bottom);
    // A dash that bends around a corner is two pieces: count whole dashes by
    // their length.
    float drawn = 0.0f;
    for (const auto* l : lines) drawn += glm::length(l->to - l->from);
    // The perimeter of 320 holds 16 periods of 20, each with one dash of 10.
    EXPECT_NEAR(drawn / 10.0f, 16.0f, 1e-3f);
    for (const auto* l : lines) EXPECT_EQ(l->z, 4);
}

TEST(StrokePainter, DashGeometryByKind) {
    struct Case {
        StrokePattern kind;
        float dash_length;
        float width;
        std::vector<std::pair<float, float>> dashes;
    };
    // A dot is as long as the stroke is wide and repeats every four widths, so the dash length of
    // 0 does not matter for it. A dash of 3 repeats every 6, and the one starting at 18 is cut at
    // 20. A dashed stroke of length 0 draws nothing. In the last case the third dash would start
    // exactly at the end, 20, and is left out.
    const Case cases[] = {
        {StrokePattern::Dotted, 0, 2, {{0, 2}, {8, 10}, {16, 18}}},
        {StrokePattern::Dashed, 3, 1, {{0, 3}, {6, 9}, {12, 15}, {18, 20}}},
        {StrokePattern::Dashed, 0, 1, {}},
        {static_cast<StrokePattern>(9), 5, 1, {{0, 5}, {10, 15}}},  // unknown kinds are dashed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        ShapeStyle s = dashed(c.dash_length);
        s.dash_kind = c.kind;
        s.stroke_width = c.width;
        Recording r;
        StrokePainter(r.context, s, 0).stroke_segment({0, 0}, {20, 0});
        std::vector<std::pair<float, float>> got;
        for (const auto* l : r.all<ui2::DrawLineCmd>()) got.push_back({l->from.x, l->to.x});
        EXPECT_EQ(got, c.dashes);
    }
}

TEST(StrokePainter, RoundedRectangleRadiusOnEachRoute) {
    Recording solid;
    const ShapeStyle plain = plain_style();
    StrokePainter(solid.context, plain, 0).stroke_rounded_rect({0, 0, 40, 20}, -3.0f);
    ASSERT_EQ(solid.all<ui2::StrokeRoundedRectCmd>().size(), 1u);
    // The solid route hands the radius on unchanged, negative or not.
    EXPECT_EQ(solid.all<ui2::StrokeRoundedRectCmd>()[0]->radii.top_left, -3.0f);

    // Dashed: a negative radius samples the plain rectangle, a large one is
    // cut to half the smaller side.
    const ShapeStyle s = dashed(1000);
    struct Case {
        float radius;
        float expect_radius;
    };
    for (const Case c : {Case{-3, 0}, Case{50, 10}, Case{4, 4}}) {
        SCOPED_TRACE(c.radius);
        Recording r;
        StrokePainter(r.context, s, 0).stroke_rounded_rect({0, 0, 40, 20}, c.radius);
        const auto lines = r.all<ui2::DrawLineCmd>();
        ASSERT_FALSE(lines.empty());
        // The walk starts on the left side just below the upper left corner, so the first point's
        // y is the radius in use.
        EXPECT_NEAR(lines[0]->from.x, 0.0f, 1e-5f);
        EXPECT_NEAR(lines[0]->from.y, c.expect_radius, 1e-5f);
        float length = 0.0f;
        for (const auto* l : lines) length += glm::length(l->to - l->from);
        // Each corner is sampled as 8 chords.
        const float r0 = c.expect_radius;
        // A chord spans a quarter turn / 8, and its length is 2 * r * sin(pi / 32); four corners
        // have 32 of them. The straight parts lose two radii each.
        EXPECT_NEAR(length, 2 * (40 - 2 * r0) + 2 * (20 - 2 * r0) + 32 * 2 * r0 * std::sin(3.14159265f / 32), 1e-3f);
    }
}

TEST(StrokePainter, ClosedPolygons) {
    const glm::vec2 pts[] = {{0, 0}, {10, 0}, {5, 8}};
    const ShapeStyle s = plain_style();
    Recording none;
    // The count decides, not the array: with 0 nothing is recorded although three points are
    // there.
    StrokePainter(none.context, s, 0).stroke_closed_polygon(pts, 0);
    EXPECT_EQ(none.size(), 0u);
    Recording r;
    StrokePainter(r.context, s, 0).stroke_closed_polygon(pts, 3);
    const auto lines = r.all<ui2::DrawLineCmd>();
    ASSERT_EQ(lines.size(), 3u);
    // The third line closes the polygon from the last point back to the first.
    EXPECT_EQ(lines[2]->from, pts[2]);
    EXPECT_EQ(lines[2]->to, pts[0]);
    // Dashed, the closing edge is part of the run.
    Recording d;
    const ShapeStyle ds = dashed(100);
    StrokePainter(d.context, ds, 0).stroke_closed_polygon(pts, 3);
    float length = 0.0f;
    for (const auto* l : d.all<ui2::DrawLineCmd>()) length += glm::length(l->to - l->from);
    // The perimeter of about 28.87 is shorter than one dash of 100, so the closing edge shows up
    // in the sum only if it is walked too.
    EXPECT_NEAR(length, 10 + 2 * std::hypot(5.0f, 8.0f), 1e-4f);
}

TEST(StrokePainter, ExplicitPatternTakesThePathRoute) {
    const float pattern[] = {7, 2};
    const glm::vec2 pts[] = {{10, 10}, {30, 10}, {30, 40}};
    struct Case {
        StrokePattern kind;
        std::size_t count;
        std::size_t paths, lines, polylines;
    };
    // The explicit pattern needs a stroke kind other than solid and at least two points.
    const Case cases[] = {
        {StrokePattern::Dashed, 3, 1, 0, 0},
        {StrokePattern::Dotted, 3, 1, 0, 0},
        {StrokePattern::Solid, 3, 0, 0, 1},   // solid whatever the pattern
        {StrokePattern::Dashed, 1, 0, 0, 0},  // one point: the dash walk, which draws nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.count);
        ShapeStyle s = dashed(5);
        s.dash_kind = c.kind;
        s.dash_pattern = pattern;
        // A scale other than 1 shows whether points and dashes are both treated consistently:
        // points are divided by it, while the pattern is passed on as it is with the scale beside
        // it.
        s.pattern_scale = 2.0f;
        Recording r;
        StrokePainter(r.context, s, 6).stroke_polyline(pts, c.count);
        EXPECT_EQ(r.all<ui2::DrawPathCmd>().size(), c.paths);
        EXPECT_EQ(r.all<ui2::DrawLineCmd>().size(), c.lines);
        EXPECT_EQ(r.all<ui2::PolylineCmd>().size(), c.polylines);
        if (c.paths == 1) {
            const auto* p = r.all<ui2::DrawPathCmd>()[0];
            EXPECT_EQ(p->placement.offset, pts[0]);
            EXPECT_EQ(p->placement.scale, 2.0f);
            EXPECT_EQ(p->style.dash_scale, 2.0f);
            EXPECT_EQ(p->dashes, (std::vector<float>{7, 2}));
            // The style's fill is opaque, but the path only strokes, so its fill must be
            // transparent.
            EXPECT_EQ(p->style.fill_color.a, 0.0f);
            EXPECT_EQ(p->z, 6);
            // Commands are relative to the first point, divided by the scale.
            const auto cmds = p->path.commands();
            ASSERT_EQ(cmds.size(), 3u);
            EXPECT_EQ(cmds[0].point, glm::vec2(0, 0));
            // The last point is (20, 30) away from the first, and divided by 2 that gives (10,
            // 15).
            EXPECT_EQ(cmds[2].point, glm::vec2(10, 15));
        }
    }
}

TEST(StrokePainter, DashedEllipseStartsAtItsRightmostPoint) {
    Recording r;
    const ShapeStyle s = dashed(2);
    StrokePainter(r.context, s, 0).stroke_ellipse({50, 50}, 20, 10);
    const auto lines = r.all<ui2::DrawLineCmd>();
    ASSERT_FALSE(lines.empty());
    // The walk begins at angle 0, at x = 50 + 20.
    EXPECT_EQ(lines[0]->from, glm::vec2(70, 50));
    Recording solid;
    const ShapeStyle plain = plain_style();
    StrokePainter(solid.context, plain, 0).stroke_circle({5, 5}, 3);
    EXPECT_EQ(solid.all<ui2::StrokeCircleCmd>().size(), 1u);
}

TEST(StrokePainter, QuarterArcPoints) {
    std::vector<glm::vec2> pts;
    diagram::render::append_quarter_arc_points(pts, {0, 0}, 10, 0.0f);
    // Eight chords need nine points, since both ends of the quarter turn are included.
    ASSERT_EQ(pts.size(), 9u);
    EXPECT_EQ(pts[0], glm::vec2(10, 0));
    // The sweep goes from +x to +y; cos(pi / 2) is not exactly 0 in floating point, hence the
    // tolerance here.
    EXPECT_NEAR(pts[8].x, 0.0f, 1e-5f);
    EXPECT_NEAR(pts[8].y, 10.0f, 1e-5f);
}

// A stroke of unbounded length or period ends: at most 65536 dash pieces,
// none with a point that is not finite.
TEST(StrokePainter, NonFiniteGeometryDrawsWithoutHanging) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float pattern[] = {4, 2};
    // The fatal assertion needs a function returning void, and inside the lambda it leaves only
    // the lambda, so the remaining cases still run.
    const auto expect_bounded = [](const Recording& r) {
        const auto lines = r.all<ui2::DrawLineCmd>();
        EXPECT_LE(lines.size(), 65536u);
        for (const auto* l : lines) {
            ASSERT_TRUE(std::isfinite(l->from.x) && std::isfinite(l->from.y) && std::isfinite(l->to.x) &&
                        std::isfinite(l->to.y));
        }
    };
    // 3e38 is finite, but its square overflows a float, so a length computed from it can still
    // become infinite.
    for (float bad : {inf, nan, 3e38f}) {
        SCOPED_TRACE(bad);
        // The tiny dash makes the piece count explode on a long segment unless the walk is cut
        // off.
        ShapeStyle s = dashed(0.001f);
        Recording fine;
        StrokePainter(fine.context, s, 0).stroke_segment({0, 0}, {bad, 0});
        expect_bounded(fine);
        s.dash_pattern = pattern;
        Recording patterned;
        StrokePainter(patterned.context, s, 0).stroke_segment({0, 0}, {bad, 0});
        expect_bounded(patterned);
        // Now the segment is ordinary and the dash length is the bad value. The pattern is emptied
        // so that the stroke takes the dash walk again.
        s.dash_length = bad;
        s.dash_pattern = {};
        Recording unbounded_dash;
        StrokePainter(unbounded_dash.context, s, 0).stroke_segment({0, 0}, {10, 0});
        expect_bounded(unbounded_dash);
    }
}

}  // namespace
