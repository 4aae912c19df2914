// A slider, drag and drop and a chart in a real window, driven by SDL mouse
// events through the UI system's frame and drawn by the GL backend.

#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app_window_test.hpp"
#include "gl_test_context.hpp"
#include "sdl_events.hpp"
#include "test_fonts.hpp"
#include "ui2/components/chart.hpp"
#include "ui2/components/drag_drop.hpp"
#include "ui2/components/slider.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/infra/sdl2_gles2/standalone_app.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"

namespace {

using ui2::infra::sdl2::AppConfig;
using ui2::infra::sdl2_gles2::StandaloneApp;

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// Adding 0.5 before the cast rounds to nearest, so 0.2 gives 51.5 and ends as 51. The cast does
// not clamp, so channels must lie in 0..1.
gl_test::Rgba rgba(glm::vec4 c) {
    const auto byte = [](float v) { return static_cast<uint8_t>(v * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

class PointerToolsWindowTest : public gl_test::AppWindowTest {
protected:
    // The hooks are installed before the app exists, and the theme is handed over only once its
    // font handle has been loaded. A failed ASSERT here returns early and makes gtest skip the
    // test body, so the tests can use app without checking it.
    void SetUp() override {
        AppWindowTest::SetUp();
        ui2::install_slider_hooks();
        ui2::install_drag_drop_hooks();
        ui2::install_chart_hooks();
        AppConfig config;
        config.title = "pointer tools";
        config.width = kWidth;
        config.height = kHeight;
        config.clear_color = {0.0f, 0.0f, 0.0f, 1.0f};
        app = std::make_unique<StandaloneApp>(config);
        ASSERT_TRUE(app->is_initialized()) << app->init_error();
        // Drops whatever opening the window has queued, so the frames start with only the events
        // the test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        theme.ui_font.regular = app->ui_system().load_font(ui2_test::inter_regular());
        ASSERT_TRUE(theme.ui_font.regular.valid());
        ui2::set_context_theme(ctx(), theme);
    }
    // Also runs when SetUp stopped early, where resetting an empty app does nothing. The app goes
    // first, while the hooks and the base fixture's state are still in place. The hook table lives
    // outside the fixture and would carry over into the next test if it were not emptied.
    void TearDown() override {
        app.reset();
        ui2::runtime::widget_hooks() = {};
        AppWindowTest::TearDown();
    }

    ui2::UIContext& ctx() { return app->ui_system().context(); }
    int logical_height() { return app->window_stack()->render_backend().logical_height(); }

    // The coordinates are truncated to whole pixels. A failed ASSERT leaves only this helper, and
    // the calling test carries on with its frames.
    void push_button(glm::vec2 at, bool down) { ASSERT_TRUE(gl_test::push_button(app->window(), down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                                                                   SDL_BUTTON_LEFT, static_cast<int>(at.x), static_cast<int>(at.y))); }
    // The left-button mask is set on every motion, including the one sent before the press.
    void push_motion(glm::vec2 at) { ASSERT_TRUE(gl_test::push_pointer_move(app->window(), at, SDL_BUTTON_LMASK)); }
    ui2::ElementId panel(const char* name, glm::vec2 at, glm::vec2 size, glm::vec4 colour) {
        ui2::ElementBuilder b;
        b.name(name).position(at).width(ui2::Size::fixed(size.x)).height(ui2::Size::fixed(size.y));
        b.panel_color(colour).interactable(true);
        return ctx().create(std::move(b), 0);
    }

    std::unique_ptr<StandaloneApp> app;
    ui2::UITheme theme;
};

// Input is scripted by frame number: update counts frames from 1 and pushes events, and render
// reads pixels under the same count. The drag takes two motions, so the test can tell the changes
// reported on the way from the single commit at release.
TEST_F(PointerToolsWindowTest, SliderThumbFollowsADragAndTheTrackFillsUpToIt) {
    const ui2::ElementId host = panel("host", {50, 100}, {300, 20}, {0, 0, 0, 0});
    std::vector<float> changes, commits;
    ui2::SliderCallbacks callbacks;
    callbacks.on_change = [&](float v) { changes.push_back(v); };
    callbacks.on_commit = [&](float v) { commits.push_back(v); };
    const ui2::SliderIds ids = ui2::slider(ctx(), host, {}, std::move(callbacks));

    int frames = 0;
    glm::vec2 grab{0.0f};
    gl_test::Rgba filled, empty, thumb;
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        // The thumb's computed position comes from layout, so it is read here, after earlier
        // frames have run, and not before run().
        if (frames == 3) {
            const ui2::Element& t = *ctx().find_element(ids.thumb);
            grab = t.computed_position + t.computed_size * 0.5f;
            push_motion(grab);
        }
        if (frames == 4) push_button(grab, true);
        if (frames == 5) push_motion(grab + glm::vec2(60, 0));
        if (frames == 6) push_motion(grab + glm::vec2(143, 0));
        // The release is 40 px below the grab point, outside the 20 px high host. The drag must
        // still commit, with a value that depends on x alone.
        if (frames == 8) push_button(grab + glm::vec2(143, 40), false);
        if (frames == 12) app->request_quit();
    };
    const auto render = [&] {
        // Sampled two frames after the release and two before the quit, so the pixels show the
        // settled state.
        if (frames != 10) return;
        // The track spans x 50..350 and the thumb ends near its middle, so x 70 falls on the
        // filled part and x 330 on the empty part.
        filled = gl_test::read_pixel(70, 110, logical_height());
        empty = gl_test::read_pixel(330, 110, logical_height());
        const ui2::Element& t = *ctx().find_element(ids.thumb);
        // The host's 300 px less 286 px of travel leaves 14 px for the thumb, so +7 is its
        // horizontal middle.
        thumb = gl_test::read_pixel(static_cast<int>(t.computed_position.x + 7),
                                    static_cast<int>(t.computed_position.y + 3), logical_height());
    };
    EXPECT_EQ(app->run(update, {}, render), 0);

    // 143 px of the 286 the thumb can travel.
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_NEAR(commits[0], 0.5f, 0.01f);
    // One change for each motion of the drag; neither the press nor the release may add another.
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_NEAR(changes[0], 60.0f / 286.0f, 0.01f);
    EXPECT_TRUE(gl_test::near(filled, rgba(theme.color_accent), 3)) << gl_test::to_string(filled);
    EXPECT_TRUE(gl_test::near(empty, rgba(theme.color_bg_field), 3)) << gl_test::to_string(empty);
    EXPECT_TRUE(gl_test::near(thumb, rgba(theme.color_slider_thumb), 3)) << gl_test::to_string(thumb);
}

// The pointer goes from the source at (40, 40) through (100, 80), which is over neither panel, to
// the target's centre at (250, 200).
TEST_F(PointerToolsWindowTest, DraggedPreviewFollowsThePointerAndDropsOnTheTarget) {
    const ui2::ElementId source = panel("source", {20, 20}, {60, 40}, {1, 0, 0, 1});
    const ui2::ElementId target = panel("target", {200, 150}, {100, 100}, {0, 0, 1, 1});
    std::vector<std::string> calls;
    ui2::DragSourceConfig config;
    config.type = "card";
    // The drop callback casts to std::string, so the payload must hold exactly that type; a bare
    // literal would make any_cast throw.
    config.payload = [] { return std::any(std::string("first card")); };
    config.build_preview = [](ui2::UIContext& c) {
        ui2::ElementBuilder b;
        b.name("preview").width(ui2::Size::fill()).height(ui2::Size::fill()).panel_color({0, 1, 0, 1});
        c.create(std::move(b), 0);
    };
    ui2::make_drag_source(ctx(), source, config,
                          {[&] { calls.push_back("start"); },
                           [&](ui2::DragEndReason r) { calls.push_back("end " + std::to_string(int(r))); }, {}});
    ui2::make_drop_target(ctx(), target, {{"card"}, {}},
                          {[&](const ui2::DragPayload& p) { calls.push_back("drop " + std::any_cast<std::string>(p.data)); },
                           [&](const ui2::DragPayload&) { calls.push_back("enter"); },
                           [&] { calls.push_back("leave"); }});

    int frames = 0;
    // The ghost pixel mixes green over blue: 0.85 * 255 is about 217 and 0.15 * 255 about 38. The
    // later one is the target's plain blue.
    gl_test::Rgba ghost_px, after_px;
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        ++frames;
        if (frames == 3) push_motion({40, 40});
        if (frames == 4) push_button({40, 40}, true);
        if (frames == 5) push_motion({100, 80});
        if (frames == 6) push_motion({250, 200});
        // The pointer rests on the target for several frames before the release, yet "enter" may
        // be recorded only once.
        if (frames == 10) push_button({250, 200}, false);
        if (frames == 14) app->request_quit();
    };
    const auto render = [&] {
        // The ghost's top-left corner is the pointer less the grab point (20, 20).
        if (frames == 8) ghost_px = gl_test::read_pixel(260, 200, logical_height());
        // Same pixel as in frame 8, two frames after the drop: the ghost must be gone and the
        // target visible again.
        if (frames == 12) after_px = gl_test::read_pixel(260, 200, logical_height());
    };
    EXPECT_EQ(app->run(update, {}, render), 0);

    // Comparing the whole list checks order as well as count: the drop comes before "leave", and
    // the end of the drag is reported last.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "enter", "drop first card", "leave", "end 0"}));
    // 85 % preview over the blue target.
    EXPECT_TRUE(gl_test::near(ghost_px, gl_test::Rgba{0, 217, 38, 255}, 6)) << gl_test::to_string(ghost_px);
    EXPECT_TRUE(gl_test::near(after_px, gl_test::Rgba{0, 0, 255, 255}, 2)) << gl_test::to_string(after_px);
    EXPECT_EQ(ui2::drag_ghost_id(ctx()), 0u);
}

TEST_F(PointerToolsWindowTest, ChartDrawsItsPanelAndSeries) {
    ui2::ChartConfig config;
    config.width = ui2::Size::fixed(kWidth);
    config.height = ui2::Size::fixed(kHeight);
    config.background = glm::vec4{0.2f, 0.2f, 0.2f, 1};
    const ui2::ElementId chart = ui2::chart(ctx(), 0, config);
    ui2::ChartSeriesStyle style;
    style.color = {1, 0, 0, 1};
    style.point_radius = 4;
    const int32_t series = ui2::add_chart_series(ctx(), chart, "load", style);
    ui2::set_chart_series_data(ctx(), chart, series, {0, 5, 10});

    int frames = 0;
    gl_test::Rgba marker, panel_px;
    const auto update = [&](ui2::runtime::UISystem&, float, const glm::vec2&) {
        if (++frames == 6) app->request_quit();
    };
    const auto render = [&] {
        // The centre is ((60 + 390) / 2, (8 + 242) / 2) = (225, 125), well within the 4 px marker.
        // At x 120 the series line is near y 199, so (120, 60) shows bare background.
        if (frames != 4) return;
        // Plot x 60..390, y 8..242; the middle value (5 of [0, 10]) at its centre.
        marker = gl_test::read_pixel(225, 125, logical_height());
        panel_px = gl_test::read_pixel(120, 60, logical_height());
    };
    EXPECT_EQ(app->run(update, {}, render), 0);
    EXPECT_TRUE(gl_test::near(marker, gl_test::Rgba{255, 0, 0, 255}, 3)) << gl_test::to_string(marker);
    EXPECT_TRUE(gl_test::near(panel_px, rgba(config.background.value()), 3)) << gl_test::to_string(panel_px);
}

}  // namespace
