/*
 * Checks the questions input handling asks about open popups, and the dragging and resizing of
 * popups. Hit states come from a chain that starts at the newest popup and follows anchors back
 * into older ones; an element is inside if it belongs to that chain. Popups opened with the
 * overloads that take no dismissable flag form such chains, while those opened with the flag are
 * left out. The move and resize tests read the geometry back directly after the call, without
 * running a layout first.
 */
#include <gtest/gtest.h>

#include "popup_fixture.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/popup/popup_manager.hpp"

namespace {

using ui2::ElementId;
using ui2::PopupHitState;

class PopupQueriesTest : public PopupFixture {};

// The popup here is opened with the dismissable flag, so it has no part in the hit state, and even
// its own id reports NoPopup.
TEST_F(PopupQueriesTest, NoOwnerPopupMeansNoPopupEverywhere) {
    const ElementId anchor = box({0, 0}, {50, 20});
    EXPECT_EQ(ui2::popup_hit_state(ctx, anchor), PopupHitState::NoPopup);
    const ElementId popup = ui2::open_popup(ctx, anchor, panel({40, 40}), true, {});
    for (ElementId id : {ElementId{0}, anchor, popup}) {
        EXPECT_EQ(ui2::popup_hit_state(ctx, id), PopupHitState::NoPopup) << id;
    }
}

// A press on the field that owns the list counts as inside, so the field can handle it itself. Id
// 0, meaning no element, counts as outside.
TEST_F(PopupQueriesTest, DropdownOwnerCountsAsInside) {
    const ElementId field = box({10, 10}, {100, 20});
    const ElementId background = box({300, 300}, {10, 10});
    const ElementId list = ui2::open_popup(ctx, field, panel({100, 60}), {});
    const ElementId item = box({0, 0}, {100, 20}, list);
    struct Case {
        ElementId id;
        PopupHitState expected;
    };
    for (const Case& c : {Case{0, PopupHitState::Outside}, Case{field, PopupHitState::Inside},
                          Case{list, PopupHitState::Inside}, Case{item, PopupHitState::Inside},
                          Case{background, PopupHitState::Outside}}) {
        EXPECT_EQ(ui2::popup_hit_state(ctx, c.id), c.expected) << "id " << c.id;
    }
}

TEST_F(PopupQueriesTest, MenuChainWithSubmenu) {
    // The target anchors a menu opened at a point and is still Outside, in contrast to the
    // dropdown's field. The row also anchors a popup but is Inside, because it lies within the
    // menu.
    const ElementId target = box({0, 0}, {400, 400});
    const ElementId background = box({500, 500}, {10, 10});
    const ElementId menu = ui2::open_popup_at(ctx, target, {50, 50}, panel({160, 100}), {}, 0);
    const ElementId row = box({0, 20}, {160, 20}, menu);
    const ElementId sub = ui2::open_popup_at(ctx, row, {212, 70}, panel({160, 100}), {}, 0);
    // An unrelated owner-popup older than the chain is passed over.
    struct Case {
        ElementId id;
        PopupHitState expected;
    };
    for (const Case& c : {Case{menu, PopupHitState::Inside}, Case{row, PopupHitState::Inside},
                          Case{sub, PopupHitState::Inside}, Case{background, PopupHitState::Outside},
                          Case{target, PopupHitState::Outside}}) {
        EXPECT_EQ(ui2::popup_hit_state(ctx, c.id), c.expected) << "id " << c.id;
    }
}

TEST_F(PopupQueriesTest, UnrelatedOlderPopupLeavesTheChain) {
    const ElementId a = box({0, 0}, {50, 20});
    const ElementId b = box({0, 100}, {50, 20});
    const ElementId old_popup = ui2::open_popup_at(ctx, a, {300, 300}, panel({50, 50}), {}, 0);
    // This newest popup starts the chain. Its anchor b is not within the older popup, so the chain
    // ends there and a hit on the older one is Outside.
    ui2::open_popup_at(ctx, b, {10, 200}, panel({50, 50}), {}, 0);
    EXPECT_EQ(ui2::popup_hit_state(ctx, old_popup), PopupHitState::Outside);
}

// is_popup() accepts the popup element itself, is_in_popup() also its descendants. The anchor is
// not part of the popup for either purpose.
TEST_F(PopupQueriesTest, IsPopupAndIsInPopup) {
    const ElementId anchor = box({0, 0}, {50, 20});
    const ElementId popup = ui2::open_popup(ctx, anchor, panel({40, 40}), true, {});
    const ElementId inner = box({1, 1}, {5, 5}, popup);
    EXPECT_TRUE(ui2::is_popup(ctx, popup));
    EXPECT_FALSE(ui2::is_popup(ctx, inner));
    EXPECT_TRUE(ui2::is_in_popup(ctx, inner));
    EXPECT_FALSE(ui2::is_in_popup(ctx, anchor));
    EXPECT_FALSE(ui2::is_in_popup(ctx, 0));
}

TEST_F(PopupQueriesTest, OutsideTopDismissablePopup) {
    const ElementId anchor = box({0, 0}, {50, 20});
    // With nothing open there is no popup to be outside of, so the answer is false.
    EXPECT_FALSE(ui2::is_outside_top_popup(ctx, anchor));
    const ElementId keep = ui2::open_popup(ctx, anchor, panel({40, 40}), true, {});
    ui2::open_popup(ctx, anchor, panel({40, 40}), false, {});  // newest, not dismissable
    // The newest popup is not dismissable and is passed over; the comparison is made against
    // `keep`.
    EXPECT_FALSE(ui2::is_outside_top_popup(ctx, keep));
    EXPECT_TRUE(ui2::is_outside_top_popup(ctx, anchor));
    EXPECT_TRUE(ui2::is_outside_top_popup(ctx, 0));
}

TEST_F(PopupQueriesTest, DraggedPopupStaysPutButInsideTheWindow) {
    const ElementId anchor = box({100, 100}, {50, 20});
    const ElementId popup = ui2::open_popup(ctx, anchor, panel({100, 100}), true, {});
    // The popup starts below its anchor at (100, 120), so the move leads to (150, 150). It also
    // detaches the popup; otherwise the layout pass further down would pull it back to the anchor.
    ui2::move_popup_by(ctx, popup, {50, 30});
    EXPECT_FALSE(ctx.popups().entries().back().anchored);
    EXPECT_FLOAT_EQ(el(popup).computed_position.x, 150.0f);
    EXPECT_FLOAT_EQ(el(popup).computed_position.y, 150.0f);
    ctx.invalidate_all_layout();
    ctx.update_layout();
    EXPECT_FLOAT_EQ(el(popup).computed_position.x, 150.0f);
    EXPECT_FLOAT_EQ(el(popup).computed_position.y, 150.0f);
    // The far move is clamped to 800 - 100 = 700 and 600 - 100 = 500.
    ui2::move_popup_by(ctx, popup, {5000, 5000});
    EXPECT_FLOAT_EQ(el(popup).computed_position.x, 700.0f);
    EXPECT_FLOAT_EQ(el(popup).computed_position.y, 500.0f);
    ui2::move_popup_by(ctx, 12345, {1, 1});  // unknown: nothing
}

TEST_F(PopupQueriesTest, ResizePopupWithinMinimumAndWindowEdge) {
    const ElementId anchor = box({500, 380}, {50, 20});
    const ElementId popup = ui2::open_popup(ctx, anchor, panel({100, 100}), true, {});
    // The request of 10 by 10 is below the minimum, which wins on both axes.
    ui2::resize_popup(ctx, popup, {10, 10}, {60, 40});
    EXPECT_FLOAT_EQ(el(popup).computed_size.x, 60.0f);
    EXPECT_FLOAT_EQ(el(popup).computed_size.y, 40.0f);
    // The popup's corner is at (500, 380 + 20), and it stays there: the size is limited by the
    // space from that corner to the window edge.
    ui2::resize_popup(ctx, popup, {1000, 1000}, {10, 10});
    EXPECT_FLOAT_EQ(el(popup).computed_size.x, 300.0f);  // 800 - 500
    EXPECT_FLOAT_EQ(el(popup).computed_size.y, 200.0f);  // 600 - 400
    EXPECT_FALSE(ctx.popups().entries().back().anchored);
}

TEST_F(PopupQueriesTest, ResizeAnyElementWithAMaximum) {
    const ElementId e = box({100, 500}, {10, 10});
    // The width of 1000 is cut to the maximum of 300, even though the minimum asks for 400. The
    // height has no maximum, so the space of 600 - 500 = 100 decides.
    ui2::resize_element_in_viewport(ctx, e, {1000, 1000}, {400, 20}, {300, 0});
    EXPECT_FLOAT_EQ(el(e).computed_size.x, 300.0f);
    EXPECT_FLOAT_EQ(el(e).computed_size.y, 100.0f);
    // The minimum height of 150 beats the 100 available, so the element may reach past the window
    // edge.
    ui2::resize_element_in_viewport(ctx, e, {10, 10}, {0, 150}, {300, 0});
    EXPECT_FLOAT_EQ(el(e).computed_size.y, 150.0f);
    // An unknown id is accepted and ignored.
    ui2::resize_element_in_viewport(ctx, 4242, {1, 1}, {0, 0}, {0, 0});
}

// Both popups can form chains, but the newest belongs to a field in the modal. The older one hangs
// on an element outside it and therefore stays Outside.
TEST_F(PopupQueriesTest, ChainInsideAModalIgnoresPopupsOutsideIt) {
    const ElementId outside = box({600, 0}, {50, 20});
    const ElementId other = ui2::open_popup(ctx, outside, panel({40, 40}), {});
    const ElementId modal = box({0, 0}, {400, 400}, 0, 10000);
    ui2::detail::register_modal(ctx, modal, true, false);
    const ElementId field = box({10, 10}, {100, 20}, modal);
    ui2::open_popup(ctx, field, panel({100, 60}), {});
    EXPECT_EQ(ui2::popup_hit_state(ctx, field), PopupHitState::Inside);
    EXPECT_EQ(ui2::popup_hit_state(ctx, other), PopupHitState::Outside);
}

}  // namespace
