// Small trees and the rectangles the layout pass gives them.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/log_capture.hpp"
#include "layout_fixture.hpp"
#include "ui2/core/traits.hpp"

namespace {

using layout_test::kColumn;
using layout_test::kRow;
using layout_test::Tree;
using ui2::Anchor;
using ui2::Element;
using ui2::ElementId;
using ui2::Size;

struct Expect {
    // Looked up by name after the run, so names within one tree should be unique.
    std::string name;
    // Left, top, width and height, in the order Tree::rect() returns them.
    glm::vec4 rect;
};

// One row of the table: build fills a fresh tree of the given viewport, and expect lists just the
// elements worth checking, not the whole tree.
struct TreeCase {
    std::string label;
    glm::vec2 viewport;
    std::function<void(Tree&)> build;
    std::vector<Expect> expect;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& os, const TreeCase& c) { return os << c.label; }

Size px(float v) { return Size::fixed(v); }

// The list is a function-local static, built on the first call, so it is ready whenever test
// registration asks for it.
const std::vector<TreeCase>& tree_cases() {
    static const std::vector<TreeCase> cases = {
        {"anchor_bottom_right_with_pivot",
         {200, 100},
         [](Tree& t) {
             // The anchor picks the corner (200, 100), the position moves it to (190, 90), and the
             // pivot (1, 1) pulls back by the full size: 190 - 50 = 140 and 90 - 20 = 70.
             t.add(0, "a", px(50), px(20), [](Element& e) {
                 e.anchor = Anchor::BottomRight;
                 e.pivot = {1, 1};
                 e.position = {-10, -10};
             });
         },
         {{"a", {140, 70, 50, 20}}}},
        {"anchor_center_centres",
         {200, 100},
         [](Tree& t) {
             // Half the viewport minus half the size: 100 - 25 = 75 and 50 - 10 = 40. The pivot is
             // what centres the element; the anchor alone would put its top left corner at the
             // middle.
             t.add(0, "a", px(50), px(20), [](Element& e) {
                 e.anchor = Anchor::Center;
                 e.pivot = {0.5f, 0.5f};
             });
         },
         {{"a", {75, 40, 50, 20}}}},
        {"unknown_anchor_places_top_left",
         {200, 100},
         [](Tree& t) {
             const ElementId p = t.add(0, "p", px(100), px(80), [](Element& e) { e.position = {10, 5}; });
             // A value with no matching anchor falls back to the parent's top left corner, here
             // (10, 5).
             t.add(p, "c", px(10), px(10), [](Element& e) { e.anchor = static_cast<Anchor>(9); });
         },
         {{"c", {10, 5, 10, 10}}}},
        {"fill_fraction_and_max",
         {400, 100},
         [](Tree& t) {
             t.add(0, "quarter", Size::fill(0.25f), px(10));
             // A quarter of 400 is 100, which the maximum then cuts to 80.
             t.add(0, "capped", Size::fill(0.25f), px(10), [](Element& e) { e.max_width = 80; });
             // With the limits in conflict, 50 is within the maximum of 60 but the minimum of 80
             // decides. All three elements start at (0, 0) because nothing stacks them.
             t.add(0, "min_wins", px(50), px(10), [](Element& e) {
                 e.min_width = 80;
                 e.max_width = 60;
             });
         },
         {{"quarter", {0, 0, 100, 10}}, {"capped", {0, 0, 80, 10}}, {"min_wins", {0, 0, 80, 10}}}},
        {"row_fixed_and_two_flex",
         {300, 100},
         [](Tree& t) {
             // Flex children share what the fixed child and both gaps leave: 300 - 100 - 20 = 180,
             // so 90 each.
             const ElementId r = t.stack(0, "row", px(300), px(40), kRow, 10);
             t.add(r, "f", px(100), px(20));
             t.add(r, "x1", Size::flex(1), px(20));
             t.add(r, "x2", Size::flex(1), px(20));
         },
         {{"f", {0, 0, 100, 20}}, {"x1", {110, 0, 90, 20}}, {"x2", {210, 0, 90, 20}}}},
        {"row_flex_freezing_at_max",
         {320, 100},
         [](Tree& t) {
             // One flex unit is first 300 / 4 = 75. That exceeds the maximum of "a", so "a" is
             // held at 50 and the other 250 is shared again over the three remaining units, 83.33
             // to "b" and 166.67 to "c".
             const ElementId r = t.stack(0, "row", px(300), px(40), kRow, 0);
             t.add(r, "a", Size::flex(1), px(20), [](Element& e) { e.max_width = 50; });
             t.add(r, "b", Size::flex(1), px(20));
             t.add(r, "c", Size::flex(2), px(20));
         },
         {{"a", {0, 0, 50, 20}}, {"b", {50, 0, 250.0f / 3.0f, 20}}, {"c", {50 + 250.0f / 3.0f, 0, 500.0f / 3.0f, 20}}}},
        {"column_padding_gap_fill_cross",
         {300, 300},
         [](Tree& t) {
             // Padding reads left, top, right, bottom, so the content box is 200 - 10 - 30 = 160
             // wide and 200 - 20 - 40 = 140 high.
             const ElementId c = t.stack(0, "col", px(200), px(200), kColumn, 5,
                                         [](Element& e) { e.padding = {10, 20, 30, 40}; });
             t.add(c, "a", Size::fill(), px(30));
             // The main-axis fraction is taken of the whole content height, 0.5 * 140 = 70, and
             // not of what "a" leaves over. It starts at 20 + 30 + 5 = 55.
             t.add(c, "b", Size::fill(0.5f), Size::fill(0.5f));
         },
         {{"a", {10, 20, 160, 30}}, {"b", {10, 55, 80, 70}}}},
        {"row_cross_anchor_and_pivot",
         {300, 100},
         [](Tree& t) {
             const ElementId r = t.stack(0, "row", px(300), px(40), kRow, 0);
             // In a row the anchor and pivot act on the cross axis only: y is 40 - 10 = 30, while
             // x still comes from the flow.
             t.add(r, "sits", px(10), px(10), [](Element& e) {
                 e.anchor = Anchor::BottomLeft;
                 e.pivot = {0, 1};
             });
             // With the pivot left at its default the top edge sits on the bottom line of the row,
             // so y is 40 and the child hangs below it.
             t.add(r, "below", px(10), px(10), [](Element& e) { e.anchor = Anchor::BottomLeft; });
             t.add(r, "mid", px(10), px(10), [](Element& e) {
                 e.anchor = Anchor::MiddleLeft;
                 e.pivot = {0, 0.5f};
             });
         },
         {{"sits", {0, 30, 10, 10}}, {"below", {10, 40, 10, 10}}, {"mid", {20, 15, 10, 10}}}},
        {"stack_pivot_main_applies_main_pivot",
         {300, 100},
         [](Tree& t) {
             const ElementId r =
                 t.stack(0, "row", px(300), px(40), kRow, 0, [](Element& e) { e.stack_pivot_main = true; });
             // The flag lets the pivot act along the row too, so x becomes 0 - 0.5 * 20 = -10.
             t.add(r, "a", px(20), px(10), [](Element& e) { e.pivot = {0.5f, 0}; });
         },
         {{"a", {-10, 0, 20, 10}}}},
        {"fit_row_measures_children",
         {500, 500},
         [](Tree& t) {
             // Fit adds children, gap and padding along the row, 40 + 4 + 60 + 16 = 120, and takes
             // the tallest child plus padding across it, 30 + 16 = 46.
             const ElementId r = t.stack(0, "row", Size::fit(), Size::fit(), kRow, 4,
                                         [](Element& e) { e.padding = glm::vec4(8); });
             t.add(r, "a", px(40), px(20));
             t.add(r, "b", px(60), px(30));
         },
         {{"row", {0, 0, 120, 46}}, {"a", {8, 8, 40, 20}}, {"b", {52, 8, 60, 30}}}},
        {"fit_row_counts_flex_at_minimum",
         {500, 500},
         [](Tree& t) {
             const ElementId r = t.stack(0, "row", Size::fit(), Size::fit(), kRow, 4,
                                         [](Element& e) { e.padding = glm::vec4(8); });
             t.add(r, "a", px(40), px(20));
             t.add(r, "b", px(60), px(30));
             // A fitting row has no spare space to share, so the flex child counts with its
             // minimum: 40 + 60 + 10 + 2 * 4 + 16 = 134.
             t.add(r, "x", Size::flex(1), px(12), [](Element& e) { e.min_width = 10; });
         },
         {{"row", {0, 0, 134, 46}}}},
        {"fit_column_all_fill_children_collapse",
         {500, 500},
         [](Tree& t) {
             // Fill children add nothing to the width their parent is fitted to. With no other
             // child the column ends up 0 wide, and they fill that 0; the heights still add up to
             // 20.
             const ElementId c = t.stack(0, "col", Size::fit(), Size::fit(), kColumn, 0);
             t.add(c, "a", Size::fill(), px(10));
             t.add(c, "b", Size::fill(), px(10));
         },
         {{"col", {0, 0, 0, 20}}, {"a", {0, 0, 0, 10}}}},
        {"fit_column_fill_follows_widest_sibling",
         {500, 500},
         [](Tree& t) {
             // The fixed child sets the fitted width to 70, and the fill child then takes that
             // result.
             const ElementId c = t.stack(0, "col", Size::fit(), Size::fit(), kColumn, 0);
             t.add(c, "a", px(70), px(10));
             t.add(c, "b", Size::fill(), px(10));
         },
         {{"col", {0, 0, 70, 20}}, {"b", {0, 10, 70, 10}}}},
        {"wrap_breaks_lines",
         {500, 500},
         [](Tree& t) {
             // Two children need 40 + 10 + 40 = 90 and fit in 100; a third would need 140. The
             // next line starts right at y = 20, as the gap separates items and not lines.
             const ElementId w = t.stack(0, "w", px(100), px(100), kRow, 10, [](Element& e) { e.wrap = true; });
             for (const char* n : {"a", "b", "c"}) t.add(w, n, px(40), px(20));
         },
         {{"a", {0, 0, 40, 20}}, {"b", {50, 0, 40, 20}}, {"c", {0, 20, 40, 20}}}},
        {"wrap_tolerance_keeps_one_line",
         {500, 500},
         [](Tree& t) {
             // Three children need 140. Being short by 0.4 is still accepted as one line.
             const ElementId w = t.stack(0, "w", px(139.6f), px(100), kRow, 10, [](Element& e) { e.wrap = true; });
             for (const char* n : {"a", "b", "c"}) t.add(w, n, px(40), px(20));
         },
         {{"c", {100, 0, 40, 20}}}},
        {"wrap_tolerance_breaks_beyond",
         {500, 500},
         [](Tree& t) {
             // Short by 0.6, the third child moves down, so together with the case above this pins
             // the tolerance between 0.4 and 0.6.
             const ElementId w = t.stack(0, "w", px(139.4f), px(100), kRow, 10, [](Element& e) { e.wrap = true; });
             for (const char* n : {"a", "b", "c"}) t.add(w, n, px(40), px(20));
         },
         {{"c", {0, 20, 40, 20}}}},
        {"wrap_columns_grid_with_line_gap",
         {500, 500},
         [](Tree& t) {
             // A column count replaces the children's own width of 7: (320 - 2 * 10) / 3 = 100.
             // The fourth child opens a second line at 20 + 6 = 26.
             const ElementId w = t.stack(0, "w", px(320), px(300), kRow, 10, [](Element& e) {
                 e.wrap = true;
                 e.wrap_columns = 3;
                 e.wrap_line_gap = 6;
             });
             for (const char* n : {"a", "b", "c", "d"}) t.add(w, n, px(7), px(20));
         },
         {{"a", {0, 0, 100, 20}}, {"c", {220, 0, 100, 20}}, {"d", {0, 26, 100, 20}}}},
        {"wrap_centred_line_and_cross_anchor",
         {500, 500},
         [](Tree& t) {
             // The line is 90 wide in a box of 100, and this setting puts half of the spare 10 in
             // front, so it starts at x = 5.
             const ElementId w = t.stack(0, "w", px(100), px(100), kRow, 10, [](Element& e) {
                 e.wrap = true;
                 e.container_extra = 1;
             });
             t.add(w, "a", px(40), px(30));
             // The cross anchor works against the line's height of 30, not the container's 100:
             // (30 - 20) / 2 = 5.
             t.add(w, "b", px(40), px(20), [](Element& e) {
                 e.anchor = Anchor::MiddleLeft;
                 e.pivot = {0.5f, 0.5f};  // pivots do not apply in wraps
             });
         },
         {{"a", {5, 0, 40, 30}}, {"b", {55, 5, 40, 20}}}},
        {"wrap_fit_measures_widest_line",
         {100, 500},
         [](Tree& t) {
             // The viewport of 100 leaves room for both children on one line, so the fitted size
             // is 40 + 10 + 40 + 8 = 98 by 20 + 8 = 28.
             const ElementId w = t.stack(0, "w", Size::fit(), Size::fit(), kRow, 10, [](Element& e) {
                 e.wrap = true;
                 e.padding = glm::vec4(4);
             });
             t.add(w, "a", px(40), px(20));
             t.add(w, "b", px(40), px(20));
         },
         {{"w", {0, 0, 98, 28}}, {"b", {54, 4, 40, 20}}}},
        {"flex_root_takes_minimum",
         {400, 100},
         [](Tree& t) {
             // Flex needs a stack to share space. Directly under the viewport it resolves to the
             // minimum, 30 here, and to 0 for the height below, which sets none.
             t.add(0, "r", Size::flex(1), px(10), [](Element& e) { e.min_width = 30; });
             t.add(0, "w", px(10), Size::flex(2));
         },
         {{"r", {0, 0, 30, 10}}, {"w", {0, 0, 10, 0}}}},
        {"wrap_flex_child_gets_minimum",
         {400, 100},
         [](Tree& t) {
             // Wrapped lines do not hand out spare space either, so the flex child stays at 7
             // although the line has 100.
             const ElementId w = t.stack(0, "w", px(100), px(100), kRow, 0, [](Element& e) { e.wrap = true; });
             t.add(w, "f", Size::flex(1), px(10), [](Element& e) { e.min_width = 7; });
         },
         {{"f", {0, 0, 7, 10}}}},
        {"overlay_child_ignores_flow",
         {300, 300},
         [](Tree& t) {
             const ElementId r = t.stack(0, "row", px(200), px(100), kRow, 0, [](Element& e) { e.padding = glm::vec4(10); });
             t.add(r, "a", px(50), px(50));
             // An overlay fills the content box, 200 - 20 by 100 - 20 at (10, 10), and takes no
             // place in the flow: "b" follows "a" directly at 10 + 50 = 60.
             t.add(r, "ov", Size::fill(), Size::fill(), [](Element& e) { e.overlay = true; });
             t.add(r, "b", px(50), px(50));
         },
         {{"b", {60, 10, 50, 50}}, {"ov", {10, 10, 180, 80}}}},
    };
    return cases;
}

class TreeLayout : public testing::TestWithParam<TreeCase> {};

TEST_P(TreeLayout, Rectangles) {
    const TreeCase& c = GetParam();
    ui2_test::LogCapture log;
    Tree t(c.viewport);
    c.build(t);
    t.run();
    // The tolerance absorbs float rounding, for example in the thirds of the flex case. The
    // element name marks which rectangle is off.
    for (const Expect& x : c.expect) {
        const glm::vec4 r = t.rect(x.name);
        EXPECT_NEAR(r.x, x.rect.x, 1e-3) << x.name;
        EXPECT_NEAR(r.y, x.rect.y, 1e-3) << x.name;
        EXPECT_NEAR(r.z, x.rect.z, 1e-3) << x.name;
        EXPECT_NEAR(r.w, x.rect.w, 1e-3) << x.name;
    }
}

// The label becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Trees, TreeLayout, testing::ValuesIn(tree_cases()),
                         [](const testing::TestParamInfo<TreeCase>& i) { return i.param.label; });

// An element's computed z is its own order plus its parent's computed z, so it builds up down the
// tree: 5, 5 + 2 = 7, 7 + 1 = 8.
TEST(TreeLayoutZ, EffectiveZAddsParents) {
    Tree t;
    const ElementId r = t.stack(0, "row", px(200), px(100), kRow, 0, [](Element& e) { e.z_order = 5; });
    const ElementId p = t.add(r, "plain", px(50), px(50), [](Element& e) { e.z_order = 2; });
    t.add(p, "leaf", px(5), px(5), [](Element& e) { e.z_order = 1; });
    t.run();
    EXPECT_EQ(t.el("row").computed_z, 5);
    EXPECT_EQ(t.el("plain").computed_z, 7);
    EXPECT_EQ(t.el("leaf").computed_z, 8);
}

// Two children of 250 give 500 of content in a view of 200, so the largest offset is 300. The
// requested 400 is cut to that and written back into the trait.
TEST(TreeLayoutScroll, OffsetClampedAndChildrenShifted) {
    Tree t;
    const ElementId s = t.stack(0, "scroll", px(100), px(200), kColumn, 0);
    ui2::ScrollTrait st;
    st.flags = 1;
    st.offset = {30, 400};
    t.ctx.set_trait<ui2::ScrollTrait>(s, std::move(st));
    t.add(s, "a", px(100), px(250));
    t.add(s, "b", px(100), px(250));
    t.run();
    const ui2::ScrollTrait& sc = t.ctx.trait<ui2::ScrollTrait>(s);
    EXPECT_FLOAT_EQ(sc.content_size.y, 500);
    EXPECT_FLOAT_EQ(sc.max_offset.y, 300);
    EXPECT_FLOAT_EQ(sc.offset.y, 300);
    EXPECT_FLOAT_EQ(sc.offset.x, 0);  // horizontal scrolling is off
    // Children move up by the clamped offset, not the requested one: 0 - 300 and 250 - 300.
    EXPECT_FLOAT_EQ(t.rect("a").y, -300);
    EXPECT_FLOAT_EQ(t.rect("b").y, -50);
}

// Panes with an override keep that size within their limits, and the absorber takes whatever
// remains, so the row is always filled here.
TEST(TreeLayoutSplitter, PinnedPanesLimitsAbsorberAndHandles) {
    Tree t;
    const ElementId sp = t.stack(0, "split", px(400), px(100), kRow, 10);
    const ElementId a = t.add(sp, "A", px(10), Size::fill());
    const ElementId b = t.add(sp, "B", Size::flex(1), Size::fill());
    const ElementId c = t.add(sp, "C", px(10), Size::fill());
    ui2::SplitterTrait st;
    st.handle_thickness = 4;
    st.size_overrides = {{a, 120.0f}, {c, 40.0f}};
    // The lower limit of 150 beats the override of 120 for the first pane; the upper limit is
    // effectively open.
    st.pane_limits = {{a, {150.0f, std::numeric_limits<float>::max()}}};
    st.flex_absorber = b;
    t.ctx.set_trait<ui2::SplitterTrait>(sp, std::move(st));
    t.run();
    EXPECT_FLOAT_EQ(t.rect("A").z, 150);
    EXPECT_FLOAT_EQ(t.rect("C").z, 40);
    EXPECT_FLOAT_EQ(t.rect("B").z, 400 - 150 - 40 - 20);
    const auto& handles = t.ctx.trait<ui2::SplitterTrait>(sp).handles;
    ASSERT_EQ(handles.size(), 2u);
    // A handle is centred in the gap between two panes: the gap runs from 150 to 160, its middle
    // is 155, and half the thickness of 4 comes off. It spans the full height of the row.
    EXPECT_FLOAT_EQ(handles[0].x, 155 - 2);
    EXPECT_FLOAT_EQ(handles[0].width, 4);
    EXPECT_FLOAT_EQ(handles[0].height, 100);
    EXPECT_FLOAT_EQ(handles[1].x, 150 + 10 + 190 + 5 - 2);
}

// Without overrides the absorber does not grow: "B" keeps its 30 although 270 of the row is free.
// The handle between the two panes is still produced.
TEST(TreeLayoutSplitter, NoOverridesMeansPlainStack) {
    Tree t;
    const ElementId sp = t.stack(0, "split", px(400), px(100), kRow, 0);
    t.add(sp, "A", px(100), Size::fill());
    const ElementId b = t.add(sp, "B", px(30), Size::fill());
    ui2::SplitterTrait st;
    st.flex_absorber = b;
    t.ctx.set_trait<ui2::SplitterTrait>(sp, std::move(st));
    t.run();
    EXPECT_FLOAT_EQ(t.rect("B").z, 30);
    EXPECT_EQ(t.ctx.trait<ui2::SplitterTrait>(sp).handles.size(), 1u);
}

}  // namespace
