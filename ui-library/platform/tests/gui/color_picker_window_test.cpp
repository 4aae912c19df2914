/*
 * Runs a colour picker popup in a live SDL window and checks the results once the main loop has
 * ended. The update callback counts frames and works as a script: it opens the popup, pushes mouse
 * events some frames apart and finally asks the app to quit. The render callback reads pixels back
 * in one chosen frame. Both lambdas write to locals of the test body by reference, so the
 * assertions after run() can judge what was recorded.
 */
#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_window_test.hpp"
#include "gl_test_context.hpp"
#include "sdl_events.hpp"
#include "test_fonts.hpp"
#include "ui2/components/color_picker.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"

namespace {

using ui2::infra::sdl2::AppConfig;
using ui2::infra::sdl2_gles2::StandaloneApp;

class ColorPickerWindowTest : public gl_test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        ui2::install_color_picker_hooks();
    }
    void TearDown() override {
        // Clears just the entry this fixture relies on. The app is a local of the test body, so it
        // is already destroyed when this runs.
        ui2::runtime::widget_hooks().color_pickers = nullptr;
        AppWindowTest::TearDown();
    }
};

// The picker opens under its field in a real window, draws its square and
// bars, follows a press on the square and closes on a press outside it.
TEST_F(ColorPickerWindowTest, OpensInTheWindowTakesAPressAndClosesOnAPressOutside) {
    AppConfig config;
    config.title = "colour picker";
    config.width = 400;
    config.height = 360;
    config.clear_color = {0.0f, 0.0f, 0.0f, 1.0f};
    StandaloneApp app(config);
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    // Drops whatever was queued while the window was being created, so the loop starts with just
    // the scripted input to come.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ui2::runtime::UISystem& ui = app.ui_system();
    ui2::UIContext& ctx = ui.context();
    const ui2::FontHandle font = ui.load_font(ui2_test::inter_regular());
    ASSERT_TRUE(font.valid());
    ui2::UITheme theme;
    theme.ui_font.regular = font;
    ctx.set_theme(theme);

    ui2::ElementBuilder field;
    field.name("colour_field")
        .position({20, 20})
        .width(ui2::Size::fixed(80))
        .height(ui2::Size::fixed(24))
        .interactable(true);
    const ui2::ElementId anchor = ctx.create(std::move(field), 0);

    ui2::ElementId popup = 0;
    ui2::ColorPickerElementIds ids;
    std::vector<glm::vec4> changes;
    int commits = 0;
    bool open_after_inside_press = false;
    // Starts true, unlike the flag above, so that a run which never reaches frame 16 fails the
    // closing check instead of passing by default.
    bool open_after_outside_press = true;
    gl_test::Rgba square_corner, hue_start;
    glm::vec2 press_at{0.0f};
    int frames = 0;

    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        if (frames == 3) {
            ui2::ColorPickerConfig picker;
            picker.font = font;
            ui2::ColorPickerCallbacks callbacks;
            callbacks.on_change = [&](const glm::vec4& c) { changes.push_back(c); };
            callbacks.on_commit = [&](const glm::vec4&, const glm::vec4&) { ++commits; };
            popup = ui2::open_color_picker(ctx, anchor, {1, 0, 0, 1}, picker, std::move(callbacks));
            ids = ui2::color_picker_element_ids(ctx, popup);
            const ui2::Element& sv = *ctx.find_element(ids.sv_id);
            // Halfway across the square and a quarter of the way down. Value falls from top to
            // bottom, so this point stands for saturation 0.5 and value 1 - 0.25 = 0.75.
            press_at = sv.computed_position + sv.computed_size * glm::vec2(0.5f, 0.25f);
        }
        // Press and release are two frames apart, and the open state is read two frames after the
        // release, which leaves the loop time to handle each event before the next step.
        if (frames == 6) gl_test::push_left_button(app.window(), press_at, true);
        if (frames == 8) gl_test::push_left_button(app.window(), press_at, false);
        if (frames == 10) open_after_inside_press = ui2::is_color_picker_open(ctx, popup);
        // 20 pixels in from the right and bottom edges of the 400 by 360 window, far from the
        // field in the top-left corner.
        if (frames == 12) gl_test::push_left_button(app.window(), {380, 340}, true);
        if (frames == 14) gl_test::push_left_button(app.window(), {380, 340}, false);
        if (frames == 16) {
            open_after_outside_press = ui2::is_color_picker_open(ctx, popup);
            app.request_quit();
        }
    };
    const auto render = [&] {
        // Frame 5 comes after the opening in frame 3 and before the press in frame 6, so the
        // picker still shows its initial pure red.
        if (frames != 5) return;
        const int height = app.window_stack()->render_backend().logical_height();
        const ui2::Element& sv = *ctx.find_element(ids.sv_id);
        const ui2::Element& hue = *ctx.find_element(ids.hue_id);
        // Near its top-right corner (beside the marker) the square is nearly the pure hue; the
        // hue bar starts at red.
        square_corner = gl_test::read_pixel(static_cast<int>(sv.computed_position.x + sv.computed_size.x - 12),
                                            static_cast<int>(sv.computed_position.y + 12), height);
        hue_start = gl_test::read_pixel(static_cast<int>(hue.computed_position.x + 2),
                                        static_cast<int>(hue.computed_position.y + 7), height);
    };
    EXPECT_EQ(app.run(update, {}, render), 0);

    ASSERT_NE(popup, 0u);
    EXPECT_GE(square_corner.r, 220) << gl_test::to_string(square_corner);
    EXPECT_LE(square_corner.g, 40) << gl_test::to_string(square_corner);
    EXPECT_TRUE(gl_test::near(hue_start, gl_test::Rgba{255, 0, 0, 255}, 8)) << gl_test::to_string(hue_start);
    EXPECT_TRUE(open_after_inside_press) << "a press on the square keeps the picker open";
    ASSERT_FALSE(changes.empty()) << "the press never reached the square";
    // The first change is the press itself; the display's own pointer may
    // move the held press afterwards when other windows come and go.
    EXPECT_NEAR(changes.front().r, 0.75f, 0.02f);  // saturation 0.5, value 0.75
    // With hue 0 the green part is value * (1 - saturation) = 0.75 * 0.5 = 0.375.
    EXPECT_NEAR(changes.front().g, 0.375f, 0.02f);
    EXPECT_FALSE(open_after_outside_press);
    // A held press may report several changes, but the whole visit to the picker has to end in a
    // single commit.
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(ctx.has_popups());
}

}  // namespace
