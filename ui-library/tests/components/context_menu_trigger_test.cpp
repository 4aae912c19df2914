/*
 * Exercises the step from a right press to an open context menu. From the element at the pointer
 * the search goes up through the parents to the nearest menu that can be used, and that menu opens
 * at the pointer. Most tests build an InputState by hand and pass it to
 * process_context_menu_request; the last one goes through the installed hook instead. In these
 * cases the result is true when the press opened a menu or closed a popup, and false when it was
 * left alone.
 */
#include "ui2/components/context_menu_trigger.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "ui2/components/context_menu.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::ElementId;
using ui2::InputState;

class ContextMenuTriggerTest : public WidgetFixture {
protected:
    // The hooks are not tied to a context, so what one test installs would still be there for the
    // next one.
    ~ContextMenuTriggerTest() override { ui2::runtime::widget_hooks() = {}; }

    // Gives an element a menu of one entry.
    void add_menu(ElementId id, const std::string& label = "Copy") {
        ui2::ContextMenuTrait menu;
        menu.items = {ui2::ContextMenuItem(label)};
        ctx.set_trait<ui2::ContextMenuTrait>(id, std::move(menu));
    }
    static InputState right_press(glm::vec2 at, bool ctrl = false) {
        InputState s;
        s.pointer_position = at;
        s.secondary_button_pressed = true;
        s.ctrl_down = ctrl;
        return s;
    }
};

TEST_F(ContextMenuTriggerTest, OwnerIsTheNearestElementUpWithAUsableMenu) {
    const ElementId top = box("top", {0, 0}, {400, 400});
    const ElementId a = box("a", {0, 0}, {300, 300}, top);
    const ElementId b = box("b", {0, 0}, {200, 200}, a);
    const ElementId leaf = box("leaf", {0, 0}, {100, 100}, b);
    EXPECT_EQ(ui2::find_context_menu_owner(ctx, leaf), 0u);
    // Neither 0 nor 9999 names an element here; the search answers 0 for them instead of failing.
    EXPECT_EQ(ui2::find_context_menu_owner(ctx, 0), 0u);
    EXPECT_EQ(ui2::find_context_menu_owner(ctx, 9999), 0u);
    add_menu(top);
    EXPECT_EQ(ui2::find_context_menu_owner(ctx, leaf), top) << "three levels up";
    add_menu(a);
    EXPECT_EQ(ui2::find_context_menu_owner(ctx, leaf), a);

    // Unusable menus are passed over: disabled, or with nothing to show.
    ctx.trait<ui2::ContextMenuTrait>(a).enabled = 0;
    EXPECT_EQ(ui2::find_context_menu_owner(ctx, leaf), top);
    ui2::ContextMenuTrait empty;
    // b is nearer to the leaf than a or top, but it has neither items nor a provider, so the
    // search goes on past it.
    ctx.set_trait<ui2::ContextMenuTrait>(b, std::move(empty));
    EXPECT_EQ(ui2::find_context_menu_owner(ctx, leaf), top);
    // The provider would return nothing, yet having one is enough to be the owner. Opening that
    // menu can therefore still come to nothing.
    ctx.trait<ui2::ContextMenuTrait>(b).items_provider = [] { return std::vector<ui2::ContextMenuItem>{}; };
    EXPECT_EQ(ui2::find_context_menu_owner(ctx, leaf), b) << "a provider counts";
}

TEST_F(ContextMenuTriggerTest, TheWalkStopsAfterTwoHundredFiftySixElements) {
    std::vector<ElementId> chain{box("root", {0, 0}, {10, 10})};
    // chain[i] has i elements above it. From chain[255] the walk covers 256 elements, itself
    // included, and reaches the root; from chain[256] the root would be number 257.
    for (int i = 1; i < 257; ++i) chain.push_back(box("n", {0, 0}, {10, 10}, chain.back()));
    add_menu(chain.front());
    EXPECT_EQ(ui2::find_context_menu_owner(ctx, chain[255]), chain.front()) << "256 elements";
    EXPECT_EQ(ui2::find_context_menu_owner(ctx, chain[256]), 0u) << "257 elements";
}

TEST_F(ContextMenuTriggerTest, ARightPressOpensTheOwnersMenuAtThePointer) {
    const ElementId canvas = box("canvas", {0, 0}, {400, 300});
    const ElementId child = box("child", {50, 50}, {100, 100}, canvas);
    add_menu(canvas);
    EXPECT_FALSE(ui2::process_context_menu_request(ctx, InputState{}, false)) << "no right press";

    // (70, 80) lies over the child, which has no menu yet, so the canvas is found as the owner one
    // level up.
    EXPECT_TRUE(ui2::process_context_menu_request(ctx, right_press({70, 80}), false));
    EXPECT_TRUE(ui2::is_context_menu_open(ctx, canvas));
    const ElementId first = ui2::context_menu_popup(ctx, canvas);
    EXPECT_EQ(el(first).computed_position, glm::vec2(70, 80));

    // Another right press closes the open menu before the new one opens.
    add_menu(child, "Paste");
    // (60, 60) misses the open popup, which starts at (70, 80), and hits the child, whose own menu
    // now comes before the canvas's.
    EXPECT_TRUE(ui2::process_context_menu_request(ctx, right_press({60, 60}), false));
    EXPECT_FALSE(ctx.contains(first));
    EXPECT_FALSE(ui2::is_context_menu_open(ctx, canvas));
    EXPECT_TRUE(ui2::is_context_menu_open(ctx, child));
    EXPECT_EQ(ctx.popups().size(), 1u);
}

TEST_F(ContextMenuTriggerTest, ARightPressWithoutAMenuClosesDismissablePopupsOnly) {
    const ElementId plain = box("plain", {0, 0}, {100, 100});
    EXPECT_FALSE(ui2::process_context_menu_request(ctx, right_press({50, 50}), false)) << "nothing open";
    EXPECT_FALSE(ui2::process_context_menu_request(ctx, right_press({700, 500}), false)) << "over nothing";

    // The fourth argument says whether an outside press may close the popup; the two popups differ
    // only in that.
    const ElementId dismissable = ui2::open_popup(ctx, plain, ui2::Element{}, true, {});
    const ElementId kept = ui2::open_popup(ctx, plain, ui2::Element{}, false, {});
    // No menu opens at this point, but the press counts as used because it closed a popup.
    EXPECT_TRUE(ui2::process_context_menu_request(ctx, right_press({700, 500}), false));
    EXPECT_FALSE(ui2::is_popup(ctx, dismissable));
    EXPECT_TRUE(ui2::is_popup(ctx, kept));
}

TEST_F(ContextMenuTriggerTest, NothingOpensBehindAModal) {
    // Covers the whole window, so without the modal a press at (10, 10) would open its menu.
    const ElementId canvas = box("canvas", {0, 0}, {800, 600});
    add_menu(canvas);
    ui2::ModalConfig config;
    ui2::ElementBuilder dialog;
    dialog.width(ui2::Size::fixed(100)).height(ui2::Size::fixed(100));
    ui2::open_modal(ctx, dialog.build(), config, {});
    ctx.update_layout();
    EXPECT_FALSE(ui2::process_context_menu_request(ctx, right_press({10, 10}), false));
    EXPECT_FALSE(ui2::is_context_menu_open(ctx, canvas));
}

TEST_F(ContextMenuTriggerTest, CtrlPressesPassOnlyWhenAsked) {
    const ElementId canvas = box("canvas", {0, 0}, {400, 300});
    add_menu(canvas);
    // With true as the last argument a right press with Ctrl is left unhandled; with false it is
    // treated like a plain one.
    EXPECT_FALSE(ui2::process_context_menu_request(ctx, right_press({10, 10}, true), true));
    EXPECT_FALSE(ui2::is_context_menu_open(ctx, canvas));
    EXPECT_TRUE(ui2::process_context_menu_request(ctx, right_press({10, 10}, true), false));
    EXPECT_TRUE(ui2::is_context_menu_open(ctx, canvas));
}

TEST_F(ContextMenuTriggerTest, TheInstalledHookOpensMenus) {
    ui2::install_context_menu_hooks();
    const ElementId canvas = box("canvas", {0, 0}, {400, 300});
    add_menu(canvas);
    const auto& hook = ui2::runtime::widget_hooks().context_menus;
    // Calling an empty hook would fail, so the test stops here if none was installed.
    ASSERT_TRUE(hook);
    // Ctrl is held here, so the installed hook has to open menus for such presses too.
    EXPECT_TRUE(hook(ctx, right_press({10, 10}, true)));
    EXPECT_TRUE(ui2::is_context_menu_open(ctx, canvas));
}

}  // namespace
