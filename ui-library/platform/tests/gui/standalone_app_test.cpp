/*
 * Runs whole application loops with real windows and checks what they draw, present and release.
 * The update callback drives each test: it counts frames, acts on that count or on the wake
 * reason, and asks to quit. Counters and pixels gathered on the way are checked after run returns.
 * An action in one frame often shows only in a later one, so the frame numbers in a test depend on
 * each other.
 */
#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app_window_test.hpp"
#include "gl_test_context.hpp"
#include "test_fonts.hpp"
#include "ui2/input/text_edit_handler.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"

namespace {

using ui2::infra::sdl2::AppConfig;
using ui2::infra::sdl2_gles2::StandaloneApp;

class StandaloneAppTest : public gl_test::AppWindowTest {};

AppConfig small_window(int width, int height) {
    AppConfig c;
    c.title = "app test";
    c.width = width;
    c.height = height;
    c.clear_color = {1.0f, 0.0f, 0.0f, 1.0f};
    return c;
}

TEST_F(StandaloneAppTest, DrawsIntoTheWindowAndFollowsAResize) {
    StandaloneApp app(small_window(120, 80));
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    EXPECT_FLOAT_EQ(app.content_scale(), 1.0f);

    int frames = 0;
    int drawable_w = 0, drawable_h = 0;
    gl_test::Rgba clear_px, quad_px, outside_px;
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        // The resize is asked for inside the loop, so the first frames still draw at 120 x 80 and
        // the larger size shows up in a later one.
        if (++frames == 2) SDL_SetWindowSize(app.window(), 200, 100);
        // Limit for a resize that never arrives: the loop ends and the size checks fail instead of
        // the test hanging.
        if (frames > 60) app.request_quit();
    };
    const auto render = [&] {
        // The frame draws at the size measured when it started.
        auto& backend = app.window_stack()->render_backend();
        drawable_w = backend.logical_width();
        drawable_h = backend.logical_height();
        backend.begin_frame();
        // A green square at the far corner of the larger size.
        backend.fill_quad({185.0f, 85.0f}, {20.0f, 20.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, 1);
        backend.end_frame();
        clear_px = gl_test::read_pixel(10, 10, drawable_h);
        // Both points lie beyond the first width of 120, so they are read only once the drawable
        // has grown.
        if (drawable_w >= 200) {
            quad_px = gl_test::read_pixel(185, 85, drawable_h);
            // This is 25 pixels left of the quad's point, more than its width of 20, so the clear
            // colour must show here.
            outside_px = gl_test::read_pixel(160, 85, drawable_h);
            if (const char* path = std::getenv("KORVANE_GUI_SCREENSHOT")) {
                EXPECT_TRUE(gl_test::write_png(path, gl_test::read_block(0, 0, drawable_w, drawable_h, drawable_h),
                                               drawable_w, drawable_h));
            }
            app.request_quit();
        }
    };
    EXPECT_EQ(app.run(update, {}, render), 0);
    EXPECT_EQ(drawable_w, 200) << "the resize never reached the drawable";
    EXPECT_EQ(drawable_h, 100);
    EXPECT_EQ(clear_px, (gl_test::Rgba{255, 0, 0, 255})) << gl_test::to_string(clear_px);
    EXPECT_EQ(quad_px, (gl_test::Rgba{0, 255, 0, 255})) << gl_test::to_string(quad_px);
    EXPECT_EQ(outside_px, (gl_test::Rgba{255, 0, 0, 255})) << gl_test::to_string(outside_px);
}

TEST_F(StandaloneAppTest, OnDemandWindowPresentsOnlyWhenSomethingHappened) {
    AppConfig config = small_window(64, 48);
    config.on_demand = true;
    StandaloneApp app(config);
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    auto& gate = app.window_stack()->gate();
    int frames = 0;
    int presents_before_event = 0, presents_after_event = 0;
    uint64_t last_presented = 0;
    // A present shows as a new presented count at the next frame's start.
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        // Counts frames that saw the count change. The motion is pushed during frame 30, so its
        // present is seen in frame 31 at the earliest and falls into the second counter.
        if (gate.presented_count() != last_presented) ++(frames <= 30 ? presents_before_event : presents_after_event);
        last_presented = gate.presented_count();
        if (frames == 30) {
            SDL_Event motion{};
            motion.type = SDL_MOUSEMOTION;
            motion.motion.windowID = SDL_GetWindowID(app.window());
            motion.motion.x = 5;
            SDL_PushEvent(&motion);
        }
        // The frames after the event leave room for a surplus present to be counted.
        if (frames == 40) app.request_quit();
    };
    EXPECT_EQ(app.run(update), 0);
    EXPECT_GE(presents_before_event, 1);
    EXPECT_LE(presents_before_event, 3) << "start-up events settle in the first frames";
    EXPECT_EQ(presents_after_event, 1) << "the event gives exactly one more present";
}

// A blinking caret is a reason to present: an on-demand window shows each
// change of its phase once and nothing in between.
TEST_F(StandaloneAppTest, OnDemandWindowPresentsEachTurnOfTheCaret) {
    AppConfig config = small_window(160, 48);
    config.on_demand = true;
    StandaloneApp app(config);
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    ui2::runtime::UISystem& ui = app.window_stack()->ui_system();
    ui2::Element e;
    e.name = "field";
    e.width = ui2::Size::fixed(150);
    e.height = ui2::Size::fixed(30);
    const ui2::ElementId field = ui.context().create(std::move(e), 0);
    ui2::TextInputTrait input;
    input.buffer.replace_all("abc");
    ui.context().set_trait<ui2::TextInputTrait>(field, std::move(input));
    ui2::LabelTrait label;
    label.style.family.regular = ui.load_font(ui2_test::inter_regular());
    label.style.size = 14;
    ASSERT_TRUE(label.style.family.regular.valid());
    ui.context().set_trait<ui2::LabelTrait>(field, std::move(label));
    ui.ui_input().focus(ui.context(), field);

    auto& gate = app.window_stack()->gate();
    ui2::TextEditHandler& edit = ui.ui_input().text_edit_handler();
    int frames = 0;
    int settled = 0, turned_off = 0, turned_on = 0;
    uint64_t last_presented = 0;
    // The frames' own time moves the blink by a few hundredths per frame;
    // the test turns the phase itself and holds it every frame, so slow
    // frames on a loaded machine cannot turn it again.
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        if (gate.presented_count() != last_presented) {
            // Frames 1 to 10 are start-up and not counted. The ranges lag the phase changes by one
            // frame: the phase set in frame 20 is seen as a present in frame 21, and the one set
            // in frame 30 in frame 31.
            if (frames > 10 && frames <= 20) ++settled;
            if (frames > 20 && frames <= 30) ++turned_off;
            if (frames > 30) ++turned_on;
        }
        last_presented = gate.presented_count();
        // Frames 20 to 29 hold 0.7 and the others 0, values expected to lie in opposite phases, so
        // the caret turns exactly twice.
        edit.blink_time = frames >= 20 && frames < 30 ? 0.7f : 0.0f;
        if (frames == 40) app.request_quit();
    };
    EXPECT_EQ(app.run(update), 0);
    EXPECT_EQ(settled, 0) << "a steady caret presents nothing";
    EXPECT_EQ(turned_off, 1);
    EXPECT_EQ(turned_on, 1);
}

TEST_F(StandaloneAppTest, ClosingASecondaryWindowFreesItsGlObjects) {
    AppConfig config = small_window(64, 48);
    StandaloneApp app(config);
    ASSERT_TRUE(app.is_initialized()) << app.init_error();

    // Kept so that update can go back to it after using the secondary window's context.
    SDL_GLContext main_context = SDL_GL_GetCurrentContext();
    ui2::infra::sdl2::WindowConfig second;
    second.title = "second";
    second.width = 80;
    second.height = 60;
    second.clear_color = {0.0f, 0.0f, 1.0f, 1.0f};
    int second_frames = 0;
    ui2::infra::sdl2::Window* window =
        app.create_window(second, [&](ui2::runtime::UISystem&, float, const glm::vec2&) { ++second_frames; });
    ASSERT_TRUE(window->is_valid());
    const uint32_t id = window->id();
    EXPECT_NE(id, SDL_GetWindowID(app.window()));
    EXPECT_EQ(app.find_window(id), window);
    // The cast gives access to make_current and the texture registry; a view of another kind would
    // give null and stop the test here.
    auto* host = dynamic_cast<ui2::infra::sdl2_gles2::GLES2WindowHost*>(&window->view());
    ASSERT_NE(host, nullptr);

    // A texture made in the secondary window's registry, seen from the shared main context.
    GLuint texture = 0;
    int frames = 0;
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        if (frames == 2) {
            // The texture has to be made with the secondary window's context current, and the main
            // one must be back before this frame goes on to draw the main window.
            host->make_current();
            const std::vector<gl_test::Rgba> px(4, gl_test::Rgba{1, 2, 3, 4});
            auto& registry = host->stack()->texture_registry();
            // The registry hands out its own handle; resolve turns it into the GL name that
            // glIsTexture takes.
            texture = registry.resolve(registry.create_texture(2, 2, px.data()));
            SDL_GL_MakeCurrent(app.window(), main_context);
        }
        // Closing comes two frames after the upload and two before the quit, so the loop also runs
        // on without the second window. From here on the test uses only the id, not the window or
        // host pointer.
        if (frames == 4) app.close_window(id);
        if (frames == 6) app.request_quit();
    };
    EXPECT_EQ(app.run(update), 0);
    EXPECT_GE(second_frames, 3);
    EXPECT_EQ(app.find_window(id), nullptr);
    // glIsTexture also answers false for name 0, so without this check a texture that was never
    // made would pass.
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(glIsTexture(texture), GL_FALSE) << "the closed window's texture is deleted";
}

// Time moved by hand: three seconds pass every frame.
class SteppedClock final : public ui2::infra::sdl2::PacingClock {
public:
    uint64_t counter() const override { return now_us.load(); }
    // A million ticks a second make the counter a count of microseconds, starting at one second;
    // steady_ns is the same reading times 1000, so the two sources stay in step.
    uint64_t frequency() const override { return 1'000'000; }
    int64_t steady_ns() const override { return static_cast<int64_t>(now_us.load()) * 1000; }
    mutable std::atomic<uint64_t> now_us{1'000'000};
};

TEST_F(StandaloneAppTest, IdleLoopBlocksUntilAWakeup) {
    ::setenv("UI2_TRACE_PACING", "1", 1);
    // Declared before the app, so it is destroyed after it.
    SteppedClock clock;
    AppConfig config = small_window(64, 48);
    config.on_demand = true;
    // Four a second is one every 0.25 s; the frame delta cap of 0.26 sits just above that.
    config.idle_wakeups_per_second = 4;
    config.max_frame_delta = 0.26f;
    StandaloneApp app(config, clock);
    ::unsetenv("UI2_TRACE_PACING");
    ASSERT_TRUE(app.is_initialized()) << app.init_error();
    // An empty deadline gives the loop no service time to wake for, so a wait without timeout is
    // possible, the -1 looked for in the trace.
    app.set_service_deadline([] { return std::optional<int64_t>(); });

    std::atomic<bool> done{false};
    std::atomic<int> wakeups{0};
    const auto wake = app.service_wakeup();
    ASSERT_TRUE(wake);
    int frames = 0;
    bool woke_by_event = false;
    // The worker uses the locals above by reference and must be joined before they go. No ASSERT
    // may stand between here and the join, since returning with a joinable thread terminates the
    // program.
    std::thread worker([&] {
        // Keeps waking the loop until the test is over (bounded).
        for (int i = 0; i < 20000 && !done.load(); ++i) {
            // A single wakeup could come before the loop is waiting, so it is repeated. With a
            // sleep of 1 ms each, 20000 rounds last at least 20 seconds.
            wake();
            wakeups.fetch_add(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    testing::internal::CaptureStderr();
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        if (app.core().last_wake_reason() == ui2::infra::sdl2::WakeReason::Event) woke_by_event = true;
        // Three seconds are twelve idle intervals of 0.25 s, so by this clock the interval has
        // long passed after each frame.
        clock.now_us += 3'000'000;
        if (woke_by_event || frames > 200) app.request_quit();
    };
    EXPECT_EQ(app.run(update), 0);
    const std::string trace = testing::internal::GetCapturedStderr();
    // Set before the join, which would otherwise wait for the remaining rounds.
    done = true;
    worker.join();
    EXPECT_TRUE(woke_by_event);
    EXPECT_NE(trace.find("UI2_WAIT timeout_ms=-1"), std::string::npos) << trace.substr(0, 2000);
    EXPECT_NE(trace.find("UI2_PACE wake=event"), std::string::npos) << trace.substr(0, 2000);
}

}  // namespace
