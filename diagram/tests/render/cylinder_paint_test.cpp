/*
 * Checks the drawing commands recorded when cylinder shapes are painted, upright or lying on their
 * side. A small case description is turned into geometry, handed to the painter, and the recorded
 * rectangles, ellipses, polygons and lines are read back by type. In the default box x runs from
 * 10 to 110 and y from 20 to 80, so expected positions are those edges, moved inward by the cap
 * depth where a cap sits.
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

constexpr ShapeLayers kLayers{3, 4};

using diagram_test::plain_style;
using diagram_test::shape_of;

ShapeStyle dashed(float length) {
    ShapeStyle s = plain_style();
    s.dash_kind = StrokePattern::Dashed;
    s.dash_length = length;
    return s;
}

// Filled by position in the case tables, so the member order matters. The defaults give an upright
// cylinder with two caps and the complete one at the top.
struct CylinderCase {
    ShapeOutline kind = ShapeOutline::Cylinder;
    std::uint8_t caps = 2;
    std::uint8_t far_cap = 0;
    float ratio = 0.0f;
};

NodeShapeGeometry cylinder(const CylinderCase& c, ui2::Rect box = {10, 20, 100, 60}) {
    NodeShapeGeometry g = shape_of(c.kind, box);
    g.cap_count = c.caps;
    // The field named horizontal receives the end that carries the complete cap, 0 near and 1 far.
    // The axis comes from the outline kind, so an upright cylinder can have 1 here.
    g.horizontal = c.far_cap;
    // A ratio of 0 selects the painter's own depth: 11.111 for the default upright box, 7.2 for
    // the same box lying down.
    g.cap_ratio = c.ratio;
    return g;
}

TEST(CylinderPaint, OpaqueBodyAndCaps) {
    Recording r;
    diagram::render::paint_node_shape(r.context, cylinder({}), false, plain_style(), kLayers);
    const auto rects = r.all<ui2::FillRoundedRectCmd>();
    ASSERT_EQ(rects.size(), 1u);
    // The body spans the two cap centres: from 20 + 11.111 = 31.111 down to 80 - 11.111 = 68.889.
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
    // Sixteen segments trace the lower half of the back cap from the right edge, through the
    // bottom at index 8, to the left edge.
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
    // Two caps give two arcs of 17 points, 34 in all; one cap gives 17 plus the two corners of the
    // flat end, 19.
    const Case cases[] = {
        {{}, 34, {110, 31.111f}, {110, 68.889f}},
        {{ShapeOutline::Cylinder, 1, 1}, 19, {110, 68.889f}, {110, 20}},
        {{ShapeOutline::Cylinder, 1, 0}, 19, {110, 31.111f}, {110, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.cylinder.caps) << int(c.cylinder.far_cap));
        ShapeStyle s = plain_style();
        // Separate translucent body and caps would blend twice where they overlap, so a single
        // polygon has to carry the whole fill.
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
        ui2::Rect box;
        float full_centre, back_centre;  // along the axis
        float depth;
    };
    // Lying down, the depth scales with the height of 60: ratio 0.3 gives 18, so the centres are
    // 110 - 18 = 92 and 10 + 18 = 28. In the box 10 high the depth is held to half the height, so
    // both centres fall on 5.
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
        // The complete cap is filled first, then the back one; the indexes rely on that order.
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
    // The side is 37.778 long; after a dash of 20 the remaining 17.778 falls within the gap, so
    // one piece is left.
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
