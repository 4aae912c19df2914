/*
 * Checks how button actions are wrapped before they are stored: by a gate that is asked on each
 * call, by the input scope around the element, or by a popup that closes before the action runs.
 * The last two tests cover set_interactable, which switches a role's trait and the element's own
 * flag together. Popup tests share ids that open_popup_with_rows fills and an events list that
 * records the order of closing and acting.
 */
#include "ui2/components/popup_actions.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui2/components/dropdown.hpp"
#include "ui2/core/input_scope.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::ElementId;

int plain_runs = 0;
// A free function, so that the stored std::function can be asked for its target and compared by
// address.
void plain_action() { ++plain_runs; }

class PopupActionsTest : public WidgetFixture {
protected:
    // Built with an empty action; the tests install the one they check.
    ElementId button(ElementId parent, const std::string& name = "") {
        ui2::ElementBuilder b;
        b.name(name).width(ui2::Size::fixed(80)).height(ui2::Size::fixed(20)).button(std::function<void()>{});
        return ctx.create(std::move(b), parent);
    }
    // A popup holding one button row and one plain child.
    void open_popup_with_rows() {
        anchor = box("anchor", {10, 10}, {80, 20});
        ui2::ElementBuilder panel;
        panel.width(ui2::Size::fixed(100)).height(ui2::Size::fixed(60));
        popup = ui2::open_popup(ctx, anchor, panel.build(), [this] { events.push_back("closed"); });
        // ASSERT in a helper returns from the helper only, so a test that calls this goes on with
        // popup at 0.
        ASSERT_NE(popup, 0u);
        row = button(popup, "row");
        plain = box("plain", {0, 0}, {10, 10}, popup);
    }

    ElementId anchor = 0, popup = 0, row = 0, plain = 0;
    std::vector<std::string> events;
};

TEST_F(PopupActionsTest, GuardedCallbacksAskTheGateAtEachCall) {
    bool open = false;
    const std::function<bool()> gate = [&open] { return open; };
    int runs = 0;
    auto plain_cb = ui2::detail::guarded_input<void>(gate, std::function<void()>([&runs] { ++runs; }));
    auto filter = ui2::detail::guarded_input<bool, int>(gate, std::function<bool(int)>([](int v) { return v > 0; }));
    plain_cb();
    EXPECT_EQ(runs, 0);
    // 5 passes the filter itself, so false comes from the closed gate: a guarded callback with a
    // bool result returns false without calling.
    EXPECT_FALSE(filter(5));
    open = true;
    plain_cb();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(filter(5));
    EXPECT_FALSE(filter(-1));
    // An empty callback stays empty when guarded, so a check for a set callback still gives the
    // right answer.
    EXPECT_FALSE(ui2::detail::guarded_input<void>(gate, std::function<void()>{}));
}

TEST_F(PopupActionsTest, ButtonActionsFollowTheScopeAroundTheElement) {
    const ElementId root = box("root", {0, 0}, {200, 200});
    const ElementId inside = button(root, "inside");
    bool allow = false;
    ui2::set_input_scope(ctx, root, [&allow](unsigned) { return allow; });
    int runs = 0;
    ASSERT_TRUE(ui2::set_button_action(ctx, inside, [&runs] { ++runs; }));
    click(inside);
    EXPECT_EQ(runs, 0);
    allow = true;
    click(inside);
    EXPECT_EQ(runs, 1);

    // Without a scope the action is installed as it is.
    const ElementId free_button = button(0, "free");
    ASSERT_TRUE(ui2::set_button_action(ctx, free_button, &plain_action));
    const auto& installed = ctx.trait<ui2::ButtonTrait>(free_button).on_click;
    // A match on the bare pointer type proves there is no wrapper around the action; ASSERT
    // because the next line dereferences the result.
    ASSERT_NE(installed.target<void (*)()>(), nullptr);
    EXPECT_EQ(*installed.target<void (*)()>(), &plain_action);

    EXPECT_FALSE(ui2::set_button_action(ctx, root, [&runs] { ++runs; }));
    EXPECT_FALSE(ui2::set_button_action(ctx, 9999, [&runs] { ++runs; }));
}

TEST_F(PopupActionsTest, GuardedActionThatDestroysItsElementFinishes) {
    const ElementId root = box("root", {0, 0}, {200, 200});
    const ElementId self = button(root, "self");
    ui2::set_input_scope(ctx, root, [](unsigned) { return true; });
    std::vector<std::string> steps;
    // The captures this, self and steps are read after the destroy. The wrapper must keep the
    // action alive until it returns, since the trait that owned it is gone by then.
    ui2::set_button_action(ctx, self, [this, self, &steps] {
        steps.push_back("before");
        ctx.destroy(self);
        steps.push_back(ctx.contains(self) ? "alive" : "gone");
    });
    // Called in place, not from a copy: the wrapper dies while it runs.
    ctx.trait<ui2::ButtonTrait>(self).on_click();
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "gone"}));
}

TEST_F(PopupActionsTest, PopupActionsOnlyForButtonsInsideAnOpenPopup) {
    open_popup_with_rows();
    const ElementId outside = button(0, "outside");
    struct Case {
        const char* name;
        ElementId popup, item;
        bool installed;
    };
    // The item must be a button strictly below an open popup, and the refused rows break these
    // conditions. A popup id is refused as its own item, and a real button fails if the id given
    // as popup is only the anchor.
    const Case cases[] = {
        {"row inside", popup, row, true},
        {"the popup itself", popup, popup, false},
        {"outside the popup", popup, outside, false},
        {"no button", popup, plain, false},
        {"not a popup", anchor, row, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui2::set_popup_action(ctx, c.popup, c.item, [] {}), c.installed) << c.name;
    }
    ui2::close_popup(ctx, popup);
    EXPECT_FALSE(ui2::set_popup_action(ctx, popup, row, [] {})) << "closed popup";
}

TEST_F(PopupActionsTest, PopupActionClosesThePopupBeforeItRuns) {
    open_popup_with_rows();
    ASSERT_TRUE(ui2::set_popup_action(ctx, popup, row, [this] {
        // The popup is already closed here, so an action can't rely on row or other elements
        // inside it.
        events.push_back(ui2::is_popup(ctx, popup) ? "ran while open" : "ran after close");
    }));
    click(row);
    EXPECT_EQ(events, (std::vector<std::string>{"closed", "ran after close"}));
    EXPECT_FALSE(ctx.contains(row));

    // An empty action still closes.
    open_popup_with_rows();
    ASSERT_TRUE(ui2::set_popup_action(ctx, popup, row, {}));
    click(row);
    EXPECT_FALSE(ui2::is_popup(ctx, popup));
}

TEST_F(PopupActionsTest, PopupActionDoesNothingOnceItsButtonIsDisabledOrMoved) {
    open_popup_with_rows();
    int runs = 0;
    ui2::set_popup_action(ctx, popup, row, [&runs] { ++runs; });
    ctx.trait<ui2::ButtonTrait>(row).enabled = false;
    click(row);
    // Enabled again so that the next click fails for one reason only, the move out of the popup.
    ctx.trait<ui2::ButtonTrait>(row).enabled = true;
    ctx.set_parent(row, anchor);
    click(row);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(ui2::is_popup(ctx, popup));
}

TEST_F(PopupActionsTest, SetInteractableKeepsRoleAndElementInStep) {
    ui2::ElementBuilder toggle;
    toggle.checkbox(false, [](bool) {});
    ui2::ElementBuilder dropdown;
    dropdown.dropdown({"a"}, 0, {});
    const ElementId ids[] = {button(0, "b"), ctx.create(std::move(toggle), 0), ctx.create(std::move(dropdown), 0)};
    // Hover is set beforehand, so switching off has to clear it as well as the enabled flag.
    ctx.trait<ui2::ButtonTrait>(ids[0]).state = ui2::ControlState::Hovered;
    ctx.trait<ui2::ToggleTrait>(ids[1]).visual_state = ui2::ControlState::Hovered;
    ctx.trait<ui2::DropdownTrait>(ids[2]).hovered = true;
    for (ElementId id : ids) {
        EXPECT_TRUE(ui2::set_interactable(ctx, id, false)) << id;
        // The result says whether something changed, so a repeat gives false.
        EXPECT_FALSE(ui2::set_interactable(ctx, id, false)) << id << " again";
        EXPECT_FALSE(el(id).interactable) << id;
    }
    EXPECT_FALSE(ctx.trait<ui2::ButtonTrait>(ids[0]).enabled);
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(ids[0]).state, ui2::ControlState::Disabled);
    EXPECT_FALSE(ctx.trait<ui2::ToggleTrait>(ids[1]).enabled);
    // Toggles and dropdowns only lose their hover look, while a button gets a Disabled state of
    // its own.
    EXPECT_EQ(ctx.trait<ui2::ToggleTrait>(ids[1]).visual_state, ui2::ControlState::Normal);
    EXPECT_FALSE(ctx.trait<ui2::DropdownTrait>(ids[2]).enabled);
    EXPECT_FALSE(ctx.trait<ui2::DropdownTrait>(ids[2]).hovered);
    EXPECT_TRUE(ui2::set_interactable(ctx, ids[0], true));
    EXPECT_TRUE(ctx.trait<ui2::ButtonTrait>(ids[0]).enabled);
    EXPECT_EQ(ctx.trait<ui2::ButtonTrait>(ids[0]).state, ui2::ControlState::Normal);

    // A plain element has no role to switch.
    const ElementId plain_box = box("plain", {0, 0}, {10, 10});
    ctx.find_element(plain_box)->interactable = true;
    EXPECT_FALSE(ui2::set_interactable(ctx, plain_box, false));
    // The refusal touches nothing: even the element's own flag keeps its value.
    EXPECT_TRUE(el(plain_box).interactable);
    EXPECT_FALSE(ui2::set_interactable(ctx, 9999, false));
}

TEST_F(PopupActionsTest, DisablingADropdownClosesItsPopup) {
    ui2::ElementBuilder b;
    b.name("dd").width(ui2::Size::fixed(120)).height(ui2::Size::fixed(24)).dropdown({"a", "b"}, 0, {});
    const ElementId dd = ctx.create(std::move(b), 0);
    ctx.update_layout();
    const ElementId dd_popup = ui2::open_dropdown(ctx, dd);
    ASSERT_NE(dd_popup, 0u);
    // An open list must not outlast the ability to use its field.
    EXPECT_TRUE(ui2::set_interactable(ctx, dd, false));
    EXPECT_FALSE(ui2::is_popup(ctx, dd_popup));
    EXPECT_FALSE(ui2::dropdown_open(ctx, dd));
}

}  // namespace
