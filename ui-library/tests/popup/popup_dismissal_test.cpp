#include "ui2/popup/popup_dismissal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popup_fixture.hpp"
#include "ui2/components/context_menu.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace {

using ui2::ElementId;
using ui2::InputState;

class PopupDismissalTest : public PopupFixture {
protected:
    PopupDismissalTest() {
        anchor = box({10, 10}, {80, 20});
        field = box({400, 400}, {50, 20});
    }

    // A light-dismiss popup at a point, and one owned by its anchor below it.
    void open_pair() {
        light = ui2::open_popup_at(ctx, anchor, {200, 100}, panel({100, 80}), [this] { closed.push_back("light"); }, 0);
        owned = ui2::open_popup(ctx, anchor, panel({80, 40}), [this] { closed.push_back("owned"); });
        inside = box({0, 0}, {20, 20}, light);
        frame();
    }
    // A frame without pointer or key news.
    void frame() { ui2::process_popup_dismissal(ctx, InputState{}); }
    // One frame in which the pointer goes down on `down` and comes up on `up`.
    bool click(ElementId down, ElementId up, bool consumed = false) {
        InputState press;
        press.pointer_pressed = true;
        press.hit_element = down;
        ui2::process_popup_dismissal(ctx, press);
        InputState release;
        release.pointer_released = true;
        release.release_consumed = consumed;
        release.hit_element = up;
        return ui2::process_popup_dismissal(ctx, release);
    }

    ElementId anchor = 0, field = 0, light = 0, owned = 0, inside = 0;
    std::vector<std::string> closed;
};

TEST_F(PopupDismissalTest, ReleaseAfterAPressOutsideClosesTheDismissablePopups) {
    open_pair();
    const ElementId sticky = ui2::open_popup_at(ctx, field, {500, 500}, panel({30, 30}), false, false, {});
    EXPECT_FALSE(click(field, field));
    EXPECT_EQ(closed, (std::vector<std::string>{"owned", "light"}));
    EXPECT_TRUE(ui2::is_popup(ctx, sticky)) << "not dismissable";
}

TEST_F(PopupDismissalTest, PressesThatKeepThePopups) {
    struct Case {
        const char* name;
        ElementId pressed;
        bool consumed;
    };
    open_pair();
    const Case cases[] = {
        {"inside a popup", inside, false},
        {"on the popup itself", light, false},
        {"on the owner of an owned popup", anchor, false},
        {"consumed release", field, true},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(click(c.pressed, c.pressed, c.consumed)) << c.name;
        EXPECT_TRUE(closed.empty()) << c.name;
    }
    // The press decides, not where the pointer is released.
    click(inside, field);
    EXPECT_TRUE(closed.empty());
    click(field, inside);
    EXPECT_EQ(closed.size(), 2u);
}

TEST_F(PopupDismissalTest, NothingHappensWithoutARelease) {
    open_pair();
    InputState press;
    press.pointer_pressed = true;
    press.hit_element = field;
    EXPECT_FALSE(ui2::process_popup_dismissal(ctx, press));
    InputState idle;
    EXPECT_FALSE(ui2::process_popup_dismissal(ctx, idle));
    EXPECT_TRUE(closed.empty());
}

TEST_F(PopupDismissalTest, AReleaseWithoutASeenPressCountsWhereItLands) {
    // The runtime runs the step only while popups are open: a press made
    // while none was open goes unseen.
    open_pair();
    InputState release;
    release.pointer_released = true;
    release.hit_element = inside;
    ui2::process_popup_dismissal(ctx, release);
    EXPECT_TRUE(closed.empty());
    release.hit_element = field;
    ui2::process_popup_dismissal(ctx, release);
    EXPECT_EQ(closed.size(), 2u);
}

TEST_F(PopupDismissalTest, APopupTheClickOpenedStays) {
    open_pair();
    // A button's action opens another popup as the pointer comes up.
    InputState press;
    press.pointer_pressed = true;
    press.hit_element = field;
    ui2::process_popup_dismissal(ctx, press);
    const ElementId opened = ui2::open_popup_at(ctx, field, {300, 300}, panel({40, 40}), {}, 0);
    InputState release;
    release.pointer_released = true;
    release.hit_element = field;
    ui2::process_popup_dismissal(ctx, release);
    EXPECT_EQ(closed, (std::vector<std::string>{"owned", "light"}));
    EXPECT_TRUE(ui2::is_popup(ctx, opened));
    click(field, field);
    EXPECT_FALSE(ui2::is_popup(ctx, opened));

    // Also while a context menu is open: the menu a click opened stays.
    ui2::ElementBuilder b;
    b.name("canvas").width(ui2::Size::fixed(100)).height(ui2::Size::fixed(100));
    b.context_menu({ui2::ContextMenuItem("a")}, {});
    const ElementId canvas = ctx.create(std::move(b), 0);
    ctx.update_layout();
    ui2::open_context_menu(ctx, canvas, {20, 20});
    ui2::process_popup_dismissal(ctx, release);
    EXPECT_TRUE(ui2::is_context_menu_open(ctx, canvas));
}

TEST_F(PopupDismissalTest, EscapeClosesEveryPopup) {
    struct Case {
        bool dismissable;
        bool handled;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        const ElementId popup = ui2::open_popup_at(ctx, anchor, {100, 100}, panel({40, 40}), c.dismissable, false, {});
        InputState escape;
        escape.escape_pressed = true;
        EXPECT_EQ(ui2::process_popup_dismissal(ctx, escape), c.handled) << c.dismissable;
        EXPECT_FALSE(ui2::is_popup(ctx, popup)) << c.dismissable;
    }
    InputState escape;
    escape.escape_pressed = true;
    EXPECT_FALSE(ui2::process_popup_dismissal(ctx, escape)) << "no popup";
}

TEST_F(PopupDismissalTest, AnOpenContextMenuClosesOnAnyRelease) {
    ui2::ElementBuilder b;
    b.name("canvas").width(ui2::Size::fixed(100)).height(ui2::Size::fixed(100));
    ui2::ContextMenuItem off("Off");
    off.enabled = false;
    b.context_menu({off}, {});
    const ElementId canvas = ctx.create(std::move(b), 0);
    ctx.update_layout();
    const ElementId menu = ui2::open_context_menu(ctx, canvas, {20, 20});
    ASSERT_NE(menu, 0u);
    frame();
    const ElementId row = ui2::context_menu_item_ids(ctx, canvas)[0];
    EXPECT_FALSE(click(row, row, true));
    EXPECT_FALSE(ui2::is_context_menu_open(ctx, canvas));
    EXPECT_FALSE(ctx.has_popups());
}

TEST_F(PopupDismissalTest, InstalledAsTheRuntimesHook) {
    ui2::install_popup_dismissal_hook();
    open_pair();
    InputState release;
    release.pointer_released = true;
    release.hit_element = field;
    ui2::runtime::widget_hooks().popup_dismissal(ctx, release);
    ui2::runtime::widget_hooks() = {};
    EXPECT_EQ(closed.size(), 2u);
}

}  // namespace
