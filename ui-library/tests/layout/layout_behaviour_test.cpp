// Incremental runs, depth limits, deferred measurement and misuse warnings.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../support/log_capture.hpp"
#include "app/log_message.hpp"
#include "layout_fixture.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/sizing.hpp"

namespace {

using ui2_test::LogCapture;
using layout_test::kColumn;
using layout_test::kRow;
using layout_test::Tree;
using ui2::Element;
using ui2::ElementId;
using ui2::Size;

// Runs layout on small trees and checks the resulting rectangles, the number of measure calls and
// the warnings that get logged. Most tests add elements to a Tree, run it and look elements up by
// name; a few build a LayoutPass with its own cache and depth counter to reach a single step.
// Incremental tests change an element after a first run, mark it dirty and run the same tree
// again, so what the second run touches is what matters. The warning cases share one table and one
// test body.
Size px(float v) { return Size::fixed(v); }

// A tree whose leaves measure from a table and count the calls.
class MeasuredTree : public testing::Test {
protected:
    MeasuredTree() {
        // The function reads the tables at call time, so a test can fill or change them after
        // construction. A by_width entry wins over one in sizes, and an element in neither table
        // reports no content size.
        t.ctx.set_measure_func([this](Element& e, glm::vec2 available) -> std::optional<glm::vec2> {
            ++calls;
            // Holds the size offered in the latest call for this name; earlier offers are
            // overwritten.
            seen[e.name] = available;
            if (auto it = by_width.find(e.name); it != by_width.end()) return it->second(available.x);
            auto it = sizes.find(e.name);
            if (it == sizes.end()) return std::nullopt;
            return it->second;
        });
    }
    Tree t;
    // Counts calls for all elements together, including those that have no table entry.
    int calls = 0;
    std::map<std::string, glm::vec2> sizes;
    // For text-like leaves whose height depends on the width they are given.
    std::map<std::string, std::function<glm::vec2(float)>> by_width;
    std::map<std::string, glm::vec2> seen;
};

TEST_F(MeasuredTree, UnchangedSubtreeIsNotRevisited) {
    const ElementId row = t.stack(0, "row", Size::fit(), Size::fit(), kRow, 0);
    t.add(row, "label", Size::fit(), Size::fit());
    // A sibling outside the row. Marking it dirty later gives the second run work to do while the
    // row stays unchanged.
    const ElementId other = t.add(0, "other", px(10), px(10));
    sizes["label"] = {40, 12};
    t.run();
    EXPECT_EQ(t.rect("row"), glm::vec4(0, 0, 40, 12));
    const int first = calls;
    // Without this check, the comparison after the second run would also hold if nothing had ever
    // been measured.
    EXPECT_GT(first, 0);

    t.el("label").computed_position = {-99, -99};  // only a new descent would repair this
    t.ctx.mark_dirty(other, ui2::Dirty::Layout);
    t.run();
    EXPECT_EQ(calls, first);
    EXPECT_EQ(t.el("label").computed_position, glm::vec2(-99, -99));
}

TEST_F(MeasuredTree, ChangedLeafRemeasuresAndMovesSiblings) {
    const ElementId row = t.stack(0, "row", Size::fit(), Size::fit(), kRow, 5);
    const ElementId label = t.add(row, "label", Size::fit(), Size::fit());
    t.add(row, "after", px(10), px(10));
    sizes["label"] = {40, 12};
    t.run();
    // The label's 40 plus the gap of 5.
    EXPECT_FLOAT_EQ(t.rect("after").x, 45);

    sizes["label"] = {70, 30};
    // Only the leaf is marked, yet the fit-sized row around it must grow and the sibling must
    // move.
    t.ctx.mark_dirty(label, ui2::Dirty::Layout);
    t.run();
    // The width is 70 + 5 + 10 = 85, and the height is the taller child's 30.
    EXPECT_EQ(t.rect("row"), glm::vec4(0, 0, 85, 30));
    EXPECT_FLOAT_EQ(t.rect("after").x, 75);
}

TEST_F(MeasuredTree, FixedWidthChangeRelaysSiblings) {
    const ElementId row = t.stack(0, "row", px(300), px(20), kRow, 0);
    const ElementId a = t.add(row, "a", px(50), px(20));
    t.add(row, "b", px(50), px(20));
    t.run();
    // The row is fixed at 300 and keeps its size, so the sibling has to move although nothing
    // changes for the parent.
    t.el("a").width = px(80);
    t.ctx.mark_dirty(a, ui2::Dirty::Layout);
    t.run();
    EXPECT_FLOAT_EQ(t.rect("b").x, 80);
}

TEST_F(MeasuredTree, FlexFitChildMeasuredWithItsShare) {
    const ElementId row = t.stack(0, "row", px(300), Size::fit(), kRow, 0);
    t.add(row, "fixed", px(100), px(20));
    t.add(row, "text", Size::flex(1), Size::fit());
    by_width["text"] = [](float w) { return glm::vec2(w, 6000.0f / w); };
    // The flex child gets 300 - 100 = 200 and must be measured at that width, not at the full 300:
    // 6000 / 200 = 30. The row's fit height then follows the taller child.
    t.run();
    EXPECT_FLOAT_EQ(seen["text"].x, 200);
    EXPECT_EQ(t.rect("text"), glm::vec4(100, 0, 200, 30));
    EXPECT_FLOAT_EQ(t.rect("row").w, 30);
}

TEST_F(MeasuredTree, FillWidthLabelInColumnWrapsToColumnWidth) {
    const ElementId col = t.stack(0, "col", px(120), Size::fit(), kColumn, 0, [](Element& e) {
        // Left and right padding of 10 leave 120 - 20 = 100 for the text. At that width its height
        // is 2000 / 100 = 20, which becomes the column's height.
        e.padding = {10, 0, 10, 0};
    });
    t.add(col, "text", Size::fill(), Size::fit());
    by_width["text"] = [](float w) { return glm::vec2(w, 2000.0f / w); };
    t.run();
    EXPECT_FLOAT_EQ(seen["text"].x, 100);
    EXPECT_EQ(t.rect("text"), glm::vec4(10, 0, 100, 20));
    EXPECT_FLOAT_EQ(t.rect("col").w, 20);
}

TEST_F(MeasuredTree, MeasureTraitGivesSizeForWidth) {
    const ElementId col = t.stack(0, "col", px(100), Size::fit(), kColumn, 0);
    const ElementId m = t.add(col, "m", Size::fill(), Size::fit());
    ui2::MeasureTrait trait;
    // Height is three times the width, so the result of 300 proves that the resolved width of 100
    // was passed in.
    trait.measure = [](float w) { return glm::vec2(w, 3 * w); };
    t.ctx.set_trait<ui2::MeasureTrait>(m, std::move(trait));
    t.run();
    EXPECT_EQ(t.rect("m"), glm::vec4(0, 0, 100, 300));
    EXPECT_FLOAT_EQ(t.rect("col").w, 300);
    EXPECT_EQ(calls, 0);  // the trait, not the context's function
}

TEST_F(MeasuredTree, LeafResultIsBoundedByCallerOnly) {
    // The maximum narrows the offered width to 50, but the leaf answers 200 regardless. That
    // answer is kept as it is in measured_size, and the limit is applied again when the final
    // rectangle is made.
    t.add(0, "label", Size::fit(), Size::fit(), [](Element& e) { e.max_width = 50; });
    sizes["label"] = {200, 10};
    t.run();
    EXPECT_FLOAT_EQ(seen["label"].x, 50);
    EXPECT_EQ(t.el("label").measured_size, glm::vec2(200, 10));
    EXPECT_FLOAT_EQ(t.rect("label").z, 50);
}

TEST_F(MeasuredTree, EmptyStackAsksMeasureFunction) {
    // A stack without children is measured like a leaf, and its padding is added on both sides: 10
    // + 6 = 16 by 4 + 6 = 10.
    t.stack(0, "box", Size::fit(), Size::fit(), kRow, 0, [](Element& e) { e.padding = glm::vec4(3); });
    sizes["box"] = {10, 4};
    t.run();
    EXPECT_EQ(t.rect("box"), glm::vec4(0, 0, 16, 10));
}

TEST_F(MeasuredTree, SameKeyWithinOneRunMeasuresOnce) {
    const ElementId id = t.add(0, "label", Size::fit(), Size::fit());
    sizes["label"] = {1, 1};
    ui2::LayoutScratch scratch;
    ui2::MeasureCache cache(scratch);
    // The cache is started with the context's slot count before the pass uses it, since the
    // elements are addressed by slot index.
    cache.begin_pass(t.ctx.slot_count());
    int32_t depth = 0;
    ui2::LayoutPass pass(t.ctx, cache, depth);
    const size_t i = t.ctx.index_of(id);
    pass.measure_content(i, {100, 50});
    // Differs from the first width by 0.00005, a distinct float value but close enough to count as
    // the same key, so the cached result is used.
    pass.measure_content(i, {100.00005f, 50});
    EXPECT_EQ(calls, 1);
    // The nesting depth must be back at its starting value once the outermost measurement returns.
    EXPECT_EQ(depth, 0);
}

TEST_F(MeasuredTree, SingleContainerRunUsesImposedSize) {
    const ElementId row = t.stack(0, "row", px(10), px(10), kRow, 0, [](Element& e) { e.padding = glm::vec4(2); });
    t.add(row, "a", Size::flex(1), Size::fill());
    t.add(row, "b", Size::flex(1), Size::fill());
    t.run();
    // The given size is the content area: both children share the full 200 and are 30 high, and
    // the padding of 2 only shifts them. The row's own rectangle stays at 10 by 10.
    t.ctx.layout_subtree_at_size(row, {200, 30});
    EXPECT_EQ(t.rect("a"), glm::vec4(2, 2, 100, 30));
    EXPECT_EQ(t.rect("b"), glm::vec4(102, 2, 100, 30));
    EXPECT_EQ(t.rect("row"), glm::vec4(0, 0, 10, 10));
}

TEST_F(MeasuredTree, FitRowMeasuresFixedWidthTextAtItsWidth) {
    const ElementId row = t.stack(0, "row", Size::fit(), Size::fit(), kRow, 0);
    t.add(row, "text", px(50), Size::fit());
    // The fit row must offer the child's fixed width of 50, which gives 1000 / 50 = 20. Offering
    // the wider space around the row would make the text too low.
    by_width["text"] = [](float w) { return glm::vec2(w, 1000.0f / w); };
    t.run();
    EXPECT_FLOAT_EQ(seen["text"].x, 50);
    EXPECT_EQ(t.rect("row"), glm::vec4(0, 0, 50, 20));
}

TEST_F(MeasuredTree, ContainerZChangeReachesGrandchildren) {
    const ElementId row = t.stack(0, "row", px(100), px(20), kRow, 0);
    const ElementId plain = t.add(row, "plain", px(10), px(10));
    // Z orders add up along the parent chain, so the leaf starts at 0 + 0 + 1 = 1.
    t.add(plain, "leaf", px(5), px(5), [](Element& e) { e.z_order = 1; });
    t.run();
    EXPECT_EQ(t.el("leaf").computed_z, 1);
    t.el("row").z_order = 10;
    // No size changes, only the row's z. The run must still go down two levels to turn the leaf's
    // z into 10 + 0 + 1 = 11.
    t.ctx.mark_dirty(row, ui2::Dirty::Layout);
    t.run();
    EXPECT_EQ(t.el("plain").computed_z, 10);
    EXPECT_EQ(t.el("leaf").computed_z, 11);
}

TEST(LayoutDepth, ChainStopsAtDepth64) {
    LogCapture log;
    Tree t;
    ElementId parent = 0;
    for (int d = 0; d < 70; ++d) {
        parent = t.add(parent, "n" + std::to_string(d), px(10), px(10), [](Element& e) {
            // Each element sits 1 to the right of its parent, so element n0 ends at x = 1 and n63
            // at 64. The -5 below is a marker that survives only where layout never arrives.
            e.position = {1, 0};
            e.computed_position = {-5, -5};
        });
    }
    t.run();
    EXPECT_FLOAT_EQ(t.el("n63").computed_position.x, 64);
    EXPECT_EQ(t.el("n64").computed_position, glm::vec2(-5, -5));
    EXPECT_EQ(t.el("n69").computed_position, glm::vec2(-5, -5));
    // The warning names the first element past the limit and appears once, because nothing under
    // n64 is entered.
    EXPECT_EQ(log.count_containing("layout_element: depth 64 exceeded for 'n64'"), 1u);
}

TEST(LayoutDepth, NestedMeasurementStopsAt64) {
    LogCapture log;
    Tree t;
    ElementId parent = 0;
    for (int d = 0; d < 70; ++d) {
        // Fit on both axes makes every level ask its child for a size, so the nesting is reached
        // through measuring and not through placing.
        parent = t.stack(parent, "c" + std::to_string(d), Size::fit(), Size::fit(), kColumn, 0);
    }
    t.add(parent, "leaf", px(10), px(10));
    t.run();
    EXPECT_GE(log.count_containing("measure_content depth 64 exceeded for 'c64'"), 1u);
}

// ---- warnings that are given once per element

struct WarnCase {
    const char* label;
    std::function<void(Tree&)> build;
    // Compared as a substring of the logged line, so a case may give just the telling part.
    std::string message;
    size_t count;  // after two full runs
};

// Makes gtest print the label in failure output instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const WarnCase& c) { return os << c.label; }

// The static is built on first call, so the list is ready when the suite instantiation reads it
// during static initialisation.
const std::vector<WarnCase>& warn_cases() {
    static const std::vector<WarnCase> cases = {
        {"flex_root",
         [](Tree& t) { t.add(0, "r", Size::flex(1), Size::flex(1), [](Element& e) { e.min_width = 30; }); },
         "Size::Flex on non-stack element 'r', treating as 0", 1},
        {"flex_overflow",
         [](Tree& t) {
             // The gap counts as used space: 320 + 10 = 330 against the 300 available.
             const ElementId r = t.stack(0, "row", px(300), px(20), kRow, 10);
             t.add(r, "f", px(320), px(20));
             t.add(r, "x", Size::flex(1), px(20));
         },
         "Flex children overflow container 'row': fixed items consume 330px, container available 300px", 1},
        {"main_pivot",
         [](Tree& t) {
             // A row's main axis is x, so a pivot of 0.5 on x is the one that gets ignored.
             const ElementId r = t.stack(0, "row", px(300), px(20), kRow, 0);
             t.add(r, "c", px(20), px(20), [](Element& e) { e.pivot = {0.5f, 0}; });
         },
         "Element 'c' has main-axis pivot in Stack container 'row' without stack_pivot_main — main-axis pivot "
         "ignored (position from cursor)",
         1},
        {"fill_main_in_fit",
         [](Tree& t) {
             const ElementId r = t.stack(0, "row", Size::fit(), px(20), kRow, 0);
             t.add(r, "c", Size::fill(), px(20));
         },
         "Size::Fill on main-axis of 'c' inside Fit-sized parent 'row' — circular (Fit must derive its size FROM "
         "the child, but Fill needs the parent's size already resolved); 'c' is clamped to 0, collapsing its "
         "content (text, wrapped children, ...) to invisible. Fix: give 'row' a bounded ancestor",
         1},
        {"fill_cross_in_fit_zero_content",
         [](Tree& t) {
             // The child is alone in the row and fills its height, so there is nothing to derive
             // that height from.
             const ElementId r = t.stack(0, "row", px(100), Size::fit(), kRow, 0);
             t.add(r, "c", px(10), Size::fill());
         },
         "Size::Fill on cross-axis of 'c' inside Fit-sized parent 'row' — size depends on siblings", 1},
        {"fill_cross_in_fit_with_sized_sibling",
         [](Tree& t) {
             // The counterpart of the previous case: the sibling's height of 10 gives the row a
             // size to fill, so no warning is due.
             const ElementId r = t.stack(0, "row", px(100), Size::fit(), kRow, 0);
             t.add(r, "c", px(10), Size::fill());
             t.add(r, "d", px(10), px(10));
         },
         "Size::Fill on cross-axis", 0},
        {"flex_on_cross",
         [](Tree& t) {
             // In a row the cross axis is height, where there is no leftover space to share out.
             const ElementId r = t.stack(0, "row", px(100), px(20), kRow, 0);
             t.add(r, "c", px(10), Size::flex(1));
         },
         "Size::Flex invalid on cross-axis for 'c'", 1},
        {"flex_in_wrap",
         [](Tree& t) {
             const ElementId w = t.stack(0, "w", px(100), px(100), kRow, 0, [](Element& e) { e.wrap = true; });
             t.add(w, "c", Size::flex(1), px(10));
         },
         "Size::Flex invalid in wrap layout for 'c'; treating as 0", 1},
        {"flex_cross_in_wrap",
         [](Tree& t) {
             // The same wrap container with flex on the other axis, which has its own message.
             const ElementId w = t.stack(0, "w", px(100), px(100), kRow, 0, [](Element& e) { e.wrap = true; });
             t.add(w, "c", px(10), Size::flex(1));
         },
         "Size::Flex invalid on cross-axis (layout: wrap) for 'c' (use Size::fill() or Size::fixed()); falling "
         "back to 0",
         1},
        {"flex_main_in_fit",
         [](Tree& t) {
             // The minimum width of 10 is both the size the child falls back to and the number
             // shown in the message.
             const ElementId r = t.stack(0, "row", Size::fit(), Size::fit(), kRow, 0);
             t.add(r, "x", Size::flex(1), px(12), [](Element& e) { e.min_width = 10; });
         },
         "Size::Flex on main-axis of 'x' inside Fit-sized parent 'row' — flex child gets min-clamped size (10)", 1},
        {"flex_wrap_in_fit",
         [](Tree& t) {
             // No minimum is set this time, so the flex width falls to 0 and takes the wrapped
             // content with it.
             const ElementId r = t.stack(0, "row", Size::fit(), Size::fit(), kRow, 0);
             t.stack(r, "x", Size::flex(1), px(12), kRow, 0, [](Element& e) { e.wrap = true; });
         },
         "Size::Flex + wrap(true) on 'x' inside Fit-sized parent 'row' — circular; flex is min-clamped to 0, which "
         "also collapses everything wrapped inside 'x' to invisible.",
         1},
        {"all_cross_fill",
         [](Tree& t) {
             // Each child takes its width from the column, and the column takes its width from its
             // children, so both resolve to 0.
             const ElementId c = t.stack(0, "col", Size::fit(), Size::fit(), kColumn, 0);
             t.add(c, "a", Size::fill(), px(10));
             t.add(c, "b", Size::fill(), px(10));
         },
         "All cross-axis children are Fill inside Fit-parent 'col' — no non-fill sibling to derive size from, all "
         "resolve to 0",
         1},
        {"scroll_without_layout",
         [](Tree& t) {
             const ElementId s = t.add(0, "s", px(100), px(100));
             t.ctx.set_trait<ui2::ScrollTrait>(s, ui2::ScrollTrait{});
             t.add(s, "child", px(10), px(10));
         },
         "Element 's' has scroll enabled but no layout", 1},
        {"scroll_without_layout_overlay_child_only",
         [](Tree& t) {
             // An overlay child does not count as content that needs arranging, so scrolling
             // without a layout is accepted here.
             const ElementId s = t.add(0, "s", px(100), px(100));
             t.ctx.set_trait<ui2::ScrollTrait>(s, ui2::ScrollTrait{});
             t.add(s, "child", px(10), px(10), [](Element& e) { e.overlay = true; });
         },
         "has scroll enabled but no layout", 0},
        {"splitter_without_layout",
         [](Tree& t) {
             // The warning needs no children: the trait on an element without a layout is enough.
             const ElementId s = t.add(0, "s", px(100), px(100));
             t.ctx.set_trait<ui2::SplitterTrait>(s, ui2::SplitterTrait{});
         },
         "Element 's' has resize enabled but no layout", 1},
    };
    return cases;
}

class OnceWarnings : public testing::TestWithParam<WarnCase> {};

TEST_P(OnceWarnings, LoggedOnceOverRuns) {
    const WarnCase& c = GetParam();
    // Opened before the tree is built, so lines logged while building are captured as well.
    LogCapture log;
    Tree t;
    c.build(t);
    t.run();
    // Forces the second run to visit the whole tree again. If unchanged elements were skipped, a
    // count of 1 would not show that the warning is held back.
    t.ctx.invalidate_all_layout();
    t.run();
    EXPECT_EQ(log.count_containing(c.message), c.count);
}

INSTANTIATE_TEST_SUITE_P(Layout, OnceWarnings, testing::ValuesIn(warn_cases()),
                         [](const testing::TestParamInfo<WarnCase>& i) { return std::string(i.param.label); });

TEST(OnceWarnings, SuppressedLineIsNeverWrittenLater) {
    LogCapture log;
    Tree t;
    const ElementId r = t.stack(0, "row", px(300), px(20), kRow, 0);
    t.add(r, "c", px(20), px(20), [](Element& e) { e.pivot = {0.5f, 0}; });
    // The first run meets the problem while its line is filtered out.
    app::set_min_log_level(3);  // warnings off
    t.run();
    // Warnings are let through again, so a second attempt to log would show up in the capture.
    app::set_min_log_level(0);
    t.ctx.invalidate_all_layout();
    t.run();
    EXPECT_EQ(log.count_containing("has main-axis pivot"), 0u);
    // The element's bit was set even though the line was suppressed, and that bit keeps the second
    // run silent.
    EXPECT_NE(t.el("c").once_warnings & ui2::LayoutWarn::MainPivot, 0);
}

TEST(OnceWarnings, FlexOverflowGivesFlexItsMinimum) {
    LogCapture log;
    Tree t;
    const ElementId r = t.stack(0, "row", px(300), px(20), kRow, 10);
    t.add(r, "f", px(320), px(20));
    t.add(r, "x", Size::flex(1), px(20), [](Element& e) { e.min_width = 12; });
    t.run();
    // The fixed child and the gap use 330 of 300, leaving nothing to share. The flex child falls
    // back to its minimum of 12 and is placed at 330, beyond the row's edge.
    EXPECT_FLOAT_EQ(t.rect("x").z, 12);
    EXPECT_FLOAT_EQ(t.rect("x").x, 330);
}


TEST(LayoutDeath, ExcludedRootAborts) {
    // The threadsafe style runs the test binary again for the child process instead of carrying on
    // from a plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Tree t;
            t.add(0, "root", px(10), px(10), [](Element& e) { e.layout_excluded = true; });
            t.run();
        },
        "\\[ASSERT\\] layout_excluded on root element");
}

TEST(LayoutDeath, ExcludedElementInLayoutElementAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Calling layout_element directly bypasses the root check of a normal run. The element is
    // stopped by a second check, with its own FATAL message.
    EXPECT_DEATH(
        {
            Tree t;
            const ElementId id = t.add(0, "x", px(10), px(10), [](Element& e) { e.layout_excluded = true; });
            ui2::LayoutScratch scratch;
            ui2::MeasureCache cache(scratch);
            int32_t depth = 0;
            ui2::LayoutPass pass(t.ctx, cache, depth);
            pass.layout_element(t.ctx.index_of(id), {{0, 0}, {100, 100}}, 0);
        },
        "\\[FATAL\\] layout_excluded element reached layout_element");
}

TEST(LayoutRoots, SkippedRootsAndExcludedChildren) {
    Tree t;
    const ElementId a = t.add(0, "a", px(10), px(10), [](Element& e) { e.position = {5, 5}; });
    const ElementId off = t.add(0, "off", px(10), px(10), [](Element& e) {
        e.active = false;
        // A position layout would not produce here, so finding it unchanged afterwards proves that
        // the element was skipped.
        e.computed_position = {-1, -1};
    });
    const ElementId ex = t.add(a, "ex", px(3), px(3), [](Element& e) {
        e.layout_excluded = true;
        e.computed_position = {-2, -2};
    });
    ui2::LayoutScratch scratch;
    ui2::MeasureCache cache(scratch);
    cache.begin_pass(t.ctx.slot_count());
    int32_t depth = 0;
    ui2::LayoutPass pass(t.ctx, cache, depth);
    // The null id, an id that was never created and the inactive root must each be passed over
    // without ending the loop. The valid root comes last to show that it is still reached.
    pass.layout_roots({0, 12345, off, a}, {{0, 0}, {100, 100}});
    EXPECT_EQ(t.el("a").computed_position, glm::vec2(5, 5));
    EXPECT_EQ(t.el("off").computed_position, glm::vec2(-1, -1));
    // Its parent was laid out, yet the excluded child keeps its marker: as a child it is skipped,
    // where an excluded root aborts.
    EXPECT_EQ(t.el("ex").computed_position, glm::vec2(-2, -2));
    (void)ex;
}

}  // namespace
