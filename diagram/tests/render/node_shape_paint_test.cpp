/*
 * Checks which drawing commands the node shape painter emits for each kind of outline, with which
 * geometry, colour and layer. A test fills in a shape and a style, paints into a recording context
 * and then picks the recorded commands out by type, so nothing is rendered. The expected numbers
 * follow from the fixture's box at (10, 20), 100 wide and 60 high, unless a test passes its own.
 * Scaling to the view, free polygons and the question of whether a shape has a body are checked
 * separately.
 */
#include "diagram/render/node_shape_paint.hpp"
#include "../support/recorded_drawing.hpp"
#include "../support/shape_fixtures.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using diagram::NodeShapeGeometry;
using diagram::ShapeOutline;
using diagram::render::ShapeLayers;
using diagram::render::ShapeStyle;
using diagram_test::Recording;
using model::StrokePattern;

// The two layers differ, so a fill drawn on the stroke's layer would be noticed.
constexpr ShapeLayers kLayers{3, 4};

using diagram_test::plain_style;
using diagram_test::shape_of;

// Colour alpha and opacity multiply: 0.5 * 0.5 gives a stroke alpha of 0.25. A fill opacity of 0
// leaves the fill command out altogether instead of recording a transparent one.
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
    // The size is asserted first because the next lines index the command list directly.
    ASSERT_EQ(r.size(), 2u);
    // get_if yields null when the command at that position has another type, so these two lookups
    // also pin the order: fill first, stroke second.
    const auto* fill = std::get_if<ui2::FillRoundedRectCmd>(&r.list.commands[0]);
    const auto* stroke = std::get_if<ui2::StrokeRoundedRectCmd>(&r.list.commands[1]);
    ASSERT_TRUE(fill && stroke);
    EXPECT_EQ(fill->z, kLayers.fill);
    EXPECT_EQ(stroke->z, kLayers.stroke);
}

// The third argument of paint_node_shape selects outline mode. A shape without an outline paints
// nothing normally, but in outline mode its box is stroked as a rectangle with square corners.
TEST(NodeShapePaint, TextOnlyOutlineDrawsOnlyInOutlineMode) {
    Recording r;
    diagram::render::paint_node_shape(r.context, shape_of(ShapeOutline::None), false, plain_style(), kLayers);
    EXPECT_EQ(r.size(), 0u);
    // The same recording can be reused without clearing, since the first call left it empty.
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
    // The 60 x 60 box gives an outer radius of 30 and the inner ring has 30 minus the gap. A gap
    // of 5 leaves 25, while gaps of 30 and 45 leave zero or less and drop the inner ring. Outline
    // mode keeps the outer ring alone, whatever the gap.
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
    // The inner lines stand one inset away from each side: 10 + 8 = 18 on the left and 110 - 8 =
    // 102 on the right, over the full height from 20 to 80.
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

// All three shapes go into one recording and are told apart by command type. The circle takes half
// the shorter side, 30, around the centre (60, 50); the ellipse takes half of each side; the
// stadium's corner radius is half its height.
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
    // The search starts from values far outside the box, so the first point replaces both.
    float lo = 1e9f, hi = -1e9f;
    for (glm::vec2 p : fills[0]->points) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
    }
    // The slant reaches past both sides by 0.15 of the height, 9 here: 10 - 9 = 1 and 110 + 9 =
    // 119.
    EXPECT_FLOAT_EQ(lo, 1.0f);
    EXPECT_FLOAT_EQ(hi, 119.0f);
    // A solid closed polygon is stroked edge by edge.
    EXPECT_EQ(r.all<ui2::DrawLineCmd>().size(), 4u);
}

// Numbers with no outline behind them must be ignored in both modes rather than fall back to some
// default shape.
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
    // Positions are scaled and then shifted, 10 * 2 + 5 = 25 and 20 * 2 + 7 = 47, while lengths
    // are only scaled. The cap count is a number of items, not a length, so it stays 2.
    const NodeShapeGeometry v = diagram::render::shape_to_view(g, view);
    EXPECT_EQ(v.box, (ui2::Rect{25, 47, 200, 120}));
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
    // A count of 0 draws nothing, even though the point array is not empty.
    diagram::render::paint_polygon(none.context, pts, 0, plain_style(), kLayers);
    EXPECT_EQ(none.size(), 0u);
    Recording clear;
    ShapeStyle s = plain_style();
    // A transparent fill colour still records the fill command here, followed by one line per
    // polygon edge.
    s.fill_color.a = 0.0f;
    diagram::render::paint_polygon(clear.context, pts, 3, s, kLayers);
    const auto fills = clear.all<ui2::FillPolygonCmd>();
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0]->color.a, 0.0f);
    EXPECT_EQ(clear.all<ui2::DrawLineCmd>().size(), 3u);
}

// For a path shape the answer depends on the path variant, not on the outline kind: the brace-like
// and open variants have no body, a document has one.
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

}  // namespace
