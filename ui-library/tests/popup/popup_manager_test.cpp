/*
 * Checks how popups are placed, layered and closed, beginning with the two pure helpers that clamp
 * a corner and fit a size. The popup tests share a pattern: they create anchor boxes through the
 * fixture, open popups on them, and read the result back from the elements and from the context's
 * popup entries. Close callbacks write to local counters or lists, which prove both how often and
 * in which order they ran. Placement is recomputed during update_layout(), so a test that changes
 * an anchor or the viewport has to run that before it looks at positions.
 */
#include "ui2/popup/popup_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popup_fixture.hpp"
#include "ui2/popup/modal_stack.hpp"

namespace {

using ui2::ElementId;

// One row of the clamp table: a box corner and size, the viewport it has to stay in, and the
// corner expected back.
struct ClampCase {
    glm::vec2 pos, size, viewport, expected;
};

class ClampToViewport : public ::testing::TestWithParam<ClampCase> {};

TEST_P(ClampToViewport, KeepsTheBoxInside) {
    const ClampCase& c = GetParam();
    const glm::vec2 r = ui2::clamp_to_viewport(c.pos, c.size, c.viewport);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
}

// The third row overshoots on both axes and is pulled back to 800 - 50 = 750 and 600 - 50 = 550.
// In the last row the box is larger than the viewport, where 800 - 900 would give -100; the top
// left edge wins and the corner stays at 0.
INSTANTIATE_TEST_SUITE_P(Cases, ClampToViewport,
                         ::testing::Values(ClampCase{{10, 20}, {50, 50}, {800, 600}, {10, 20}},
                                           ClampCase{{-5, -7}, {50, 50}, {800, 600}, {0, 0}},
                                           ClampCase{{790, 590}, {50, 50}, {800, 600}, {750, 550}},
                                           ClampCase{{100, 100}, {900, 700}, {800, 600}, {0, 0}}));

// One row of the size table. A max of 0 on an axis means that axis has no maximum, as the rows
// with {0, 0} show.
struct FitCase {
    glm::vec2 requested, min, max, available, expected;
};

class FitSize : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitSize, PerAxis) {
    const FitCase& c = GetParam();
    const glm::vec2 r = ui2::fit_size_in_viewport(c.requested, c.min, c.max, c.available);
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
}

// The limits rank max over min over available space. Row three raises nothing, since 500 already
// exceeds the min of 400, but the max of 300 still cuts it below that min. In row four the height
// of 900 meets 200 of space, yet the min of 350 holds and the box may run past the edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitSize,
    ::testing::Values(FitCase{{50, 50}, {100, 80}, {0, 0}, {500, 500}, {100, 80}},     // below min
                      FitCase{{900, 900}, {10, 10}, {0, 0}, {400, 300}, {400, 300}},  // beyond the edge
                      FitCase{{500, 50}, {400, 10}, {300, 0}, {700, 500}, {300, 50}},  // max wins over min
                      FitCase{{50, 900}, {10, 350}, {300, 0}, {700, 200}, {50, 350}}   // min beyond space
                      ));

class PopupManagerTest : public PopupFixture {};

// Below the anchor the popup would start at 500 + 20 = 520 and end at 670, past the viewport
// height of 600, so it goes above instead.
TEST_F(PopupManagerTest, OpensBelowAndFlipsAboveNearTheBottom) {
    const ElementId anchor = box({100, 500}, {80, 20});
    const ElementId popup = ui2::open_popup(ctx, anchor, panel({120, 150}), true, {});
    ASSERT_NE(popup, 0u);
    EXPECT_FLOAT_EQ(el(popup).computed_position.x, 100.0f);
    EXPECT_FLOAT_EQ(el(popup).computed_position.y, 350.0f);  // 500 - 150
    EXPECT_TRUE(ctx.popups().entries().back().flipped);

    // With a height of 900 the end at 670 fits again. The flip is decided anew at each placement,
    // not kept from the opening.
    ctx.set_viewport_size({800.0f, 900.0f});
    ctx.update_layout();
    EXPECT_FLOAT_EQ(el(popup).computed_position.y, 520.0f);
    EXPECT_FALSE(ctx.popups().entries().back().flipped);
}

TEST_F(PopupManagerTest, WidePopupPinnedAndNegativePointClamped) {
    const ElementId anchor = box({300, 10}, {80, 20});
    // Keeping the right edge inside would need x = 800 - 1000 = -200, so x is pinned to 0 and the
    // overflow goes to the right.
    const ElementId wide = ui2::open_popup(ctx, anchor, panel({1000, 40}), true, {});
    EXPECT_FLOAT_EQ(el(wide).computed_position.x, 0.0f);
    // The point is in window coordinates: taken relative to the anchor, x would be 300 - 30 = 270
    // and the clamp would not show.
    const ElementId at = ui2::open_popup_at(ctx, anchor, {-30, -40}, panel({50, 50}), true, false, {});
    EXPECT_FLOAT_EQ(el(at).computed_position.x, 0.0f);
    EXPECT_FLOAT_EQ(el(at).computed_position.y, 0.0f);
}

// Id 999 names no element. A return of 0 tells the caller that nothing opened, and the callback
// must not run for a popup that never existed.
TEST_F(PopupManagerTest, MissingAnchorOpensNothingAndDropsTheCallback) {
    int closed = 0;
    EXPECT_EQ(ui2::open_popup(ctx, 999, panel({10, 10}), true, [&] { ++closed; }), 0u);
    EXPECT_TRUE(ctx.popups().empty());
    EXPECT_EQ(closed, 0);
}

// An active parent scope must not adopt the popup, or it would be laid out and layered as a child
// of the anchor.
TEST_F(PopupManagerTest, PopupIsTopLevelInsideAParentScope) {
    const ElementId anchor = box({0, 0}, {50, 20});
    ui2::UIParentScope scope(ctx, anchor);
    const ElementId popup = ui2::open_popup(ctx, anchor, panel({40, 40}), true, {});
    EXPECT_EQ(ctx.parent_of(popup), nullptr);
}

TEST_F(PopupManagerTest, StackedPopupsAndSubmenuClosedWithItsAnchor) {
    const ElementId anchor = box({0, 0}, {50, 20});
    std::vector<std::string> closed;
    const ElementId first = ui2::open_popup(ctx, anchor, panel({100, 100}), true, [&] { closed.push_back("first"); });
    EXPECT_EQ(el(first).z_order, ui2::kPopupBaseLayer);
    // The row lives inside the first popup and anchors the second, so it disappears together with
    // the first.
    const ElementId row = box({0, 10}, {100, 20}, first);
    const ElementId second =
        ui2::open_popup_at(ctx, row, {100, 30}, panel({80, 80}), true, false, [&] { closed.push_back("second"); });
    EXPECT_EQ(el(second).z_order, ui2::kPopupBaseLayer + ui2::kPopupLayerStep);

    // Closing a popup does not cascade at once. The second one survives until the next layout pass
    // finds its anchor gone, and its callback runs then.
    ui2::close_popup(ctx, first);
    EXPECT_EQ(closed, std::vector<std::string>{"first"});
    EXPECT_TRUE(ctx.contains(second));
    ctx.update_layout();
    EXPECT_EQ(closed, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(ctx.contains(second));
    EXPECT_TRUE(ctx.popups().empty());
}

TEST_F(PopupManagerTest, RestackDropsPopupsAboveAClosedOneAndKeepsExplicitLayers) {
    const ElementId a = box({0, 0}, {50, 20});
    const ElementId b = box({0, 100}, {50, 20});
    const ElementId c = box({0, 200}, {50, 20});
    const ElementId p1 = ui2::open_popup(ctx, a, panel({10, 10}), true, {});
    const ElementId p2 = ui2::open_popup(ctx, b, panel({10, 10}), true, {});
    // The trailing 42 is an explicit layer. Such a popup takes no step in the automatic stacking:
    // p3 lands at +256, directly after p2 at +128.
    const ElementId fixed = ui2::open_popup_at(ctx, c, {0, 0}, panel({10, 10}), true, false, {}, 42);
    const ElementId p3 = ui2::open_popup(ctx, c, panel({10, 10}), true, {});
    EXPECT_EQ(el(p2).z_order, ui2::kPopupBaseLayer + 128);
    EXPECT_EQ(el(fixed).z_order, 42);
    EXPECT_EQ(el(p3).z_order, ui2::kPopupBaseLayer + 256);

    // Closing p1 moves the automatic layers down by one step, p2 from +128 to +0 and p3 from +256
    // to +128, while 42 stays.
    ui2::close_popup(ctx, p1);
    EXPECT_EQ(el(p2).z_order, ui2::kPopupBaseLayer);
    EXPECT_EQ(el(fixed).z_order, 42);
    EXPECT_EQ(el(p3).z_order, ui2::kPopupBaseLayer + 128);
}

TEST_F(PopupManagerTest, PopupFromInsideAModalStacksAboveIt) {
    const ElementId modal = box({0, 0}, {400, 400}, 0, 10000);
    // Registration is what marks the box as a modal; the popup then stacks from the modal's own z
    // of 10000 rather than from the base layer.
    ui2::detail::register_modal(ctx, modal, true, false);
    const ElementId field = box({10, 10}, {100, 20}, modal);
    const ElementId popup = ui2::open_popup(ctx, field, panel({50, 50}), true, {});
    EXPECT_EQ(el(popup).z_order, 10000 + 128);
    EXPECT_TRUE(ctx.popups().entries().back().in_modal);

    const ElementId outside = box({500, 500}, {10, 10});
    const ElementId other = ui2::open_popup(ctx, outside, panel({10, 10}), true, {});
    EXPECT_EQ(el(other).z_order, ui2::kPopupBaseLayer);  // does not stack on the modal's popup
}

TEST_F(PopupManagerTest, DirectDestroyWarnsOnceAndClosesOnce) {
    const ElementId anchor = box({0, 0}, {50, 20});
    int closed = 0;
    const ElementId popup = ui2::open_popup(ctx, anchor, panel({10, 10}), true, [&] { ++closed; });
    // Destroying the element directly bypasses close_popup(). The manager still runs the callback
    // and drops the entry, and the layout pass below must not report the popup a second time.
    ctx.destroy(popup);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(log.count(2, "PopupManager: popup id=" + std::to_string(popup) +
                               " was destroyed without close_popup() -- dropping its registration"),
              1u);
    EXPECT_TRUE(ctx.popups().empty());
    ctx.update_layout();
    EXPECT_EQ(closed, 1);
}

TEST_F(PopupManagerTest, CloseRunsCallbackOnceWithoutWarning) {
    const ElementId anchor = box({0, 0}, {50, 20});
    int closed = 0;
    const ElementId popup = ui2::open_popup(ctx, anchor, panel({10, 10}), true, [&] { ++closed; });
    ui2::close_popup(ctx, popup);
    // A repeated close finds no entry and does nothing, so callers need not track whether the
    // popup is still open.
    ui2::close_popup(ctx, popup);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ctx.contains(popup));
    EXPECT_EQ(log.count(2, "PopupManager"), 0u);
}

TEST_F(PopupManagerTest, HiddenAnchorClosesThePopupDuringTheOpen) {
    const ElementId parent = box({0, 0}, {100, 100});
    const ElementId anchor = box({0, 0}, {50, 20}, parent);
    ctx.set_active(parent, false);
    int closed = 0;
    // The open itself places the popup, notices the inactive ancestor of the anchor and closes it
    // again. The returned id is therefore non-zero but already dead, and callers cannot read it as
    // proof of an open popup.
    const ElementId popup = ui2::open_popup(ctx, anchor, panel({10, 10}), true, [&] { ++closed; });
    EXPECT_NE(popup, 0u);
    EXPECT_FALSE(ctx.contains(popup));
    EXPECT_EQ(closed, 1);
}

TEST_F(PopupManagerTest, ClosingFromACallbackIsTolerated) {
    const ElementId anchor = box({0, 0}, {50, 20});
    std::vector<int> order;
    ElementId second = 0;
    // The lambda captures `second` by reference because that id is assigned after this popup
    // opens.
    ui2::open_popup(ctx, anchor, panel({10, 10}), true, [&] {
        order.push_back(1);
        ui2::close_popup(ctx, second);
    });
    second = ui2::open_popup(ctx, anchor, panel({10, 10}), false, [&] { order.push_back(2); });
    ui2::open_popup(ctx, anchor, panel({10, 10}), true, [&] { order.push_back(3); });
    // The sweep runs newest first and skips the second popup, which is not dismissable: 3 closes,
    // then 1, whose callback closes 2 by hand. The sweep has to cope with entries vanishing under
    // it.
    ui2::close_dismissable_popups(ctx);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
    EXPECT_TRUE(ctx.popups().empty());
}

TEST_F(PopupManagerTest, CloseAllGoesNewestFirst) {
    const ElementId anchor = box({0, 0}, {50, 20});
    std::vector<int> order;
    // The middle popup is opened as not dismissable, to show that close_all_popups() ignores that
    // flag.
    for (int i = 0; i < 3; ++i) ui2::open_popup(ctx, anchor, panel({10, 10}), i != 1, [&, i] { order.push_back(i); });
    ui2::close_all_popups(ctx);
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
}

TEST_F(PopupManagerTest, ContextResetDropsCallbacksUnrun) {
    const ElementId anchor = box({0, 0}, {50, 20});
    int closed = 0;
    ui2::open_popup(ctx, anchor, panel({10, 10}), true, [&] { ++closed; });
    // Clearing the context discards the entries without telling their owners, unlike destroying a
    // single popup.
    ctx.clear();
    EXPECT_TRUE(ctx.popups().empty());
    EXPECT_EQ(closed, 0);
}

TEST_F(PopupManagerTest, DescendantsFollowThePlacedPopup) {
    const ElementId anchor = box({200, 100}, {50, 20});
    ui2::ElementBuilder b;
    b.width(ui2::Size::fixed(100)).height(ui2::Size::fixed(100));
    const ElementId popup = ui2::open_popup(ctx, anchor, b.build(), true, {});
    // The popup sits at (200, 120) below its anchor, so the child's x is 200 + 5 = 205.
    const ElementId child = box({5, 6}, {10, 10}, popup);
    EXPECT_FLOAT_EQ(el(child).computed_position.x, 205.0f);
    ctx.find_element(anchor)->position = {300, 100};
    // Writing to the position field does not schedule a layout, hence the explicit mark.
    ctx.mark_dirty(anchor, ui2::Dirty::Layout);
    ctx.update_layout();
    EXPECT_FLOAT_EQ(el(popup).computed_position.x, 300.0f);
    EXPECT_FLOAT_EQ(el(child).computed_position.x, 305.0f);
}

TEST_F(PopupManagerTest, PlainRecordFormAndRepositionWithoutLayout) {
    const ElementId anchor = box({40, 40}, {50, 20});
    ui2::Element record;
    record.width = ui2::Size::fixed(30);
    record.height = ui2::Size::fixed(30);
    record.pivot = {1, 1};
    record.anchor = ui2::Anchor::Center;
    const ElementId popup = ui2::open_popup(ctx, anchor, std::move(record), false, {});
    ASSERT_NE(popup, 0u);
    // The record's own pivot and anchor are overridden, so that the computed position is the
    // popup's top left corner in the window.
    EXPECT_EQ(el(popup).pivot, glm::vec2(0, 0));
    EXPECT_EQ(el(popup).anchor, ui2::Anchor::TopLeft);
    EXPECT_FALSE(ctx.popups().entries().back().dismissable);

    // The anchor moved outside the layout pass: only the popups follow.
    ctx.find_element(anchor)->computed_position = {70, 80};
    // A full layout pass would recompute the anchor from its position of (40, 40). The expected
    // (70, 80 + 20) shows that the popups were placed again while that pass was left out.
    ctx.set_positions_dirty();
    ctx.update_layout();
    EXPECT_FLOAT_EQ(el(popup).computed_position.x, 70.0f);
    EXPECT_FLOAT_EQ(el(popup).computed_position.y, 100.0f);
}

}  // namespace
