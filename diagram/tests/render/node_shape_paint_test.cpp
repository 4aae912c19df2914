#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/stroke_painter.hpp"
#include "../support/recorded_drawing.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using diagram::NodeShapeGeometry;
using diagram::ShapeBox;
using diagram::ShapeOutline;
using diagram::render::ShapeLayers;
using diagram::render::ShapeStyle;
using diagram::render::StrokePainter;
using diagram_test::Recording;
using model::StrokePattern;

constexpr ShapeLayers kLayers{3, 4};

ShapeStyle plain_style() {
    ShapeStyle s;
    s.fill_color = {1, 1, 1, 1};
    s.stroke_color = {0, 0, 0, 1};
    s.stroke_width = 1.0f;
    return s;
}

NodeShapeGeometry shape_of(ShapeOutline outline, ShapeBox box = {10, 20, 100, 60}) {
    NodeShapeGeometry g;
    g.outline = outline;
    g.box = box;
    return g;
}

TEST(NodeShapePaint, OpacitiesMultiplyTheAlphas) {
    Recording r;
    ShapeStyle s = plain_style();
    s.fill_opacity = 0.0f;
    s.stroke_color.a = 0.5f;
    s.stroke_opacity = 0.5f;
    diagram::render::paint_node_shape(r.context, shape_of(ShapeOutline::Rectangle), false, s, kLayers);
    EXPECT_TRUE(r.all<ui2::FillRoundedRectCmd>().empty());
    const auto strokes = r.all<ui2::StrokeRoundedRectCmd>();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_FLOAT_EQ(strokes[0]->color.a, 0.25f);
    EXPECT_EQ(strokes[0]->z, kLayers.stroke);
}

TEST(NodeShapePaint, FillPrecedesStrokeOnTheirOwnLayers) {
    Recording r;
    diagram::render::paint_node_shape(r.context, shape_of(ShapeOutline::RoundedRectangle), false, plain_style(),
                                      kLayers);
    ASSERT_EQ(r.size(), 2u);
    const auto* fill = std::get_if<ui2::FillRoundedRectCmd>(&r.list.commands[0]);
    const auto* stroke = std::get_if<ui2::StrokeRoundedRectCmd>(&r.list.commands[1]);
    ASSERT_TRUE(fill && stroke);
    EXPECT_EQ(fill->z, kLayers.fill);
    EXPECT_EQ(stroke->z, kLayers.stroke);
}

TEST(NodeShapePaint, TextOnlyOutlineDrawsOnlyInOutlineMode) {
    Recording r;
    diagram::render::paint_node_shape(r.context, shape_of(ShapeOutline::None), false, plain_style(), kLayers);
    EXPECT_EQ(r.size(), 0u);
    diagram::render::paint_node_shape(r.context, shape_of(ShapeOutline::None), true, plain_style(), kLayers);
    const auto strokes = r.all<ui2::StrokeRoundedRectCmd>();
    ASSERT_EQ(strokes.size(), 1u);
    EXPECT_EQ(strokes[0]->rect, (ui2::Rect{10, 20, 100, 60}));
    EXPECT_EQ(strokes[0]->radii, (ui2::CornerRadii{0, 0, 0, 0}));
}

TEST(NodeShapePaint, DoubleCircleRings) {
    struct Case {
        float gap;
        bool outline_only;
        std::vector<float> radii;
    };
    const Case cases[] = {{5, false, {30, 25}}, {30, false, {30}}, {45, false, {30}}, {5, true, {30}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gap << " " << c.outline_only);
        Recording r;
        NodeShapeGeometry g = shape_of(ShapeOutline::DoubleCircle, {0, 0, 60, 60});
        g.ring_gap = c.gap;
        diagram::render::paint_node_shape(r.context, g, c.outline_only, plain_style(), kLayers);
        std::vector<float> radii;
        for (const auto* s : r.all<ui2::StrokeCircleCmd>()) radii.push_back(s->radius);
        EXPECT_EQ(radii, c.radii);
    }
}

TEST(NodeShapePaint, SubroutineInnerLinesOnlyOutsideOutlineMode) {
    NodeShapeGeometry g = shape_of(ShapeOutline::Subroutine);
    g.inset = 8.0f;
    Recording normal;
    diagram::render::paint_node_shape(normal.context, g, false, plain_style(), kLayers);
    const auto lines = normal.all<ui2::DrawLineCmd>();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->from, glm::vec2(18, 20));
    EXPECT_EQ(lines[0]->to, glm::vec2(18, 80));
    EXPECT_EQ(lines[1]->from, glm::vec2(102, 20));
    Recording outline;
    diagram::render::paint_node_shape(outline.context, g, true, plain_style(), kLayers);
    EXPECT_TRUE(outline.all<ui2::DrawLineCmd>().empty());
    EXPECT_EQ(outline.all<ui2::StrokeRoundedRectCmd>().size(), 1u);
}

TEST(NodeShapePaint, CirclesAndEllipsesCentredInTheBox) {
    Recording r;
    diagram::render::paint_node_shape(r.context, shape_of(ShapeOutline::Circle), false, plain_style(), kLayers);
    diagram::render::paint_node_shape(r.context, shape_of(ShapeOutline::Ellipse), false, plain_style(), kLayers);
    diagram::render::paint_node_shape(r.context, shape_of(ShapeOutline::Stadium), false, plain_style(), kLayers);
    const auto circle = r.all<ui2::FillCircleCmd>();
    ASSERT_EQ(circle.size(), 1u);
    EXPECT_EQ(circle[0]->center, glm::vec2(60, 50));
    EXPECT_EQ(circle[0]->radius, 30.0f);
    const auto ellipse = r.all<ui2::StrokeEllipseCmd>();
    ASSERT_EQ(ellipse.size(), 1u);
    EXPECT_EQ(ellipse[0]->rx, 50.0f);
    EXPECT_EQ(ellipse[0]->ry, 30.0f);
    const auto stadium = r.all<ui2::FillRoundedRectCmd>();
    ASSERT_EQ(stadium.size(), 1u);
    EXPECT_EQ(stadium[0]->radii.top_left, 30.0f);
}

TEST(NodeShapePaint, PolygonKindsUseTheShapePolygon) {
    Recording r;
    diagram::render::paint_node_shape(r.context, shape_of(ShapeOutline::Parallelogram), false, plain_style(),
                                      kLayers);
    const auto fills = r.all<ui2::FillPolygonCmd>();
    ASSERT_EQ(fills.size(), 1u);
    float lo = 1e9f, hi = -1e9f;
    for (glm::vec2 p : fills[0]->points) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    EXPECT_FLOAT_EQ(lo, 1.0f);
    EXPECT_FLOAT_EQ(hi, 119.0f);
    // A solid closed polygon is stroked edge by edge.
    EXPECT_EQ(r.all<ui2::DrawLineCmd>().size(), 4u);
}

TEST(NodeShapePaint, KindsOutsideTheTableDrawNothing) {
    Recording r;
    diagram::render::paint_node_shape(r.context, shape_of(static_cast<ShapeOutline>(23)), false, plain_style(),
                                      kLayers);
    diagram::render::paint_node_shape(r.context, shape_of(static_cast<ShapeOutline>(200)), true, plain_style(),
                                      kLayers);
    EXPECT_EQ(r.size(), 0u);
}

TEST(NodeShapePaint, ShapeToViewScalesBoxAndLengths) {
    NodeShapeGeometry g = shape_of(ShapeOutline::RoundedRectangle);
    g.corner_radius = 4.0f;
    g.inset = 3.0f;
    g.ring_gap = 5.0f;
    g.cap_count = 2;
    diagram::render::RenderViewport view;
    view.zoom = 2.0f;
    view.offset = {5, 7};
    const NodeShapeGeometry v = diagram::render::shape_to_view(g, view);
    EXPECT_EQ(v.box, (ShapeBox{25, 47, 200, 120}));
    EXPECT_EQ(v.scale, 2.0f);
    EXPECT_EQ(v.corner_radius, 8.0f);
    EXPECT_EQ(v.inset, 6.0f);
    EXPECT_EQ(v.ring_gap, 10.0f);
    EXPECT_EQ(v.cap_count, 2);
    EXPECT_EQ(v.outline, ShapeOutline::RoundedRectangle);
}

TEST(NodeShapePaint, OwnPolygons) {
    const glm::vec2 pts[] = {{0, 0}, {10, 0}, {5, 8}};
    Recording none;
    diagram::render::paint_polygon(none.context, pts, 0, plain_style(), kLayers);
    EXPECT_EQ(none.size(), 0u);
    Recording clear;
    ShapeStyle s = plain_style();
    s.fill_color.a = 0.0f;
    diagram::render::paint_polygon(clear.context, pts, 3, s, kLayers);
    const auto fills = clear.all<ui2::FillPolygonCmd>();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->color.a, 0.0f);
    EXPECT_EQ(clear.all<ui2::DrawLineCmd>().size(), 3u);
}

TEST(NodeShapePaint, BodiesOfShapes) {
    using diagram::PathShape;
    EXPECT_FALSE(diagram::render::shape_has_body(shape_of(ShapeOutline::None)));
    EXPECT_TRUE(diagram::render::shape_has_body(shape_of(ShapeOutline::Cylinder)));
    NodeShapeGeometry path = shape_of(ShapeOutline::Path);
    for (PathShape p : {PathShape::BraceLeft, PathShape::BraceRight, PathShape::Braces, PathShape::Continuous,
                        PathShape::TimeEvent}) {
        path.path = p;
        EXPECT_FALSE(diagram::render::shape_has_body(path)) << int(p);
    }
    path.path = PathShape::Document;
    EXPECT_TRUE(diagram::render::shape_has_body(path));
}

// Stroke painter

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
    std::vector<std::pair<float, float>> top;
    for (const auto* l : lines) {
        if (l->from.y == 20 && l->to.y == 20) top.push_back({l->from.x, l->to.x});
    }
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
        EXPECT_NEAR(lines[0]->from.x, 0.0f, 1e-5f);
        EXPECT_NEAR(lines[0]->from.y, c.expect_radius, 1e-5f);
        float length = 0.0f;
        for (const auto* l : lines) length += glm::length(l->to - l->from);
        // Each corner is sampled as 8 chords.
        const float r0 = c.expect_radius;
        EXPECT_NEAR(length, 2 * (40 - 2 * r0) + 2 * (20 - 2 * r0) + 32 * 2 * r0 * std::sin(3.14159265f / 32), 1e-3f);
    }
}

TEST(StrokePainter, ClosedPolygons) {
    const glm::vec2 pts[] = {{0, 0}, {10, 0}, {5, 8}};
    const ShapeStyle s = plain_style();
    Recording none;
    StrokePainter(none.context, s, 0).stroke_closed_polygon(pts, 0);
    EXPECT_EQ(none.size(), 0u);
    Recording r;
    StrokePainter(r.context, s, 0).stroke_closed_polygon(pts, 3);
    const auto lines = r.all<ui2::DrawLineCmd>();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2]->from, pts[2]);
    EXPECT_EQ(lines[2]->to, pts[0]);
    // Dashed, the closing edge is part of the run.
    Recording d;
    const ShapeStyle ds = dashed(100);
    StrokePainter(d.context, ds, 0).stroke_closed_polygon(pts, 3);
    float length = 0.0f;
    for (const auto* l : d.all<ui2::DrawLineCmd>()) length += glm::length(l->to - l->from);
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
            EXPECT_EQ(p->style.fill_color.a, 0.0f);
            EXPECT_EQ(p->z, 6);
            // Commands are relative to the first point, divided by the scale.
            const auto cmds = p->path.commands();
            ASSERT_EQ(cmds.size(), 3u);
            EXPECT_EQ(cmds[0].point, glm::vec2(0, 0));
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
    EXPECT_EQ(lines[0]->from, glm::vec2(70, 50));
    Recording solid;
    const ShapeStyle plain = plain_style();
    StrokePainter(solid.context, plain, 0).stroke_circle({5, 5}, 3);
    EXPECT_EQ(solid.all<ui2::StrokeCircleCmd>().size(), 1u);
}

TEST(StrokePainter, QuarterArcPoints) {
    std::vector<glm::vec2> pts;
    diagram::render::append_quarter_arc_points(pts, {0, 0}, 10, 0.0f);
    ASSERT_EQ(pts.size(), 9u);
    EXPECT_EQ(pts[0], glm::vec2(10, 0));
    EXPECT_NEAR(pts[8].x, 0.0f, 1e-5f);
    EXPECT_NEAR(pts[8].y, 10.0f, 1e-5f);
}

TEST(StrokePainter, NonFiniteGeometryDrawsWithoutHanging) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float pattern[] = {4, 2};
    for (float bad : {inf, nan, 3e38f}) {
        SCOPED_TRACE(bad);
        ShapeStyle s = dashed(0.001f);
        Recording r;
        StrokePainter(r.context, s, 0).stroke_segment({0, 0}, {bad, 0});
        s.dash_pattern = pattern;
        StrokePainter(r.context, s, 0).stroke_segment({0, 0}, {bad, 0});
        s.dash_length = bad;
        s.dash_pattern = {};
        StrokePainter(r.context, s, 0).stroke_segment({0, 0}, {10, 0});
    }
}

// Cylinders

struct CylinderCase {
    ShapeOutline kind = ShapeOutline::Cylinder;
    std::uint8_t caps = 2;
    std::uint8_t far_cap = 0;
    float ratio = 0.0f;
};

NodeShapeGeometry cylinder(const CylinderCase& c, ShapeBox box = {10, 20, 100, 60}) {
    NodeShapeGeometry g = shape_of(c.kind, box);
    g.cap_count = c.caps;
    g.horizontal = c.far_cap;
    g.cap_ratio = c.ratio;
    return g;
}

TEST(CylinderPaint, OpaqueBodyAndCaps) {
    Recording r;
    diagram::render::paint_node_shape(r.context, cylinder({}), false, plain_style(), kLayers);
    const auto rects = r.all<ui2::FillRoundedRectCmd>();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(rects[0]->rect.y, 31.111f, 1e-3f);
    EXPECT_NEAR(rects[0]->rect.y + rects[0]->rect.height, 68.889f, 1e-3f);
    EXPECT_EQ(r.all<ui2::FillEllipseCmd>().size(), 2u);
    EXPECT_TRUE(r.all<ui2::FillPolygonCmd>().empty());
    const auto caps = r.all<ui2::StrokeEllipseCmd>();
    ASSERT_EQ(caps.size(), 1u);
    EXPECT_NEAR(caps[0]->center.y, 31.111f, 1e-3f);
    EXPECT_NEAR(caps[0]->ry, 11.111f, 1e-3f);
    const auto back = r.all<ui2::PolylineCmd>();
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0]->points.size(), 17u);
    EXPECT_NEAR(back[0]->points[0].x, 110.0f, 1e-4f);
    EXPECT_NEAR(back[0]->points[0].y, 68.889f, 1e-3f);
    EXPECT_NEAR(back[0]->points[8].x, 60.0f, 1e-4f);
    EXPECT_NEAR(back[0]->points[8].y, 80.0f, 1e-4f);
    EXPECT_NEAR(back[0]->points[16].x, 10.0f, 1e-4f);
    EXPECT_EQ(r.all<ui2::DrawLineCmd>().size(), 2u);  // the two sides
}

TEST(CylinderPaint, TranslucentFillIsOneSilhouette) {
    struct Case {
        CylinderCase cylinder;
        std::size_t points;
        glm::vec2 first, last;
    };
    const Case cases[] = {
        {{}, 34, {110, 31.111f}, {110, 68.889f}},
        {{ShapeOutline::Cylinder, 1, 1}, 19, {110, 68.889f}, {110, 20}},
        {{ShapeOutline::Cylinder, 1, 0}, 19, {110, 31.111f}, {110, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.cylinder.caps) << int(c.cylinder.far_cap));
        ShapeStyle s = plain_style();
        s.fill_color.a = 0.5f;
        Recording r;
        diagram::render::paint_node_shape(r.context, cylinder(c.cylinder), false, s, kLayers);
        const auto fills = r.all<ui2::FillPolygonCmd>();
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_TRUE(r.all<ui2::FillRoundedRectCmd>().empty());
        EXPECT_TRUE(r.all<ui2::FillEllipseCmd>().empty());
        ASSERT_EQ(fills[0]->points.size(), c.points);
        EXPECT_NEAR(fills[0]->points.front().x, c.first.x, 1e-3f);
        EXPECT_NEAR(fills[0]->points.front().y, c.first.y, 1e-3f);
        EXPECT_NEAR(fills[0]->points.back().x, c.last.x, 1e-3f);
        EXPECT_NEAR(fills[0]->points.back().y, c.last.y, 1e-3f);
    }
}

TEST(CylinderPaint, OneCapAtTheFarEnd) {
    Recording r;
    diagram::render::paint_node_shape(r.context, cylinder({ShapeOutline::Cylinder, 1, 1}), false, plain_style(),
                                      kLayers);
    const auto rects = r.all<ui2::FillRoundedRectCmd>();
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_NEAR(rects[0]->rect.y, 20.0f, 1e-4f);
    EXPECT_NEAR(rects[0]->rect.y + rects[0]->rect.height, 68.889f, 1e-3f);
    const auto cap = r.all<ui2::StrokeEllipseCmd>();
    ASSERT_EQ(cap.size(), 1u);
    EXPECT_NEAR(cap[0]->center.y, 68.889f, 1e-3f);
    // Sides and the flat top, no back half.
    EXPECT_EQ(r.all<ui2::DrawLineCmd>().size(), 3u);
    EXPECT_TRUE(r.all<ui2::PolylineCmd>().empty());
    EXPECT_EQ(r.all<ui2::FillEllipseCmd>().size(), 1u);
}

TEST(CylinderPaint, CapDepths) {
    struct Case {
        CylinderCase cylinder;
        ShapeBox box;
        float full_centre, back_centre;  // along the axis
        float depth;
    };
    const Case cases[] = {
        {{ShapeOutline::HorizontalCylinder, 2, 1, 0.0f}, {10, 20, 100, 60}, 102.8f, 17.2f, 7.2f},
        {{ShapeOutline::HorizontalCylinder, 2, 1, 0.3f}, {10, 20, 100, 60}, 92.0f, 28.0f, 18.0f},
        {{}, {0, 0, 100, 10}, 5.0f, 5.0f, 5.0f},  // flat box: the caps meet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full_centre);
        Recording r;
        diagram::render::paint_node_shape(r.context, cylinder(c.cylinder, c.box), false, plain_style(), kLayers);
        const bool vertical = c.cylinder.kind == ShapeOutline::Cylinder;
        const auto fills = r.all<ui2::FillEllipseCmd>();
        ASSERT_EQ(fills.size(), 2u);
        EXPECT_NEAR(vertical ? fills[0]->center.y : fills[0]->center.x, c.full_centre, 1e-3f);
        EXPECT_NEAR(vertical ? fills[1]->center.y : fills[1]->center.x, c.back_centre, 1e-3f);
        EXPECT_NEAR(vertical ? fills[0]->ry : fills[0]->rx, c.depth, 1e-3f);
        const auto body = r.all<ui2::FillRoundedRectCmd>();
        ASSERT_EQ(body.size(), 1u);
        EXPECT_NEAR(vertical ? body[0]->rect.height : body[0]->rect.width,
                    std::fabs(c.full_centre - c.back_centre), 1e-3f);
    }
}

TEST(CylinderPaint, DashedSidesStartAtTheCompleteCap) {
    Recording r;
    diagram::render::paint_node_shape(r.context, cylinder({}), false, dashed(20), kLayers);
    std::vector<const ui2::DrawLineCmd*> left;
    for (const auto* l : r.all<ui2::DrawLineCmd>()) {
        if (l->from.x == 10.0f && l->to.x == 10.0f) left.push_back(l);
    }
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(left[0]->from.y, 31.111f, 1e-3f);
    EXPECT_NEAR(left[0]->to.y, 51.111f, 1e-3f);
}

TEST(CylinderPaint, OutlineModeChangesNothing) {
    Recording normal, outline;
    diagram::render::paint_node_shape(normal.context, cylinder({}), false, plain_style(), kLayers);
    diagram::render::paint_node_shape(outline.context, cylinder({}), true, plain_style(), kLayers);
    EXPECT_EQ(normal.points(), outline.points());
    EXPECT_EQ(normal.size(), outline.size());
}

}  // namespace
