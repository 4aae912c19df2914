// The built-in input processors in a real window, through SDL events: a
// click opens a dropdown, keys pick an option, a right click opens a
// context menu and one Escape closes only the menu.

#include <SDL.h>

#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_window_test.hpp"
#include "sdl_events.hpp"
#include "test_fonts.hpp"
#include "ui2/components/context_menu.hpp"
#include "ui2/components/context_menu_trigger.hpp"
#include "ui2/components/dropdown.hpp"
#include "ui2/components/dropdown_input.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/popup/popup_dismissal.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"

namespace {

using gl_test::push_button;
using gl_test::push_key;
using ui2::infra::sdl2_gles2::StandaloneApp;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// The widget hooks are global, so the fixture installs them for each test and clears them
// afterwards; otherwise they would leak into the next test in the same process.
class BuiltinInputWindowTest : public gl_test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        ui2::install_popup_dismissal_hook();
        ui2::install_modal_hooks();
        ui2::install_context_menu_hooks();
        ui2::install_dropdown_hooks();
        ui2::install_dropdown_input_hooks();
    }
    void TearDown() override {
        ui2::runtime::widget_hooks() = {};
        AppWindowTest::TearDown();
    }
};

// Input is scripted by frame number, and the results are kept in flags that are checked after the
// run. Reading them inside the loop matters, since each one holds only at a certain stage.
TEST_F(BuiltinInputWindowTest, DropdownAndContextMenuAnswerRealEvents) {
    ui2::infra::sdl2::AppConfig config;
    config.title = "built-in input";
    config.width = kWidth;
    config.height = kHeight;
    StandaloneApp app(config);
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    ui2::runtime::UISystem& ui = app.ui_system();
    ui2::UIContext& ctx = ui.context();
    ui2::UITheme theme;
    theme.ui_font.regular = ui.load_font(ui2_test::inter_regular());
    ui2::set_context_theme(ctx, theme);

    std::vector<int> picked;
    std::vector<std::vector<int>> chosen;
    ui2::ElementBuilder canvas_builder;
    canvas_builder.name("canvas").width(ui2::Size::fixed(kWidth)).height(ui2::Size::fixed(kHeight));
    // The callback records the path of a chosen item. Nothing in the script chooses one, so the
    // list has to stay empty to the end.
    canvas_builder.context_menu({ui2::ContextMenuItem("Cut"), ui2::ContextMenuItem("Copy")},
                                [&chosen](std::span<const int> path, const std::string&, int) {
                                    chosen.emplace_back(path.begin(), path.end());
                                });
    const ui2::ElementId canvas = ctx.create(std::move(canvas_builder), 0);
    ui2::ElementBuilder dd_builder;
    dd_builder.name("mode").position({20, 20}).width(ui2::Size::fixed(140)).height(ui2::Size::fixed(24));
    // An index of -1 starts the dropdown with no selection, so the first Down reaches index 0 and
    // the second index 1.
    dd_builder.dropdown({"one", "two", "three"}, -1, [&picked](int index, const std::string&) {
        picked.push_back(index);
    });
    const ui2::ElementId dd = ctx.create(std::move(dd_builder), canvas);

    int frames = 0;
    bool opened_by_click = false;
    bool focus_in_list = false;
    bool closed_after_pick = false;
    bool focus_on_a_live_element = false;
    bool menu_open = false;
    bool menu_closed_by_escape = false;
    SDL_Window* w = app.window();
    // Events pushed during a frame are handled in a later one, so the script leaves a gap before
    // it looks at the result: the button is released in frame 4 and the list is examined in frame
    // 6.
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        switch (frames) {
            // The dropdown covers x 20 to 160 and y 20 to 44, so (60, 30) falls inside it.
            case 3: push_button(w, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 60, 30); break;
            case 4: push_button(w, SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 60, 30); break;
            case 6:
                opened_by_click = ui2::dropdown_open(ctx, dd);
                focus_in_list = ui.ui_input().focused_element() == ui2::dropdown_list_box(ctx, dd);
                // Down, Down and Return go out in separate frames, so each key is handled before
                // the next one arrives.
                push_key(w, SDL_SCANCODE_DOWN);
                break;
            case 7:
                push_key(w, SDL_SCANCODE_DOWN);
                break;
            case 8:
                push_key(w, SDL_SCANCODE_RETURN);
                break;
            case 10:
                closed_after_pick = !ui2::dropdown_open(ctx, dd);
                // Zero means that nothing has focus, which is as acceptable here as an element
                // that still exists. What must not remain is the id of a list box that was removed
                // on closing.
                focus_on_a_live_element =
                    ui.ui_input().focused_element() == 0 || ctx.contains(ui.ui_input().focused_element());
                // The point (200, 150) is right of and below the dropdown, so the click lands on
                // the bare canvas, which owns the menu.
                push_button(w, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 200, 150);
                break;
            case 11: push_button(w, SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 200, 150); break;
            case 13:
                menu_open = ui2::is_context_menu_open(ctx, canvas);
                push_key(w, SDL_SCANCODE_ESCAPE);
                break;
            case 15:
                // Checking has_popups() as well makes sure no popup of any kind outlives the
                // single Escape. The quit request then ends app.run().
                menu_closed_by_escape = !ui2::is_context_menu_open(ctx, canvas) && !ctx.has_popups();
                app.request_quit();
                break;
            default: break;
        }
    };
    // Blocks until the script asks to quit, so the locals captured by reference outlive every
    // callback.
    EXPECT_EQ(app.run(update, {}, {}), 0);

    EXPECT_TRUE(opened_by_click);
    EXPECT_TRUE(focus_in_list) << "keyboard focus moves into the open list";
    // Exactly one callback with index 1: moving through the list with Down must not report a pick,
    // only Return does.
    EXPECT_EQ(picked, (std::vector<int>{1}));
    EXPECT_TRUE(closed_after_pick);
    // The stored selection must agree with what the callback reported.
    EXPECT_EQ(ctx.trait<ui2::DropdownTrait>(dd).selected, 1);
    EXPECT_TRUE(focus_on_a_live_element) << "focus does not stay on the closed list";
    EXPECT_TRUE(menu_open) << "a right click opens the canvas menu";
    EXPECT_TRUE(menu_closed_by_escape);
    EXPECT_TRUE(chosen.empty());
}

}  // namespace
