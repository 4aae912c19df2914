// A context menu in a real window: it opens inside the window, draws, and
// closes on a press outside it or on a chosen row, through SDL events; with
// the built-in input processors a right click opens it, and a click and keys
// work a dropdown.

#include <SDL.h>

#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_window_test.hpp"
#include "gl_test_context.hpp"
#include "sdl_events.hpp"
#include "test_fonts.hpp"
#include "widget_window.hpp"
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

// Installs the popup, modal, menu and dropdown hooks that the two tests use between them, and
// resets the whole table afterwards so that later fixtures start without them.
class ContextMenuWindowTest : public gl_test::AppWindowTest {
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

TEST_F(ContextMenuWindowTest, OpensInsideTheWindowAndClosesOnAPressOutside) {
    // The window is cleared to red while the canvas is white, so a white pixel proves that the
    // canvas itself was drawn.
    StandaloneApp app(gl_test::widget_window_config("context menu", kWidth, kHeight, {1.0f, 0.0f, 0.0f, 1.0f}));
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    ui2::UIContext& ctx = app.ui_system().context();
    const ui2::UITheme theme = gl_test::install_widget_theme(app);
    std::vector<std::vector<int>> chosen;
    ui2::ElementBuilder canvas_builder;
    canvas_builder.name("canvas").width(ui2::Size::fixed(kWidth)).height(ui2::Size::fixed(kHeight));
    canvas_builder.panel_color({1.0f, 1.0f, 1.0f, 1.0f});
    ui2::ContextMenuItem cut("Cut"), copy("Copy"), paste("Paste");
    copy.shortcut = "Ctrl+C";
    // The path comes as a span, which does not own its numbers, so it is copied into a vector that
    // can be checked after the loop.
    canvas_builder.context_menu({cut, copy, paste}, [&chosen](std::span<const int> path, const std::string&, int) {
        chosen.emplace_back(path.begin(), path.end());
    });
    const ui2::ElementId canvas = ctx.create(std::move(canvas_builder), 0);

    int frames = 0;
    ui2::ElementId popup = 0;
    glm::vec4 placed{0.0f};  // x, y, width, height
    gl_test::Rgba menu_px, canvas_px, after_close_px;
    bool closed_outside = false;
    glm::vec2 row_point{0.0f};
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        if (frames == 3) {
            // Near the bottom-right corner: moved to lie inside the window.
            popup = ui2::open_context_menu(ctx, canvas, {kWidth - 10.0f, kHeight - 10.0f});
            if (const ui2::Element* p = ctx.find_element(popup)) {
                // Geometry is taken in the same frame as the opening; the render callback uses it
                // in frame 4 to find the menu and in frame 8 to look at the same spot again.
                placed = {p->computed_position, p->computed_size};
            }
        }
        // The same point is sampled as plain canvas in frame 4, which confirms that the press
        // falls outside the menu.
        if (frames == 5) gl_test::push_left_button(app.window(), {20, 20}, true);
        if (frames == 6) gl_test::push_left_button(app.window(), {20, 20}, false);
        if (frames == 9) {
            // Must be recorded before the next line opens the menu again, or the result would
            // describe the second menu.
            closed_outside = !ui2::any_context_menu_open(ctx) && !ctx.has_popups();
            popup = ui2::open_context_menu(ctx, canvas, {40.0f, 40.0f});
        }
        if (frames == 11) {
            // The second row, Copy.
            const auto rows = ui2::context_menu_item_ids(ctx, canvas);
            // With fewer than two rows the point stays at (0, 0), no row is hit, and the check on
            // chosen reports it.
            if (const ui2::Element* row = rows.size() > 1 ? ctx.find_element(rows[1]) : nullptr) {
                row_point = {row->computed_position.x + 20.0f, row->computed_position.y + row->computed_size.y * 0.5f};
            }
            gl_test::push_left_button(app.window(), row_point, true);
        }
        if (frames == 12) {
            gl_test::push_left_button(app.window(), row_point, false);
        }
        // Four frames after the release, so the choice and the closing are done before the loop
        // ends.
        if (frames == 16) app.request_quit();
    };
    const auto render = [&] {
        const int h = app.window_stack()->render_backend().logical_height();
        // The menu is open and the outside press has not been sent yet.
        if (frames == 4) {
            menu_px = gl_test::read_pixel(static_cast<int>(placed.x) + 4, static_cast<int>(placed.y) + 2, h);
            canvas_px = gl_test::read_pixel(20, 20, h);
        }
        // Between the release in frame 6 and the reopening in frame 9, so the spot that held the
        // menu must show the canvas again.
        if (frames == 8) {
            after_close_px = gl_test::read_pixel(static_cast<int>(placed.x) + 4, static_cast<int>(placed.y) + 2, h);
        }
    };
    EXPECT_EQ(app.run(update, {}, render), 0);

    ASSERT_NE(popup, 0u);
    EXPECT_GE(placed.x, 0.0f);
    EXPECT_GE(placed.y, 0.0f);
    // The far edges have to meet the window's edges exactly: a menu 120 wide, for instance, would
    // have to start at x 280.
    EXPECT_FLOAT_EQ(placed.x + placed.z, static_cast<float>(kWidth));
    EXPECT_FLOAT_EQ(placed.y + placed.w, static_cast<float>(kHeight));
    // Turns the theme's 0 to 1 colour into bytes; adding 0.5 before the cast rounds to the
    // nearest, so 0.5 gives 128 and not 127. Alpha is set to 255, as the pixel is read from the
    // finished frame.
    const glm::vec4 bg = theme.popup.bg * 255.0f;
    const gl_test::Rgba menu_bg{static_cast<uint8_t>(bg.r + 0.5f), static_cast<uint8_t>(bg.g + 0.5f),
                                static_cast<uint8_t>(bg.b + 0.5f), 255};
    EXPECT_TRUE(gl_test::near(menu_px, menu_bg, 3)) << gl_test::to_string(menu_px);
    EXPECT_EQ(canvas_px, (gl_test::Rgba{255, 255, 255, 255})) << gl_test::to_string(canvas_px);
    EXPECT_TRUE(closed_outside) << "a press outside the menu closes it";
    EXPECT_EQ(after_close_px, (gl_test::Rgba{255, 255, 255, 255})) << gl_test::to_string(after_close_px);
    // One path with one index: a top-level row, counted from 0, so 1 is Copy. A single entry also
    // shows that the press outside chose nothing.
    EXPECT_EQ(chosen, (std::vector<std::vector<int>>{{1}})) << "a click on a row chooses it";
    EXPECT_FALSE(ui2::any_context_menu_open(ctx));
}

// The built-in processors: a click opens a dropdown, keys pick an option, a
// right click opens the menu and one Escape closes only the menu.
TEST_F(ContextMenuWindowTest, RightClickOpensItAndAClickOpensADropdown) {
    StandaloneApp app(gl_test::widget_window_config("built-in input", kWidth, kHeight));
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    ui2::runtime::UISystem& ui = app.ui_system();
    ui2::UIContext& ctx = ui.context();
    gl_test::install_widget_theme(app);

    std::vector<int> picked;
    std::vector<std::vector<int>> chosen;
    ui2::ElementBuilder canvas_builder;
    canvas_builder.name("canvas").width(ui2::Size::fixed(kWidth)).height(ui2::Size::fixed(kHeight));
    canvas_builder.context_menu({ui2::ContextMenuItem("Cut"), ui2::ContextMenuItem("Copy")},
                                [&chosen](std::span<const int> path, const std::string&, int) {
                                    chosen.emplace_back(path.begin(), path.end());
                                });
    const ui2::ElementId canvas = ctx.create(std::move(canvas_builder), 0);
    ui2::ElementBuilder dd_builder;
    // Covers x 20 to 160 and y 20 to 44. The left click at (60, 30) falls inside it, and the right
    // click at (200, 150) hits bare canvas.
    dd_builder.name("mode").position({20, 20}).width(ui2::Size::fixed(140)).height(ui2::Size::fixed(24));
    // Starts at -1, before the first option, so the first Down reaches index 0 and the second
    // reaches index 1, "two".
    dd_builder.dropdown({"one", "two", "three"}, -1, [&picked](int index, const std::string&) {
        picked.push_back(index);
    });
    // A child of the canvas, so one element tree holds both the dropdown and the area that owns
    // the context menu.
    const ui2::ElementId dd = ctx.create(std::move(dd_builder), canvas);

    int frames = 0;
    bool opened_by_click = false;
    bool focus_in_list = false;
    bool closed_after_pick = false;
    bool focus_on_a_live_element = false;
    bool menu_open = false;
    bool menu_closed_by_escape = false;
    SDL_Window* w = app.window();
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        // Each case first records the result of earlier input and then queues the next event.
        // Swapping the two would still read the old state, as a pushed event is not handled until
        // the loop polls it, but the order makes the script readable as cause and effect.
        switch (frames) {
            case 3: gl_test::push_left_button(w, {60, 30}, true); break;
            case 4: gl_test::push_left_button(w, {60, 30}, false); break;
            case 6:
                opened_by_click = ui2::dropdown_open(ctx, dd);
                // The list box is asked for while the dropdown is open, since the keys that follow
                // are meant to reach it.
                focus_in_list = ui.ui_input().focused_element() == ui2::dropdown_list_box(ctx, dd);
                push_key(w, SDL_SCANCODE_DOWN);
                break;
            case 7:
                // The second Down goes out a frame after the first, so each one is handled as a
                // step of its own.
                push_key(w, SDL_SCANCODE_DOWN);
                break;
            case 8:
                push_key(w, SDL_SCANCODE_RETURN);
                break;
            case 10:
                closed_after_pick = !ui2::dropdown_open(ctx, dd);
                // Either no element has focus, which is id 0, or the focused one still exists. An
                // id left over from the closed list would satisfy neither.
                focus_on_a_live_element =
                    ui.ui_input().focused_element() == 0 || ctx.contains(ui.ui_input().focused_element());
                push_button(w, SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 200, 150);
                break;
            case 11: push_button(w, SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 200, 150); break;
            case 13:
                menu_open = ui2::is_context_menu_open(ctx, canvas);
                push_key(w, SDL_SCANCODE_ESCAPE);
                break;
            case 15:
                // Checking for popups of any kind as well shows that neither the menu nor the
                // dropdown list is left behind.
                menu_closed_by_escape = !ui2::is_context_menu_open(ctx, canvas) && !ctx.has_popups();
                app.request_quit();
                break;
            default: break;
        }
    };
    EXPECT_EQ(app.run(update, {}, {}), 0);

    EXPECT_TRUE(opened_by_click);
    EXPECT_TRUE(focus_in_list) << "keyboard focus moves into the open list";
    EXPECT_EQ(picked, (std::vector<int>{1}));
    EXPECT_TRUE(closed_after_pick);
    // The callback and the stored selection are checked separately, as one could change without
    // the other.
    EXPECT_EQ(ctx.trait<ui2::DropdownTrait>(dd).selected, 1);
    EXPECT_TRUE(focus_on_a_live_element) << "focus does not stay on the closed list";
    EXPECT_TRUE(menu_open) << "a right click opens the canvas menu";
    EXPECT_TRUE(menu_closed_by_escape);
    // Escape must close the menu without running its callback.
    EXPECT_TRUE(chosen.empty());
}

}  // namespace
