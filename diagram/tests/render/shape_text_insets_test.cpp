/*
 * Checks how much room an outline takes from each side of its box, and the rectangle left for text
 * after padding and bands. A table compares resolved insets per outline, while other tests look at
 * the rule behind them: a share of the side's own extent plus a share of the cross extent, held
 * between two bounds. The last test runs the full range of shapes and variants through
 * shape_text_rect and requires a usable rectangle inside the box.
 */
#include "diagram/render/shape_text_insets.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/render/path_shape_inset.hpp"
#include "../support/shape_fixtures.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using diagram::NodeShapeGeometry;
using diagram::ShapeOutline;
using diagram::common::TextInsets;
using Sub = diagram::PathShape;

using diagram_test::cylinder;
using diagram_test::geometry;
using diagram_test::path;

// Works on its own copy, so a table entry can adjust a fixture's geometry inline.
NodeShapeGeometry with_ratio(NodeShapeGeometry g, float ratio) {
    g.cap_ratio = ratio;
    return g;
}

void expect_insets(const TextInsets& got, const TextInsets& want) {
    EXPECT_NEAR(got.left, want.left, 0.01f);
    EXPECT_NEAR(got.right, want.right, 0.01f);
    EXPECT_NEAR(got.top, want.top, 0.01f);
    EXPECT_NEAR(got.bottom, want.bottom, 0.01f);
}

TEST(ShapeTextInsets, CaseTable) {
    struct Case {
        const char* what;
        NodeShapeGeometry shape;
        TextInsets insets;
    };
    // The values match a box of 100 x 50. Stadium: half the height, 25. Ellipse: (1 - 1/sqrt(2)) /
    // 2 of each extent, 14.64 and 7.32. Hexagon: a quarter of the height unless a ratio is given,
    // and 0.2 * 50 = 10. Horizontal cylinder: a cap is 0.12 * 50 = 6, one at the plain end and two
    // at the other; with ratio 0.5 the cap is 25. Kinds and variants outside the enums get no
    // inset.
    const Case cases[] = {
        {"rectangle", geometry(ShapeOutline::Rectangle), {0, 0, 0, 0}},
        {"stadium", geometry(ShapeOutline::Stadium), {25, 25, 0, 0}},
        {"ellipse", geometry(ShapeOutline::Ellipse), {14.64f, 14.64f, 7.32f, 7.32f}},
        {"diamond", geometry(ShapeOutline::Diamond), {25, 25, 12.5f, 12.5f}},
        {"diamond ignores the ratio", with_ratio(geometry(ShapeOutline::Diamond), 0.2f), {25, 25, 12.5f, 12.5f}},
        {"hexagon", geometry(ShapeOutline::Hexagon), {12.5f, 12.5f, 0, 0}},
        {"hexagon with ratio", with_ratio(geometry(ShapeOutline::Hexagon), 0.2f), {10, 10, 0, 0}},
        {"parallelogram", geometry(ShapeOutline::Parallelogram), {15, 15, 0, 0}},
        {"triangle", geometry(ShapeOutline::Triangle), {25, 25, 25, 0}},
        {"inverted triangle", geometry(ShapeOutline::TriangleInv), {25, 25, 0, 25}},
        {"sloped", geometry(ShapeOutline::SlopedRect), {0, 0, 15, 0}},
        {"vertical cylinder", cylinder(ShapeOutline::Cylinder, 2, 0), {0, 0, 22.22f, 11.11f}},
        {"vertical cylinder, cap below", cylinder(ShapeOutline::Cylinder, 2, 1), {0, 0, 11.11f, 22.22f}},
        {"horizontal cylinder", cylinder(ShapeOutline::HorizontalCylinder, 2, 1), {6, 12, 0, 0}},
        {"horizontal cylinder with ratio", cylinder(ShapeOutline::HorizontalCylinder, 2, 0, 0.5f), {50, 25, 0, 0}},
        {"subroutine", [] { auto g = geometry(ShapeOutline::Subroutine); g.inset = 8; return g; }(), {8, 8, 0, 0}},
        {"double circle", [] { auto g = geometry(ShapeOutline::DoubleCircle); g.ring_gap = 5; return g; }(), {5, 5, 5, 5}},
        {"document", path(Sub::Document), {0, 0, 0, 10}},
        {"lined document", path(Sub::LinedDocument), {8, 0, 0, 10}},
        {"stacked processes", path(Sub::StackedProcesses), {0, 10, 10, 0}},
        {"delay", path(Sub::Delay), {0, 25, 0, 0}},
        {"bucket at its clamps", path(Sub::Bucket), {14, 14, 16, 8}},
        {"folder", path(Sub::Folder), {0, 0, 8, 0}},
        {"time event", path(Sub::TimeEvent, {0, 0, 100, 50}, 2), {48, 0, 0, 0}},
        {"person", path(Sub::Person), {5.18f, 5.18f, 5.18f + 39.79f, 5.18f}},
        {"unknown kind", geometry(static_cast<ShapeOutline>(23)), {0, 0, 0, 0}},
        {"unknown variant", path(static_cast<Sub>(35)), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_insets(diagram::common::shape_text_insets(c.shape), c.insets);
    }
}

TEST(ShapeTextInsets, HorizontalCylinderCapIsBoundByTheBox) {
    // 0.12 h = 12 against a width of 16 (8 with two caps).
    NodeShapeGeometry g = cylinder(ShapeOutline::HorizontalCylinder, 1, 0);
    g.box = {0, 0, 16, 100};
    EXPECT_FLOAT_EQ(diagram::common::shape_cap_size(g), 12.0f);
    g.cap_count = 2;
    EXPECT_FLOAT_EQ(diagram::common::shape_cap_size(g), 8.0f);
    // Halving a negative width would give a negative cap; the result stops at 0 instead.
    g.box.width = -4;
    EXPECT_FLOAT_EQ(diagram::common::shape_cap_size(g), 0.0f);
}

TEST(ShapeTextInsets, PersonHeadBandBoundsScaleWithTheUnit) {
    // Reads the rule itself, not resolved insets, because the head band's bounds are not visible
    // once a box has picked one of the regimes.
    const auto rule = diagram::common::shape_text_inset_rule(path(Sub::Person, {0, 0, 100, 100}, 2));
    EXPECT_NEAR(rule.top.clamp_min, 55.36f, 1e-3f);
    EXPECT_NEAR(rule.top.clamp_max, 193.76f, 1e-3f);
    EXPECT_FALSE(rule.inscribed);
    EXPECT_TRUE(diagram::common::shape_text_inset_rule(geometry(ShapeOutline::Circle)).inscribed);
    EXPECT_TRUE(diagram::common::shape_text_inset_rule(path(Sub::CrossedCircle)).inscribed);
}

TEST(ShapeTextInsets, Rectangles) {
    NodeShapeGeometry rect = geometry(ShapeOutline::Rectangle, {10, 20, 200, 100});
    // Both bands push the text down: y = 20 + 18 + 6 + 8 = 52, and the height is 100 - 24 - 16 =
    // 60. The body band starts where the header band ends, at 38.
    EXPECT_EQ(diagram::common::shape_text_rect(rect, {10, 8}, {18, 6}), (ui2::Rect{20, 52, 180, 60}));
    EXPECT_EQ(diagram::common::shape_header_band_rect(rect, {18, 6}), (ui2::Rect{10, 20, 200, 18}));
    EXPECT_EQ(diagram::common::shape_body_band_rect(rect, {18, 6}), (ui2::Rect{10, 38, 200, 6}));
    // Smaller than its insets: sizes stop at 0, the position still moves.
    NodeShapeGeometry diamond = geometry(ShapeOutline::Diamond, {0, 0, 30, 10});
    // A quarter of 30 plus 10 gives x = 17.5, and a quarter of 10 plus 8 gives y = 10.5, which is
    // already past the box's bottom edge at 10. The width of 30 - 35 and the height of 10 - 21
    // both become 0.
    EXPECT_EQ(diagram::common::shape_text_rect(diamond, {10, 8}, {0, 0}), (ui2::Rect{17.5f, 10.5f, 0, 0}));
    EXPECT_EQ(diagram::common::inset_rect({0, 0, 10, 10}, {4, 4, 6, 6}), (ui2::Rect{4, 6, 2, 0}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(diagram::common::rect_equal({1, 2, 3, 4}, {1, 2, 3, 4}));
    // NaN differs from itself, so a rectangle holding one is unequal even to an identical copy.
    EXPECT_FALSE(diagram::common::rect_equal({nan, 2, 3, 4}, {nan, 2, 3, 4}));
    EXPECT_EQ(TextInsets::symmetric(3, 4).horizontal(), 6.0f);
    EXPECT_EQ(TextInsets::symmetric(3, 4).vertical(), 8.0f);
}

TEST(ShapeTextInsets, ClampTerms) {
    const diagram::common::SideInsetRule own{.clamp_own = 0.5f, .clamp_cross = 0.25f, .clamp_min = 2, .clamp_max = 9};
    using R = diagram::common::ClampRegime;
    // In the linear regime the cross share becomes the constant, 0.25 * 8 = 2, and the own share
    // stays as the slope.
    EXPECT_EQ(own.clamp_term(R::Linear, 8).slope, 0.5f);
    EXPECT_EQ(own.clamp_term(R::Linear, 8).constant, 2.0f);
    EXPECT_EQ(own.clamp_term(R::AtMinimum, 8).constant, 2.0f);
    EXPECT_EQ(own.clamp_term(R::AtMaximum, 8).constant, 9.0f);
    // A regime outside the enum contributes nothing.
    EXPECT_EQ(own.clamp_term(static_cast<R>(7), 8).constant, 0.0f);
    const diagram::common::SideInsetRule cross{.clamp_cross = 0.5f, .clamp_min = 2, .clamp_max = 9};
    // Without an own share the term does not vary with the extent being solved for, so the regime
    // is ignored: 0.5 * 8 = 4 lies between 2 and 9 and is used even under AtMaximum.
    EXPECT_EQ(cross.clamp_term(R::AtMaximum, 8).constant, 4.0f);
    // 0.5 * 100 = 50 is cut to 9 although the regime asked for is the linear one.
    EXPECT_EQ(cross.clamp_term(R::Linear, 100).constant, 9.0f);
    EXPECT_TRUE(cross.depends_on_cross());
    EXPECT_FALSE(diagram::common::SideInsetRule{.own = 1}.depends_on_cross());
    // A lower bound above the upper one: the upper one wins.
    EXPECT_EQ((diagram::common::SideInsetRule{.clamp_min = 5, .clamp_max = 3}.evaluate(0, 0, 0)), 3.0f);
}

// Every shape, in a box of ordinary size and with its defaults, leaves a
// text rectangle of positive size inside its box.
std::vector<std::pair<std::string, NodeShapeGeometry>> every_shape(ui2::Rect box) {
    std::vector<std::pair<std::string, NodeShapeGeometry>> out;
    // Both loops run over raw enum values with the end included, so they depend on the values
    // being contiguous and on TimeEvent being the last variant.
    for (unsigned s = 0; s <= diagram::kLastNodeShape; ++s) {
        diagram::DiagramNode node;
        node.shape = static_cast<model::NodeShape>(s);
        out.push_back({"shape " + std::to_string(s), diagram::node_shape_geometry(node, box, 6.0f)});
    }
    for (std::uint32_t sub = 0; sub <= static_cast<std::uint32_t>(Sub::TimeEvent); ++sub) {
        out.push_back({"variant " + std::to_string(sub), path(static_cast<Sub>(sub), box)});
    }
    return out;
}

TEST(ShapeTextInsets, EveryShapeLeavesAPositiveTextRectangle) {
    // An origin away from zero exposes an inset calculation that forgets to add the box position.
    const ui2::Rect box{30, 40, 200, 120};
    for (const auto& [name, g] : every_shape(box)) {
        SCOPED_TRACE(name);
        const ui2::Rect r = diagram::common::shape_text_rect(g, {10, 8}, {0, 0});
        EXPECT_GT(r.width, 0.0f);
        EXPECT_GT(r.height, 0.0f);
        EXPECT_GE(r.x, g.box.x);
        EXPECT_GE(r.y, g.box.y);
        // The far edges are sums of rounded floats, hence the small slack that the near edges do
        // not need.
        EXPECT_LE(r.x + r.width, g.box.x + g.box.width + 1e-3f);
        EXPECT_LE(r.y + r.height, g.box.y + g.box.height + 1e-3f);
    }
}

}  // namespace
