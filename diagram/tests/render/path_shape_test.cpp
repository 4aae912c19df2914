/*
 * Builds shape variants with build_path_shape and compares the resulting outlines and layers with
 * hand-worked coordinates. Most cases go through path_shape for the input and ends for the output,
 * so they list one point per drawing command and leave out Close. Layers are addressed by index,
 * which makes their order part of what is pinned here. The size helpers for the person, bucket and
 * folder shapes and the rounded rectangle path are also called directly.
 */
#include "diagram/render/path_shape.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using diagram::NodeShapeGeometry;
using diagram::ShapeOutline;
using diagram::render::PathFillRole;
using Sub = diagram::PathShape;
using Verb = ui2::VectorPath::Verb;

// The default 100 x 100 box at the origin lets expected coordinates read as percentages of the
// side. Cases that test a cap or a floor pass another box, unit or inset.
NodeShapeGeometry path_shape(Sub sub, ui2::Rect box = {0, 0, 100, 100}, float unit = 1.0f, float inset = 0.0f) {
    NodeShapeGeometry g;
    g.outline = ShapeOutline::Path;
    g.path = sub;
    g.box = box;
    g.scale = unit;
    g.inset = inset;
    return g;
}

// End points of the commands, in order.
std::vector<glm::vec2> ends(const ui2::VectorPathBuilder& path) {
    std::vector<glm::vec2> out;
    for (const auto& c : path.commands()) {
        // Close adds no end point, so it is skipped. After a Close, an index into the result no
        // longer matches the index into commands(), and curve control points are not in the result
        // at all.
        if (c.verb != Verb::Close) out.push_back(c.point);
    }
    return out;
}

// The tolerance covers expectations rounded to three decimals, such as 91.667 for 100 - 25/3.
void expect_point(glm::vec2 got, glm::vec2 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

TEST(PathShapeBuild, DocumentWaveBottom) {
    const auto shape = diagram::render::build_path_shape(path_shape(Sub::Document));
    const auto cmds = shape.outline.commands();
    // Must be an ASSERT, because the lines below index up to cmds[7]. Index 2 ends the right side,
    // 3 to 6 are the four quarters of the wave, each 25 wide, and 7 closes the path.
    ASSERT_EQ(cmds.size(), 8u);
    EXPECT_EQ(cmds[2].point, glm::vec2(100, 90));
    ASSERT_EQ(cmds[3].verb, Verb::CubicTo);
    // The wave swings 10 around y 90. A sine quarter of that height leaves its midline with slope
    // 10 * pi/2 per quarter, so a third of the way along the tangent is 10 * pi/6 = 5.236, giving
    // 90 - 5.236 = 84.764. The second control point is level with the crest at 80.
    expect_point(cmds[3].control1, {91.667f, 84.764f});
    expect_point(cmds[3].control2, {83.333f, 80});
    expect_point(cmds[3].point, {75, 80});
    expect_point(cmds[4].point, {50, 90});
    expect_point(cmds[5].point, {25, 100});
    expect_point(cmds[6].point, {0, 90});
    EXPECT_EQ(cmds[7].verb, Verb::Close);
    ASSERT_EQ(shape.layers.size(), 1u);
    EXPECT_EQ(shape.layers[0].fill_role, PathFillRole::Fill);
    EXPECT_FALSE(shape.layers[0].detail);
}

TEST(PathShapeBuild, StackedSheets) {
    const auto docs = diagram::render::build_path_shape(path_shape(Sub::Documents));
    const auto pts = ends(docs.outline);
    expect_point(pts.front(), {0, 16});
    // The tail climbs the right and top edges of the sheets behind. Each sheet is shifted by 8, so
    // the front one starts at y 16 and ends at x 84.
    const std::vector<glm::vec2> tail = {{84, 82}, {92, 82}, {92, 74}, {100, 74}, {100, 0},
                                         {16, 0},  {16, 8},  {8, 8},   {8, 16}};
    // Comparing from the end avoids depending on how many wave commands come first. Without this
    // check the unsigned subtraction below would wrap for a short path.
    ASSERT_GE(pts.size(), tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i) expect_point(pts[pts.size() - tail.size() + i], tail[i]);
    ASSERT_EQ(docs.layers.size(), 2u);
    EXPECT_TRUE(docs.layers[1].detail);

    // Offsets capped by the inset and a fifth of each side: sx 4, sy 5.
    const auto stacked = diagram::render::build_path_shape(path_shape(Sub::StackedProcesses, {0, 0, 20, 200}, 1, 5));
    const auto s = ends(stacked.outline);
    // Two steps of 5 put the front sheet's top at y 10, and two steps of 4 put its right edge at
    // 20 - 8 = 12. The next sheet ends one step further out, at 20 - 4 = 16 and 200 - 5 = 195.
    expect_point(s[0], {0, 10});
    expect_point(s[1], {0, 200});
    expect_point(s[2], {12, 200});
    expect_point(s[4], {16, 195});
}

TEST(PathShapeBuild, DecorationPositions) {
    // The points are only the start of the chosen layer's path; anything after them is not
    // compared.
    struct Case {
        const char* what;
        NodeShapeGeometry shape;
        std::size_t layer;
        std::vector<glm::vec2> points;
    };
    // The rows show where sizes are capped. The lined document asks for an inset of 30 but gets a
    // quarter of the width, 25, and x 25 is where the wave is lowest, so the line runs to y 100.
    // The small time event is 12 high, centred at (100 - 12) / 2 = 44. The right brace's 80 is the
    // left brace's 20 measured from the other side.
    const Case cases[] = {
        {"lined document ends on the wave", path_shape(Sub::LinedDocument, {0, 0, 100, 100}, 1, 30), 1,
         {{25, 0}, {25, 100}}},
        {"left brace", path_shape(Sub::BraceLeft), 0, {{20, 0}}},
        {"flat brace", path_shape(Sub::BraceLeft, {0, 0, 400, 20}), 0, {{4, 0}}},
        {"right brace mirrored", path_shape(Sub::BraceRight), 0, {{80, 0}}},
        {"browser separator", path_shape(Sub::Browser), 3, {{0, 18}, {100, 18}}},
        {"tagged process", path_shape(Sub::TaggedProcess, {0, 0, 100, 50}), 1, {{90, 50}, {100, 40}}},
        {"time event glyph", path_shape(Sub::TimeEvent, {0, 0, 30, 20}), 0, {{0, 0}, {20, 0}, {0, 20}, {20, 20}}},
        {"small time event", path_shape(Sub::TimeEvent, {0, 0, 100, 100}, 0.5f), 0,
         {{0, 44}, {12, 44}, {0, 56}, {12, 56}}},
        {"continuous chevrons", path_shape(Sub::Continuous, {0, 0, 400, 20}), 0, {{3, 0}, {0, 10}, {3, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto shape = diagram::render::build_path_shape(c.shape);
        // A failed ASSERT leaves the whole test, so the cases after it do not run; SCOPED_TRACE
        // names the one that stopped it.
        ASSERT_GT(shape.layers.size(), c.layer);
        const auto pts = ends(shape.layers[c.layer].path);
        ASSERT_GE(pts.size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) expect_point(pts[i], c.points[i]);
    }
}

TEST(PathShapeBuild, OutlineCorners) {
    struct Case {
        const char* what;
        NodeShapeGeometry shape;
        std::vector<glm::vec2> points;
    };
    // A repeated first point means the top edge has no length: the delay's arc begins at once on
    // the left edge. The narrow folder's tab is held to the box width of 20, and the notch is 28
    // deep on a width of 200 but 20 on a width of 100.
    const Case cases[] = {
        {"delay arc from the left edge", path_shape(Sub::Delay, {0, 0, 100, 200}), {{0, 0}, {0, 0}}},
        {"display", path_shape(Sub::Display, {0, 0, 20, 200}), {{5, 0}, {5, 0}}},
        {"folder tab", path_shape(Sub::Folder), {{0, 0}, {38, 0}, {38, 13.793f}, {100, 13.793f}}},
        {"narrow folder", path_shape(Sub::Folder, {0, 0, 20, 200}), {{0, 0}, {20, 0}, {20, 14}}},
        {"input notch", path_shape(Sub::InputSignal, {0, 0, 200, 100}), {{0, 0}, {200, 0}, {172, 50}}},
        {"square input", path_shape(Sub::InputSignal), {{0, 0}, {100, 0}, {80, 50}}},
        {"person", path_shape(Sub::Person), {{34.2807f, 39.79f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto pts = ends(diagram::render::build_path_shape(c.shape).outline);
        ASSERT_GE(pts.size(), c.points.size());
        for (std::size_t i = 0; i < c.points.size(); ++i) expect_point(pts[i], c.points[i]);
    }
}

TEST(PathShapeBuild, PictogramProportions) {
    // The first three values are the arguments, the last three the expected head_radius, body_top
    // and corner_radius. In each row body_top is 1.73 times the head radius, as in 23 * 1.73 =
    // 39.79.
    struct Person {
        float w, h, u, r, t, c;
    };
    // The second row shows the corner radius yielding to a short body: 100 - 79.58 leaves 20.42,
    // and 0.45 of that is 9.189 rather than 17.7.
    for (const Person p : {Person{100, 100, 1, 23, 39.79f, 17.7f}, Person{200, 100, 1, 46, 79.58f, 9.189f},
                           Person{100, 100, 2, 32, 55.36f, 17.7f}}) {
        SCOPED_TRACE(testing::Message() << p.w << "x" << p.h << " u" << p.u);
        const auto got = diagram::render::person_proportions(p.w, p.h, p.u);
        EXPECT_NEAR(got.head_radius, p.r, 1e-3f);
        EXPECT_NEAR(got.body_top, p.t, 1e-3f);
        EXPECT_NEAR(got.corner_radius, p.c, 1e-3f);
    }
    struct Rim {
        float w, depth;
    };
    // Widths 20 and 10 share the depth 5, and doubling the width from 100 to 200 gives 12 instead
    // of 16, so both ends of the range are limited.
    for (const Rim r : {Rim{100, 8}, Rim{200, 12}, Rim{20, 5}, Rim{10, 5}}) {
        EXPECT_FLOAT_EQ(diagram::render::bucket_rim_depth(r.w, 1), r.depth) << r.w;
    }
    EXPECT_NEAR(diagram::render::folder_tab_height(100, 1), 13.793f, 1e-3f);
    EXPECT_FLOAT_EQ(diagram::render::folder_tab_height(200, 1), 14.0f);
    EXPECT_FLOAT_EQ(diagram::render::folder_tab_height(10, 1), 8.0f);
}

TEST(PathShapeBuild, BrowserAddressBar) {
    struct Case {
        float unit;
        float left, right, top, bottom;
    };
    // Doubling the unit doubles the vertical positions and the right margin, 12 to 24. The left
    // edge moves only from 44 to 60, so the bar shrinks from 44 to 16 wide.
    for (const Case c : {Case{1, 44, 88, 4, 14}, Case{2, 60, 76, 8, 28}}) {
        SCOPED_TRACE(c.unit);
        const auto shape = diagram::render::build_path_shape(path_shape(Sub::Browser, {0, 0, 100, 100}, c.unit));
        ASSERT_EQ(shape.layers.size(), 4u);
        EXPECT_EQ(shape.layers[1].fill_role, PathFillRole::Stroke);
        EXPECT_FALSE(shape.layers[1].stroked);
        const auto bar = ui2::VectorPathBuilder(shape.layers[2].path).build(0.1f);
        // The bounds start inverted so that the first point replaces them. A bar without points
        // keeps these values and fails all four comparisons.
        float lo = 1e9f, hi = -1e9f, top = 1e9f, bottom = -1e9f;
        for (const auto& contour : bar.contours()) {
            for (glm::vec2 p : contour.points) {
                lo = std::min(lo, p.x);
                hi = std::max(hi, p.x);
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
        }
        EXPECT_NEAR(lo, c.left, 1e-3f);
        EXPECT_NEAR(hi, c.right, 1e-3f);
        EXPECT_NEAR(top, c.top, 1e-3f);
        EXPECT_NEAR(bottom, c.bottom, 1e-3f);
    }
}

TEST(PathShapeBuild, UnknownVariantIsEmpty) {
    // The cast makes values the builder has no shape for. They must give an empty result rather
    // than some default shape.
    for (std::uint32_t code : {35u, 36u, 1000u}) {
        const auto shape = diagram::render::build_path_shape(path_shape(static_cast<Sub>(code)));
        EXPECT_TRUE(shape.outline.commands().empty());
        EXPECT_TRUE(shape.layers.empty());
        EXPECT_FALSE(shape.separate_outline);
    }
}

TEST(PathShapeBuild, RoundedRectPath) {
    const auto square = ends(diagram::render::rounded_rect_path({10, 10}, {40, 20}, 0));
    // With radius 0 there are exactly four points, so no zero-size corner curves are emitted.
    EXPECT_EQ(square, (std::vector<glm::vec2>{{10, 10}, {50, 10}, {50, 30}, {10, 30}}));
    // The radius is cut to half the smaller side.
    const auto round = ends(diagram::render::rounded_rect_path({0, 0}, {40, 20}, 50));
    // Half of 20 is 10, so the radius of 50 becomes 10: the path starts that far along the top
    // edge and its last corner comes back to the same point.
    EXPECT_EQ(round.front(), glm::vec2(10, 0));
    expect_point(round.back(), {10, 0});
}

}  // namespace
