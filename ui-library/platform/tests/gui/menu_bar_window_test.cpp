// A menu bar in a real window, driven by SDL events through the UI system's
// frame: a click opens a drop-down under its entry, moving onto another
// entry switches to it, a disabled entry takes neither hover nor clicks, the
// arrow keys skip it, Escape closes, and a click on a row chooses it.

#include <SDL.h>

#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_window_test.hpp"
#include "gl_test_context.hpp"
#include "sdl_events.hpp"
#include "widget_window.hpp"
#include "ui2/components/menu_bar.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/popup/popup_dismissal.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"

namespace {

using ui2::infra::sdl2_gles2::StandaloneApp;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Fixture that installs the menu bar and popup hooks and gives short names to the input events,
// all sent to the window under test.
class MenuBarWindowTest : public gl_test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        ui2::install_popup_dismissal_hook();
        ui2::install_menu_bar_hooks();
    }
    void TearDown() override {
        // Emptied because the hooks are global to the process and would otherwise reach into the
        // next test.
        ui2::runtime::widget_hooks() = {};
        AppWindowTest::TearDown();
    }

    void press(glm::vec2 at) { gl_test::push_left_button(window_, at, true); }
    void release(glm::vec2 at) { gl_test::push_left_button(window_, at, false); }
    void move(glm::vec2 at) { gl_test::push_pointer_move(window_, at); }
    void key(SDL_Scancode code) { gl_test::push_key(window_, code); }

    // Null until the test has created its app; the four helpers above may be called only after
    // that.
    SDL_Window* window_ = nullptr;
};

TEST_F(MenuBarWindowTest, MouseAndKeysDriveTheMenus) {
    StandaloneApp app(gl_test::widget_window_config("menu bar", kWidth, kHeight, {1.0f, 1.0f, 1.0f, 1.0f}));
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    window_ = app.window();
    ui2::UIContext& ctx = app.ui_system().context();
    const ui2::UITheme theme = gl_test::install_widget_theme(app);

    ui2::ElementBuilder host_builder;
    host_builder.name("window")
        .width(ui2::Size::fixed(kWidth))
        .height(ui2::Size::fixed(kHeight))
        .layout(ui2::LayoutDirection::Vertical);
    const ui2::ElementId host = ctx.create(std::move(host_builder), 0);
    ui2::MenuBarConfig config;
    // The flag at the end of each entry says whether it is enabled. The disabled Edit lies between
    // the other two, so moving by arrow key from View to File has to pass over it.
    config.entries = {{"File", {ui2::ContextMenuItem("New"), ui2::ContextMenuItem("Open")}, true},
                      {"Edit", {ui2::ContextMenuItem("Undo")}, false},
                      {"View", {ui2::ContextMenuItem("Zoom")}, true}};
    // Receives a copy of each chosen path, because a span only refers to memory owned by the
    // caller. The path starts with the entry and goes on with the row, so Open in File is 0, 1.
    std::vector<std::vector<int>> chosen;
    const ui2::MenuBarHandle bar =
        ui2::menu_bar(ctx, host, config, [&chosen](std::span<const int> path, const std::string&, int) {
            chosen.emplace_back(path.begin(), path.end());
        });
    const ui2::ElementId bar_id = bar.bar_id;

    // A missing element gives a point outside the window, so a click meant for it hits nothing.
    const auto centre = [&](ui2::ElementId id) {
        const ui2::Element* e = ctx.find_element(id);
        return e ? e->computed_position + e->computed_size * 0.5f : glm::vec2(-1.0f);
    };
    int frames = 0;
    glm::vec4 file_box{0.0f};
    glm::vec4 popup_box{0.0f};
    std::vector<int> open_index;  // after each step
    glm::vec2 open_row{0.0f};
    gl_test::Rgba popup_px, after_px;
    // The script runs by frame number. Input is pushed on one frame and its effect read two frames
    // after the last event, so that the event has gone through the UI system and the layout is up
    // to date.
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        switch (frames) {
            case 3: {
                const ui2::Element* file = ctx.find_element(bar.entry_ids[0]);
                // Kept to compare the popup's place with the button once the run is over.
                file_box = {file->computed_position, file->computed_size};
                press(centre(bar.entry_ids[0]));
                break;
            }
            // Sent one frame after the press, so that the two make a click.
            case 4: release(centre(bar.entry_ids[0])); break;
            case 6:
                // The popup exists only while a menu is open. If none is found, the box stays zero
                // and the placement checks after the run fail.
                if (const ui2::Element* p = ctx.find_element(ui2::menu_bar_open_popup(ctx, bar_id))) {
                    popup_box = {p->computed_position, p->computed_size};
                }
                open_index.push_back(ui2::menu_bar_open_index(ctx, bar_id));  // 0
                // Only a move, with no button pressed: an already open bar has to switch menus on
                // hover alone.
                move(centre(bar.entry_ids[2]));
                break;
            case 8:
                open_index.push_back(ui2::menu_bar_open_index(ctx, bar_id));  // 2: hover switched
                move(centre(bar.entry_ids[1]));
                break;
            case 10:
                open_index.push_back(ui2::menu_bar_open_index(ctx, bar_id));  // 2: disabled, no switch
                // View, index 2, is still open. One step to the left would be Edit at 1, which is
                // disabled, so the result has to be 0.
                key(SDL_SCANCODE_LEFT);
                break;
            case 12:
                open_index.push_back(ui2::menu_bar_open_index(ctx, bar_id));  // 0: Left skipped Edit
                key(SDL_SCANCODE_ESCAPE);
                break;
            case 14:
                open_index.push_back(ui2::menu_bar_open_index(ctx, bar_id));  // -1
                // Clicks the disabled entry while no menu is open, which differs from the earlier
                // hover that had a menu to switch from.
                press(centre(bar.entry_ids[1]));
                break;
            case 15: release(centre(bar.entry_ids[1])); break;
            case 17:
                open_index.push_back(ui2::menu_bar_open_index(ctx, bar_id));  // -1: a disabled entry opens nothing
                press(centre(bar.entry_ids[0]));
                break;
            case 18: release(centre(bar.entry_ids[0])); break;
            case 20: {
                const ui2::Element* popup = ctx.find_element(ui2::menu_bar_open_popup(ctx, bar_id));
                // The second child is the row for Open, so at least two children are needed before
                // it is read.
                if (popup && popup->children.size() > 1) {
                    const ui2::Element* row = ctx.element_at(popup->children[1]);
                    // 20 pixels in from the row's left edge and half way down, which is on the row
                    // whatever the popup's full width.
                    open_row = {row->computed_position.x + 20.0f,
                                row->computed_position.y + row->computed_size.y * 0.5f};
                }
                press(open_row);
                break;
            }
            // Uses the stored point, not a fresh lookup, since the popup may no longer be there to
            // ask.
            case 21: release(open_row); break;
            // Choosing a row has to close the menu too, so this last entry is -1.
            case 23: open_index.push_back(ui2::menu_bar_open_index(ctx, bar_id)); break;
            case 25: app.request_quit(); break;
            default: break;
        }
    };
    const auto render = [&] {
        const int h = app.window_stack()->render_backend().logical_height();
        // One fixed point inside the File popup, 80 pixels from its left edge and 2 below its top.
        // It is read while the popup is open and again after Escape, so the two colours show it
        // appear and vanish.
        const int x = static_cast<int>(popup_box.x) + 80;
        const int y = static_cast<int>(popup_box.y) + 2;
        if (frames == 6) popup_px = gl_test::read_pixel(x, y, h);
        if (frames == 14) after_px = gl_test::read_pixel(x, y, h);
    };
    EXPECT_EQ(app.run(update, {}, render), 0);

    EXPECT_FLOAT_EQ(popup_box.x, file_box.x) << "left edges aligned";
    EXPECT_FLOAT_EQ(popup_box.y, file_box.y + file_box.w) << "directly under the button";
    // One entry per reading on frames 6, 8, 10, 12, 14, 17 and 23.
    EXPECT_EQ(open_index, (std::vector<int>{0, 2, 2, 0, -1, -1, -1}));
    EXPECT_EQ(chosen, (std::vector<std::vector<int>>{{0, 1}})) << "the click on Open";
    // Turns the theme's colour from 0..1 into bytes. Adding 0.5 before the cast rounds to nearest
    // instead of cutting off: 0.5 becomes 127.5 and then 128.
    const glm::vec4 bg = theme.popup.bg * 255.0f;
    const gl_test::Rgba menu_bg{static_cast<uint8_t>(bg.r + 0.5f), static_cast<uint8_t>(bg.g + 0.5f),
                                static_cast<uint8_t>(bg.b + 0.5f), 255};
    EXPECT_TRUE(gl_test::near(popup_px, menu_bg, 3)) << gl_test::to_string(popup_px);
    // The window is cleared to white, so exact white means that nothing of the popup is left on
    // screen.
    EXPECT_EQ(after_px, (gl_test::Rgba{255, 255, 255, 255})) << gl_test::to_string(after_px);
    EXPECT_FALSE(ctx.has_popups());
}

}  // namespace
