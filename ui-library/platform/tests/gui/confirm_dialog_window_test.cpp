// A confirm dialog in a real window, driven by SDL events: it draws centred,
// a press on the backdrop leaves it open, Escape cancels it and a click on
// the confirm button confirms the next one.

#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_window_test.hpp"
#include "gl_test_context.hpp"
#include "sdl_events.hpp"
#include "widget_window.hpp"
#include "ui2/components/confirm_dialog.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"

namespace {

using ui2::infra::sdl2_gles2::StandaloneApp;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Installs the modal hooks for each test and empties the whole hook table afterwards, so nothing
// installed here carries over into another fixture.
class ConfirmDialogWindowTest : public gl_test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        ui2::install_modal_hooks();
    }
    void TearDown() override {
        ui2::runtime::widget_hooks() = {};
        AppWindowTest::TearDown();
    }

    // Shortens the left-button case and cuts the coordinates to whole pixels, since push_button is
    // given integers: a centre of 210.5 becomes 210.
    static void push_button(SDL_Window* window, Uint32 type, glm::vec2 at) {
        gl_test::push_button(window, type, SDL_BUTTON_LEFT, static_cast<int>(at.x), static_cast<int>(at.y));
    }
};

TEST_F(ConfirmDialogWindowTest, BackdropEscapeAndConfirmThroughSdlEvents) {
    StandaloneApp app(gl_test::widget_window_config("confirm dialog", kWidth, kHeight, {1.0f, 1.0f, 1.0f, 1.0f}));
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    ui2::UIContext& ctx = app.ui_system().context();
    ui2::UITheme blue;
    // Blue sets the panel apart from both the white window and the grey that the backdrop makes of
    // it.
    blue.confirm_dialog.bg = {0.0f, 0.0f, 1.0f, 1.0f};
    const ui2::UITheme theme = gl_test::install_widget_theme(app, blue);

    std::vector<std::string> outcomes;
    // The title is captured by value because the callbacks run frames after this lambda has
    // returned. The outcomes vector is captured by reference, as it lives in the test body until
    // the loop is over.
    const auto open = [&](const std::string& title) {
        ui2::ConfirmDialogConfig question;
        question.title = title;
        question.message = "File already exists. Overwrite?";
        question.confirm_label = "Overwrite";
        question.destructive = true;
        ui2::ConfirmDialogCallbacks callbacks;
        callbacks.on_confirm = [&outcomes, title] { outcomes.push_back(title + ": confirm"); };
        callbacks.on_cancel = [&outcomes, title] { outcomes.push_back(title + ": cancel"); };
        return ui2::open_confirm_dialog(ctx, question, callbacks);
    };

    int frames = 0;
    ui2::ConfirmDialogResult first, second;
    glm::vec4 panel{0.0f};  // x, y, width, height
    gl_test::Rgba panel_px, backdrop_px;
    bool open_after_backdrop_press = false;
    glm::vec2 confirm_at{0.0f};
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        if (frames == 3) first = open("first");
        if (frames == 4) {
            // Read one frame after the opening. If the element were not found, panel would stay
            // zero and the width check below would fail.
            if (const ui2::Element* p = ctx.find_element(first.content)) panel = {p->computed_position, p->computed_size};
        }
        // The expected panel spans x 40 to 360, so (5, 5) can only hit the backdrop.
        if (frames == 6) push_button(app.window(), SDL_MOUSEBUTTONDOWN, {5.0f, 5.0f});
        if (frames == 7) push_button(app.window(), SDL_MOUSEBUTTONUP, {5.0f, 5.0f});
        if (frames == 9) {
            // The state has to be recorded before Escape is queued, because it shows the effect of
            // the backdrop press alone.
            open_after_backdrop_press = ctx.contains(first.modal);
            gl_test::push_key_event(app.window(), SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, 0);
        }
        if (frames == 10) gl_test::push_key_event(app.window(), SDL_KEYUP, SDL_SCANCODE_ESCAPE, 0);
        // Opened three frames after the Escape press, so the first dialog has had time to go and
        // the two never overlap.
        if (frames == 12) second = open("second");
        if (frames == 14) {
            // The button's place is looked up when it is needed, a frame after the opening, and
            // kept so that the release lands on the same point as the press.
            confirm_at = gl_test::centre_of(ctx, second.confirm_button);
            push_button(app.window(), SDL_MOUSEBUTTONDOWN, confirm_at);
        }
        if (frames == 15) push_button(app.window(), SDL_MOUSEBUTTONUP, confirm_at);
        if (frames == 18) app.request_quit();
    };
    const auto render = [&] {
        const int h = app.window_stack()->render_backend().logical_height();
        // The one frame where the first dialog is up and no input has been sent yet.
        if (frames == 5) {
            panel_px = gl_test::read_pixel(static_cast<int>(panel.x) + 4, static_cast<int>(panel.y) + 4, h);
            backdrop_px = gl_test::read_pixel(5, 5, h);
        }
    };
    EXPECT_EQ(app.run(update, {}, render), 0);

    ASSERT_NE(first.modal, 0u);
    // panel packs position and size into one vector: z is the width and w the height.
    EXPECT_FLOAT_EQ(panel.z, 320.0f);
    EXPECT_FLOAT_EQ(panel.x, (kWidth - 320.0f) / 2.0f) << "centred";
    EXPECT_FLOAT_EQ(panel.y, (kHeight - panel.w) / 2.0f);
    // The sum covers the button row and the paddings alone, so a strictly greater height means
    // that the text was measured and given space.
    EXPECT_GT(panel.w, theme.button_height + 2.0f * theme.spacing_xxl + 2.0f * theme.spacing_lg)
        << "the title and the message take room in the theme's font";
    EXPECT_TRUE(gl_test::near(panel_px, gl_test::Rgba{0, 0, 255, 255}, 3)) << gl_test::to_string(panel_px);
    // White under the half-transparent black backdrop.
    EXPECT_TRUE(gl_test::near(backdrop_px, gl_test::Rgba{128, 128, 128, 255}, 3)) << gl_test::to_string(backdrop_px);
    EXPECT_TRUE(open_after_backdrop_press) << "a press on the backdrop leaves the dialog open";
    EXPECT_FALSE(ctx.contains(first.modal));
    EXPECT_FALSE(ctx.contains(second.modal));
    // An exact match of the list also shows that the backdrop press reported nothing and that each
    // dialog reported once.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"first: cancel", "second: confirm"}));
    EXPECT_EQ(ui2::open_modal_count(ctx), 0u);
}

}  // namespace
