/*
 * Checks how path shapes are built and painted, and which node shapes can supply a single closed
 * outline path. The tests build a geometry with a small helper, paint it into a recording context
 * and look at the fills, strokes, dashes and placement of the recorded path commands. Later tests
 * run through every node shape and path variant at several box sizes, first to prove that outlines
 * and painted points stay within the box, then to prove that boxes with infinite or undefined
 * numbers do not throw.
 */
#include "diagram/render/path_shape.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/path_shape_inset.hpp"
#include "../support/recorded_drawing.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using diagram::NodeShapeGeometry;
using diagram::ShapeOutline;
using diagram::render::PathFillRole;
using diagram::render::ShapeLayers;
using diagram::render::ShapeStyle;
using diagram_test::Recording;
using Sub = diagram::PathShape;
using Verb = ui2::VectorPath::Verb;

// The layers differ on purpose: a command with both a visible fill and a visible stroke could not
// satisfy the layer checks for both.
constexpr ShapeLayers kLayers{1, 2};

// Sets the fields directly, without going through a diagram node. The inset defaults to 0, so a
// caller who wants the variant's usual inset has to pass it.
NodeShapeGeometry path_shape(Sub sub, ui2::Rect box = {0, 0, 100, 100}, float unit = 1.0f, float inset = 0.0f) {
    NodeShapeGeometry g;
    g.outline = ShapeOutline::Path;
    g.path = sub;
    g.box = box;
    g.scale = unit;
    g.inset = inset;
    return g;
}

// Both colours are opaque because the tests below count a fill or stroke by its alpha being above
// zero.
ShapeStyle plain_style() {
    ShapeStyle s;
    s.fill_color = {1, 1, 1, 1};
    s.stroke_color = {0, 0, 0, 1};
    return s;
}

TEST(PathShapePaint, EmptyBoxDrawsNothing) {
    Recording r;
    // A width of 0 is enough to make the box empty, although the height is 50.
    diagram::render::paint_path_shape(r.context, path_shape(Sub::Cloud, {0, 0, 0, 50}), false, plain_style(),
                                      kLayers);
    EXPECT_EQ(r.size(), 0u);
    EXPECT_TRUE(diagram::render::flatten_path_shape_outline(path_shape(Sub::Cloud, {0, 0, 0, 50})).contours().empty());
    EXPECT_FALSE(diagram::render::flatten_path_shape_outline(path_shape(Sub::Cloud)).contours().empty());
}

// (fills, strokes) drawn in each mode.
TEST(PathShapePaint, OutlineOnlyModes) {
    // The braces have nothing to fill, so their counts are the same in both modes. The other rows
    // lose their inner details in outline mode: the framed circle, for example, drops the second
    // fill, its inner disc.
    struct Case {
        Sub sub;
        int normal_fills, normal_strokes, outline_fills, outline_strokes;
    };
    const Case cases[] = {
        {Sub::DataStore, 1, 1, 1, 1},  // outline mode: the rectangle, filled and stroked
        {Sub::Documents, 1, 2, 1, 1},  // sheet edges are details
        {Sub::BraceLeft, 0, 1, 0, 1},
        {Sub::Braces, 0, 2, 0, 2},
        {Sub::Person, 1, 2, 1, 1},     // separate silhouette
        {Sub::FramedCircle, 2, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.sub));
        for (bool outline : {false, true}) {
            Recording r;
            diagram::render::paint_node_shape(r.context, path_shape(c.sub), outline, plain_style(), kLayers);
            int fills = 0, strokes = 0;
            for (const auto* p : r.all<ui2::DrawPathCmd>()) {
                // Fills and strokes use the same command type, so the visible colour decides which
                // of the two a command is.
                if (p->style.fill_color.a > 0) {
                    ++fills;
                    EXPECT_EQ(p->z, kLayers.fill);
                }
                if (p->style.stroke_color.a > 0) {
                    ++strokes;
                    EXPECT_EQ(p->z, kLayers.stroke);
                }
            }
            EXPECT_EQ(fills, outline ? c.outline_fills : c.normal_fills) << outline;
            EXPECT_EQ(strokes, outline ? c.outline_strokes : c.normal_strokes) << outline;
        }
    }
}

TEST(PathShapePaint, StrokeColouredFillTakesTheFillOpacity) {
    ShapeStyle s = plain_style();
    s.stroke_color = {0.2f, 0.3f, 0.4f, 1};
    s.fill_opacity = 0.5f;
    Recording r;
    diagram::render::paint_node_shape(r.context, path_shape(Sub::FramedCircle), false, s, kLayers);
    const auto paths = r.all<ui2::DrawPathCmd>();
    ASSERT_EQ(paths.size(), 3u);  // body fill, body stroke, inner disc
    // The inner disc is a fill painted in the stroke's colour. Its alpha is therefore the stroke's
    // 1 times the fill opacity of 0.5, not the stroke opacity.
    EXPECT_EQ(paths[2]->style.fill_color, glm::vec4(0.2f, 0.3f, 0.4f, 0.5f));
    EXPECT_EQ(paths[0]->style.fill_color.a, 0.5f);
}

TEST(PathShapePaint, DashPatterns) {
    const float own[] = {7, 2};
    struct Case {
        model::StrokePattern kind;
        bool own_pattern;
        std::vector<float> dashes;
        float scale;
    };
    // Dashed repeats the dash length of 5 for line and gap, while dotted gives 2 and 6 at a stroke
    // width of 2. A pattern of the style's own replaces either, and only then does the pattern
    // scale of 1.5 apply.
    const Case cases[] = {
        {model::StrokePattern::Dashed, false, {5, 5}, 1},
        {model::StrokePattern::Dotted, false, {2, 6}, 1},
        {model::StrokePattern::Solid, false, {}, 1},
        {model::StrokePattern::Solid, true, {7, 2}, 1.5f},  // the style's own pattern even when solid
        {model::StrokePattern::Dashed, true, {7, 2}, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << c.own_pattern);
        ShapeStyle s = plain_style();
        s.dash_kind = c.kind;
        s.dash_length = 5;
        s.stroke_width = 2;
        s.pattern_scale = 1.5f;
        if (c.own_pattern) s.dash_pattern = own;
        Recording r;
        diagram::render::paint_node_shape(r.context, path_shape(Sub::Cloud), false, s, kLayers);
        const auto paths = r.all<ui2::DrawPathCmd>();
        // The fill comes first and the stroke second, so the dashes are read from index 1.
        ASSERT_EQ(paths.size(), 2u);
        EXPECT_EQ(paths[1]->dashes, c.dashes);
        EXPECT_EQ(paths[1]->style.dash_scale, c.scale);
        EXPECT_EQ(paths[1]->style.stroke_width, 2.0f);
    }
}

TEST(PathShapePaint, PathsDoNotDependOnPosition) {
    Recording a, b;
    diagram::render::paint_node_shape(a.context, path_shape(Sub::Cloud, {0, 0, 80, 40}), false, plain_style(), kLayers);
    diagram::render::paint_node_shape(b.context, path_shape(Sub::Cloud, {300, 70, 80, 40}), false, plain_style(),
                                      kLayers);
    const auto pa = a.all<ui2::DrawPathCmd>();
    const auto pb = b.all<ui2::DrawPathCmd>();
    // Without equal counts the index into the second list could run past its end.
    ASSERT_EQ(pa.size(), pb.size());
    for (std::size_t i = 0; i < pa.size(); ++i) {
        // The four-iterator form of equal also compares the lengths, so a path that merely begins
        // like the other does not pass.
        EXPECT_TRUE(std::equal(pa[i]->path.commands().begin(), pa[i]->path.commands().end(),
                               pb[i]->path.commands().begin(), pb[i]->path.commands().end()));
        // The position travels in the placement offset alone, which is why the path commands can
        // be the same for both boxes.
        EXPECT_EQ(pb[i]->placement.offset, glm::vec2(300, 70));
    }
}

TEST(NodeOutlinePath, WhichShapesHaveOne) {
    struct Case {
        ShapeOutline outline;
        Sub sub;
        bool has;
    };
    // Shapes made of several parts, such as the double circle, the cylinders and the subroutine,
    // have no single outline. The path variant decides only in the rows with the Path outline;
    // elsewhere Document is a filler. Number 23 stands for no known outline and gives nothing.
    const Case cases[] = {
        {ShapeOutline::Rectangle, Sub::Document, true},     {ShapeOutline::RoundedRectangle, Sub::Document, true},
        {ShapeOutline::Stadium, Sub::Document, true},       {ShapeOutline::Circle, Sub::Document, true},
        {ShapeOutline::Ellipse, Sub::Document, true},       {ShapeOutline::Diamond, Sub::Document, true},
        {ShapeOutline::NotchedPentagon, Sub::Document, true}, {ShapeOutline::Path, Sub::Document, true},
        {ShapeOutline::None, Sub::Document, false},         {ShapeOutline::DoubleCircle, Sub::Document, false},
        {ShapeOutline::Cylinder, Sub::Document, false},     {ShapeOutline::HorizontalCylinder, Sub::Document, false},
        {ShapeOutline::Subroutine, Sub::Document, false},   {ShapeOutline::Path, Sub::Documents, false},
        {ShapeOutline::Path, Sub::Person, false},           {static_cast<ShapeOutline>(23), Sub::Document, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.outline) << " " << int(c.sub));
        NodeShapeGeometry g = path_shape(c.sub, {10, 20, 100, 60});
        g.outline = c.outline;
        const auto path = diagram::render::node_shape_outline_path(g);
        EXPECT_EQ(path.has_value(), c.has);
        if (path) {
            EXPECT_EQ(path->commands().back().verb, Verb::Close);
        }
    }
    NodeShapeGeometry circle = path_shape(Sub::Document, {10, 20, 100, 60});
    circle.outline = ShapeOutline::Circle;
    // The circle has its centre at (60, 50) and a radius of 30, so the path begins at its
    // rightmost point, (90, 50), in the coordinates of the box itself.
    EXPECT_EQ(diagram::render::node_shape_outline_path(circle)->commands().front().point, glm::vec2(90, 50));
}

// Every shape at a tiny and a wide size: its outline is closed and lies in
// the box, and so does everything painted for it (only the parallelograms'
// slant reaches past the sides, by half its indent).
struct SizedShape {
    NodeShapeGeometry shape;
    std::string name;
};

// Collects geometries in two rounds: every node shape by way of a real node, then every path
// variant built directly, which also reaches variants that no node shape leads to. The second
// round looks up each variant's inset itself. It ends at TimeEvent, so a variant numbered after
// that would not be covered until the bound is raised.
std::vector<SizedShape> every_shape(ui2::Rect box) {
    std::vector<SizedShape> out;
    for (unsigned s = 0; s <= diagram::kLastNodeShape; ++s) {
        diagram::DiagramNode node;
        node.shape = static_cast<model::NodeShape>(s);
        out.push_back({diagram::node_shape_geometry(node, box, 6.0f), "shape " + std::to_string(s)});
    }
    for (std::uint32_t sub = 0; sub <= static_cast<std::uint32_t>(Sub::TimeEvent); ++sub) {
        NodeShapeGeometry g = path_shape(static_cast<Sub>(sub), box, 1, diagram::render::path_shape_inset(static_cast<Sub>(sub)));
        out.push_back({g, "variant " + std::to_string(sub)});
    }
    return out;
}

TEST(NodeOutlinePath, EveryShapeClosedAndInsideItsBox) {
    struct Size {
        ui2::Rect box;
        bool outline_only;
    };
    // The tiny box is painted in outline mode and the wide one in full. Neither starts at the
    // origin, so a shape that ignored its position would fall outside.
    for (const Size size : {Size{{5, 7, 4, 3}, true}, Size{{-50, 20, 400, 40}, false}}) {
        for (const SizedShape& s : every_shape(size.box)) {
            SCOPED_TRACE(testing::Message() << s.name << " in " << size.box.width << "x" << size.box.height);
            // The limits come from the geometry's own box, not from the size requested above.
            const ui2::Rect& b = s.shape.box;
            const bool slanted =
                s.shape.outline == ShapeOutline::Parallelogram || s.shape.outline == ShapeOutline::ParallelogramInv;
            // In the wide box a parallelogram may pass the sides by 0.15 * 40 = 6, plus a rounding
            // allowance of about 0.4 that grows with the width. Other shapes get the rounding
            // allowance alone.
            const float slack_x = (slanted ? 0.15f * b.height : 0.0f) + 1e-3f * (1 + b.width);
            const float slack_y = 1e-3f * (1 + b.height);
            const auto inside = [&](glm::vec2 p) {
                return p.x >= b.x - slack_x && p.x <= b.x + b.width + slack_x && p.y >= b.y - slack_y &&
                       p.y <= b.y + b.height + slack_y;
            };
            // node_shape_outline_path returns nothing for path variants such as Documents and
            // Person, so path shapes take their outline from build_path_shape, where those can be
            // checked too.
            std::optional<ui2::VectorPathBuilder> outline =
                s.shape.outline == ShapeOutline::Path ? diagram::render::build_path_shape(s.shape).outline
                                                      : diagram::render::node_shape_outline_path(s.shape);
            if (outline) {
                ASSERT_FALSE(outline->commands().empty());
                EXPECT_EQ(outline->commands().back().verb, Verb::Close);
                // Curves can be tested against the box only as points, so the outline is turned
                // into contours first.
                const ui2::VectorPath flat = outline->build(0.05f);
                for (const auto& contour : flat.contours()) {
                    // The last command being a close proves this for the final contour only; the
                    // flag covers each one.
                    EXPECT_TRUE(contour.closed);
                    for (glm::vec2 p : contour.points) EXPECT_TRUE(inside(p)) << p.x << "," << p.y;
                }
            }
            Recording r;
            diagram::render::paint_node_shape(r.context, s.shape, size.outline_only, plain_style(), kLayers);
            // The outline check says nothing about inner lines and details, so the painted points
            // are tested as well, including for shapes that have no outline path.
            for (glm::vec2 p : r.points()) EXPECT_TRUE(inside(p)) << p.x << "," << p.y;
        }
    }
}

// NaN makes every ordered comparison false, so a plain test for a width of zero or less would let
// such a box through to the drawing code. Nothing is expected of the result here, only that
// painting and flattening both return normally.
TEST(PathShapePaint, NonFiniteBoxesDrawWithoutThrowing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const ui2::Rect box : {ui2::Rect{nan, 0, 10, 10}, ui2::Rect{0, 0, inf, 10}, ui2::Rect{0, 0, 10, nan},
                               ui2::Rect{inf, inf, 10, 10}}) {
        for (const SizedShape& s : every_shape(box)) {
            SCOPED_TRACE(s.name);
            Recording r;
            EXPECT_NO_THROW(diagram::render::paint_node_shape(r.context, s.shape, false, plain_style(), kLayers));
            // Flattening is called for all shapes, including those whose outline is not a path.
            EXPECT_NO_THROW(diagram::render::flatten_path_shape_outline(s.shape));
        }
    }
}

}  // namespace
