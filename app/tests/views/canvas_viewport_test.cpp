/*
 * Checks zooming and panning of the canvas by wheel, pinch and mouse drag. A wheel notch only adds
 * to a pending zoom or pan, which the smoothing steps then play out frame by frame; pinches and
 * drags act within the handler call. The fixture sets the element geometry and scroll range by
 * hand and feeds an input object, without running a layout pass. Input must be set before a
 * handler is called, since the pointer is built from it at that moment.
 */
#include "app/views/canvas_viewport.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {
namespace {

using ui2::input::Input;

// NaN has to come out as the lower limit: it fails every ordered comparison, so a plain pair of
// bounds tests would let it through into the viewport.
TEST(CanvasZoom, StaysWithinItsLimits) {
    const struct {
        float zoom;
        float want;
    } cases[] = {{1.0f, 1.0f}, {0.01f, 0.05f}, {40.0f, 32.0f}, {32.0f, 32.0f}, {std::nanf(""), 0.05f}};
    for (const auto& c : cases) EXPECT_EQ(clamp_canvas_zoom(c.zoom), c.want) << c.zoom;
}

// The share kept is exp(-dt / 0.08), so one frame of 1/60 s gives the exponent -0.20833. A zero or
// negative dt is taken as one such frame, not as no time or as growth.
TEST(CanvasEase, KeepsAnExponentialShareOfWhatIsPending) {
    const struct {
        float dt;
        float keep;
    } cases[] = {{0.08f, std::exp(-1.0f)}, {1.0f / 60.0f, std::exp(-0.20833334f)}, {0.0f, std::exp(-0.20833334f)},
                 {-1.0f, std::exp(-0.20833334f)}};
    for (const auto& c : cases) EXPECT_NEAR(canvas_ease_keep(c.dt), c.keep, 1e-6f) << c.dt;
}

// An 800 x 600 canvas scrolled into the middle of a large content.
struct Canvas {
    std::unique_ptr<AppState> app = make_app_state();
    ui2::UIContext ui;
    Input input;

    Canvas() {
        app->canvas_element = ui.create("canvas", 0);
        ui2::Element* canvas = ui.find_element(app->canvas_element);
        // The origin is not zero, so window and canvas coordinates differ: a pointer at (310, 220)
        // is at (300, 200) in the canvas.
        canvas->computed_position = {10.0f, 20.0f};
        canvas->computed_size = {800.0f, 600.0f};
        ui2::ScrollTrait scroll;
        scroll.flags = 3;
        ui.add_trait<ui2::ScrollTrait>(app->canvas_element, std::move(scroll));
        ui2::set_scroll_extent(ui, app->canvas_element, {20000.0f, 20000.0f}, {800.0f, 600.0f});
        ui2::set_scroll_offset(ui, app->canvas_element, {2000.0f, 1500.0f});
    }
    glm::vec2 scroll() const { return ui.try_trait<ui2::ScrollTrait>(app->canvas_element)->offset; }
    CanvasPointer pointer() { return make_canvas_pointer(*app, ui, input); }
    // The diagram point under a canvas-local position.
    glm::vec2 diagram_point(glm::vec2 local) {
        const diagram::render::RenderViewport viewport = canvas_viewport_transform(*app, pointer(), app->view.zoom);
        return (local - viewport.offset) / viewport.zoom;
    }
    void frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) {
            step_canvas_zoom_smoothing(*app, ui, dt);
            step_canvas_pan_smoothing(*app, ui, dt);
        }
    }
    void wheel(float dx, float dy) {
        // A new frame comes first so that the notch of an earlier call is not counted again.
        input.begin_frame();
        input.add_wheel(dx, dy);
        handle_canvas_wheel(*app, ui, input, pointer(), std::nullopt, 0.0f);
    }
};

TEST(CanvasWheel, CtrlWheelZoomsEasedAboutThePointer) {
    Canvas canvas;
    canvas.input.set_key(ui2::input::Key::LeftCtrl, true);
    canvas.input.mouse_move(310.0f, 220.0f);
    const glm::vec2 local{300.0f, 200.0f};
    const glm::vec2 under = canvas.diagram_point(local);
    canvas.wheel(0.0f, 1.0f);
    canvas.wheel(0.0f, 1.0f);
    // Two notches of 0.1 each, kept as a logarithm: the zoom ends at exp(0.2), about 1.221.
    EXPECT_NEAR(canvas.app->view.pending_zoom, 0.2f, 1e-6f);
    EXPECT_EQ(canvas.app->view.zoom, 1.0f) << "the wheel only feeds the pending zoom";
    canvas.frames(1);
    const float first = canvas.app->view.zoom;
    // One frame plays out 1 - 0.812 of the 0.2, so the logarithm rises by about 0.0376.
    EXPECT_NEAR(std::log(first), 0.2f * (1.0f - std::exp(-0.20833334f)), 1e-5f);
    canvas.frames(200);
    // Exactly zero: the exponential alone would still leave a tiny remainder, so the step has to
    // drop it at some point.
    EXPECT_EQ(canvas.app->view.pending_zoom, 0.0f);
    EXPECT_NEAR(canvas.app->view.zoom, std::exp(0.2f), 1e-3f);
    const glm::vec2 after = canvas.diagram_point(local);
    EXPECT_NEAR(after.x, under.x, 0.05f);
    EXPECT_NEAR(after.y, under.y, 0.05f);
}

TEST(CanvasWheel, AWheelNotchPansSixtyPixelsOverSeveralFrames) {
    Canvas canvas;
    canvas.input.mouse_move(310.0f, 220.0f);
    canvas.wheel(0.0f, -1.0f);
    // Wheel down is negative but raises the scroll offset. The first frame then takes about 11.3
    // of the 60.
    EXPECT_EQ(canvas.app->view.pending_pan, glm::vec2(0.0f, 60.0f));
    canvas.frames(1);
    EXPECT_GT(canvas.scroll().y, 1500.0f);
    EXPECT_LT(canvas.scroll().y, 1560.0f);
    canvas.frames(200);
    EXPECT_EQ(canvas.app->view.pending_pan, glm::vec2(0.0f, 0.0f));
    EXPECT_NEAR(canvas.scroll().y, 1560.0f, 0.5f);
    EXPECT_EQ(canvas.scroll().x, 2000.0f);
}

TEST(CanvasWheel, APanIntoTheEndOfTheRangeIsDroppedAsItPlaysOut) {
    Canvas canvas;
    ui2::set_scroll_offset(canvas.ui, canvas.app->canvas_element, {0.0f, 0.0f});
    canvas.input.mouse_move(310.0f, 220.0f);
    canvas.wheel(1.0f, 1.0f);  // up and left, past the start
    canvas.frames(200);
    // The part that cannot be scrolled is used up as well; left pending, it would have to be
    // cancelled by the next wheel the other way.
    EXPECT_EQ(canvas.app->view.pending_pan, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(canvas.scroll(), glm::vec2(0.0f, 0.0f));
}

TEST(CanvasWheel, OutsideTheCanvasNothingIsFed) {
    Canvas canvas;
    canvas.input.set_key(ui2::input::Key::LeftCtrl, true);
    canvas.input.mouse_move(5.0f, 5.0f);
    canvas.wheel(0.0f, 1.0f);
    EXPECT_EQ(canvas.app->view.pending_zoom, 0.0f);
    EXPECT_EQ(canvas.app->view.pending_pan, glm::vec2(0.0f, 0.0f));
}

TEST(CanvasPinch, ZoomsAtOnceAboutThePointerAndStopsAtTheLimits) {
    struct Case {
        const char* what;
        float zoom;
        float delta;
        float want;
        bool scrolls;
    };
    // The factor is 1 + delta, never below 0.1, and the product is then clamped: -5 gives 0.1, and
    // 0.06 * 0.5 = 0.03 is raised to 0.05. At a limit the zoom stays the same, so the scroll must
    // not shift either.
    const Case cases[] = {
        {"a 10 % pinch", 1.0f, 0.1f, 1.1f, true},
        {"a collapse is held at a tenth", 1.0f, -5.0f, 0.1f, true},
        {"below the lower limit", 0.06f, -0.5f, 0.05f, true},
        {"at the lower limit", 0.05f, -0.5f, 0.05f, false},
        {"at the upper limit", 32.0f, 0.5f, 32.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas canvas;
        canvas.app->view.zoom = c.zoom;
        // A wheel zoom still under way, which the pinch must cancel even where it cannot change
        // the zoom.
        canvas.app->view.pending_zoom = 0.5f;
        canvas.input.mouse_move(310.0f, 220.0f);
        const glm::vec2 before = canvas.scroll();
        handle_canvas_wheel(*canvas.app, canvas.ui, canvas.input, canvas.pointer(), std::nullopt, c.delta);
        EXPECT_NEAR(canvas.app->view.zoom, c.want, 1e-5f);
        EXPECT_EQ(canvas.app->view.pending_zoom, 0.0f);
        EXPECT_EQ(canvas.scroll() != before, c.scrolls);
    }
}

TEST(CanvasDragPan, TheMiddleButtonDragsTheCanvasFromAPressOverIt) {
    Canvas canvas;
    canvas.input.mouse_move(5.0f, 5.0f);
    canvas.input.begin_frame();
    canvas.input.mouse_button(1, true);
    handle_canvas_middle_button_pan(*canvas.app, canvas.ui, canvas.input, canvas.pointer());
    EXPECT_FALSE(canvas.app->view.middle_pan) << "pressed outside the canvas";
    // Lets go first, so that the next button-down is a new press, this time over the canvas.
    canvas.input.begin_frame();
    canvas.input.mouse_button(1, false);

    canvas.input.mouse_move(300.0f, 300.0f);
    canvas.input.begin_frame();
    canvas.input.mouse_button(1, true);
    handle_canvas_middle_button_pan(*canvas.app, canvas.ui, canvas.input, canvas.pointer());
    EXPECT_TRUE(canvas.app->view.middle_pan);
    canvas.input.begin_frame();
    canvas.input.mouse_move(250.0f, 280.0f);
    handle_canvas_middle_button_pan(*canvas.app, canvas.ui, canvas.input, canvas.pointer());
    // The content follows the pointer: moving by (-50, -20) adds (50, 20) to the offset.
    EXPECT_EQ(canvas.scroll(), glm::vec2(2050.0f, 1520.0f));
    canvas.input.begin_frame();
    canvas.input.mouse_move(1.0f, 1.0f);
    canvas.input.mouse_button(1, false);
    handle_canvas_middle_button_pan(*canvas.app, canvas.ui, canvas.input, canvas.pointer());
    EXPECT_FALSE(canvas.app->view.middle_pan) << "a release anywhere ends the pan";
}

TEST(CanvasDragPan, ReleasingSpaceStopsThePanButTheButtonEndsIt) {
    Canvas canvas;
    canvas.input.set_key(ui2::input::Key::Space, true);
    canvas.input.mouse_move(300.0f, 300.0f);
    canvas.input.begin_frame();
    canvas.input.mouse_button(0, true);
    handle_canvas_space_drag_pan(*canvas.app, canvas.ui, canvas.input, canvas.pointer());
    ASSERT_TRUE(canvas.app->view.space_pan);
    canvas.input.begin_frame();
    canvas.input.set_key(ui2::input::Key::Space, false);
    canvas.input.mouse_move(200.0f, 200.0f);
    handle_canvas_space_drag_pan(*canvas.app, canvas.ui, canvas.input, canvas.pointer());
    EXPECT_EQ(canvas.scroll(), glm::vec2(2000.0f, 1500.0f));
    // Still set while the button is down, and a canvas press arms nothing as long as it is. The
    // move of 100 each way was ignored because Space was up.
    EXPECT_TRUE(canvas.app->view.space_pan);
    canvas.input.begin_frame();
    canvas.input.mouse_button(0, false);
    handle_canvas_space_drag_pan(*canvas.app, canvas.ui, canvas.input, canvas.pointer());
    EXPECT_FALSE(canvas.app->view.space_pan);
}

}  // namespace
}  // namespace app
