// Sliders driven by synthetic frames after layout: clicks on the track and
// snapping, thumb drags, commits, hover colour, placement and drawing.

#include "ui2/components/slider.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "draw_capture.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::ElementId;

// The track lies at x 50..250, y 100..120: with a 14 px thumb the value runs
// over the 186 px between x 57 and x 243.
constexpr glm::vec2 kTrackAt{50.0f, 100.0f};
// This is the 200 px track less the 14 px thumb. It holds for the vertical test as well, whose
// track is 200 px tall.
constexpr float kSpan = 186.0f;

// Feeds hand-made input states straight to update_sliders, so no window or event queue takes part.
// The values passed to the callbacks collect in changes and commits, which tests compare or clear.
class SliderTest : public WidgetFixture {
protected:
    // Layout has to run before the frame, because the slider works from the track's computed
    // rectangle. The idle frame then runs once without input, so a test starts from a settled
    // thumb. Each call replaces host and ids, so value() and thumb_at() refer to the latest
    // slider.
    ui2::SliderIds make(ui2::SliderConfig config = {}, glm::vec2 host_size = {200, 20}) {
        host = box("host", kTrackAt, host_size);
        ui2::SliderCallbacks callbacks;
        callbacks.on_change = [this](float v) { changes.push_back(v); };
        callbacks.on_commit = [this](float v) { commits.push_back(v); };
        ids = ui2::slider(ctx, host, config, std::move(callbacks));
        ctx.update_layout();
        frame(idle());
        return ids;
    }

    ui2::InputState idle(glm::vec2 at = {700, 500}) {
        ui2::InputState s;
        s.pointer_position = at;
        return s;
    }
    // The hit element is given by the caller and not worked out from the position, so a test can
    // claim a hit on the track at a point outside it.
    ui2::InputState over(ElementId hit, glm::vec2 at) {
        ui2::InputState s = idle(at);
        s.hit_element = hit;
        return s;
    }
    // Sets both the press event and the held state. The move frames in the drag tests do not set
    // primary_button_down, so a drag is expected to last until a frame with pointer_released.
    ui2::InputState press(ElementId hit, glm::vec2 at) {
        ui2::InputState s = over(hit, at);
        s.pointer_pressed = true;
        s.primary_button_down = true;
        return s;
    }
    ui2::InputState release(ElementId hit, glm::vec2 at) {
        ui2::InputState s = over(hit, at);
        s.pointer_released = true;
        return s;
    }
    void frame(const ui2::InputState& s) { ui2::update_sliders(ctx, s); }
    // The fallback of -99 lies outside the ranges used here, so a missing slider fails the
    // comparison instead of passing by chance.
    float value() { return ui2::slider_value(ctx, ids.root).value_or(-99.0f); }
    glm::vec2 thumb_at() { return el(ids.thumb).computed_position; }

    ElementId host = 0;
    ui2::SliderIds ids;
    std::vector<float> changes, commits;
};

TEST_F(SliderTest, BuildsClampedWithTheThemesColours) {
    ui2::UITheme theme;
    // Green at 0.9 plus the 0.15 hover step would be 1.05, which shows the cap at 1. The alpha of
    // 0.5 shows that hovering makes the thumb opaque.
    theme.color_slider_thumb = {0.5f, 0.9f, 0.2f, 0.5f};
    theme.color_bg_field = {0.1f, 0.1f, 0.1f, 1};
    theme.color_accent = {0, 0, 1, 1};
    ui2::set_context_theme(ctx, theme);
    ui2::SliderConfig config;
    // Lies above the default range, so the slider has to clamp it to 1 while it is being built.
    config.value = 2.0f;
    make(config);
    EXPECT_EQ(el(ids.root).name, "slider");
    EXPECT_EQ(el(ids.track).name, "slider_track");
    EXPECT_EQ(el(ids.thumb).name, "slider_thumb");
    EXPECT_EQ(el(ids.thumb).computed_size, glm::vec2(14, 14));
    EXPECT_EQ(el(ids.thumb).panel_color, theme.color_slider_thumb);
    EXPECT_FLOAT_EQ(value(), 1.0f);
    EXPECT_EQ(thumb_at(), glm::vec2(50 + kSpan, 103));

    // The bar, and the fill of the whole track for the clamped value.
    const auto rects = ui2_test::commands_of<ui2::FillRectCmd>(ui2_test::draw_custom(ctx, ids.track));
    ASSERT_EQ(rects.size(), 2u);
    // The bar is 4 px thick and centred in the 20 px height: 100 + (20 - 4) / 2 = 108.
    EXPECT_EQ(rects[0].rect, (ui2::Rect{50, 108, 200, 4}));
    EXPECT_EQ(rects[0].color, theme.color_bg_field);
    EXPECT_EQ(rects[1].rect, (ui2::Rect{50, 108, 200, 4}));
    EXPECT_EQ(rects[1].color, theme.color_accent);
    EXPECT_EQ(rects[1].z, rects[0].z + 1);

    // Over the thumb it lightens, fully opaque; off it, it is restored.
    frame(over(ids.thumb, thumb_at() + glm::vec2(7)));
    EXPECT_EQ(el(ids.thumb).panel_color, (glm::vec4{0.5f + 0.15f, 1.0f, 0.2f + 0.15f, 1.0f}));
    frame(idle());
    EXPECT_EQ(el(ids.thumb).panel_color, theme.color_slider_thumb);
}

// The value before snapping may lie outside the range, which puts the pointer beyond the thumb's
// travel.
struct SnapCase {
    float min, max, step;
    float unsnapped;  // value under the pointer before snapping
    float expected;
};

// GoogleTest finds this operator by argument type and prints a failing case with it instead of its
// raw bytes.
std::ostream& operator<<(std::ostream& out, const SnapCase& c) {
    return out << "[" << c.min << ", " << c.max << "] step " << c.step << ": " << c.unsnapped << " -> " << c.expected;
}

// WithParamInterface adds GetParam() without a second testing::Test base, which TestWithParam
// would bring in beside SliderTest.
class SliderSnapping : public SliderTest, public testing::WithParamInterface<SnapCase> {};

TEST_P(SliderSnapping, AClickOnTheTrackSnapsFromTheMinimumThenClamps) {
    const SnapCase& c = GetParam();
    ui2::SliderConfig config;
    config.min = c.min;
    config.max = c.max;
    config.step = c.step;
    make(config);
    // Inverts the slider's mapping, with 57 as the thumb centre at the minimum. For 0.14 in 0..1
    // this gives 57 + 0.14 * 186 = 83.04.
    const float x = 57.0f + (c.unsnapped - c.min) / (c.max - c.min) * kSpan;
    frame(press(ids.track, {x, 110}));
    EXPECT_NEAR(value(), c.expected, 1e-5f);
    // No release frame is sent, so the press on the track must have committed by itself.
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_NEAR(commits[0], c.expected, 1e-5f);
}

// Pairs straddle the half step. With step 0.3, 0.74 is 2.47 steps and gives 0.6, while 0.76 is
// 2.53 steps and gives 0.9. 1.06 rounds to four steps, 1.2, and is then clamped to 1. Steps count
// from the minimum, so 1.1 in 0.5..4 becomes 0.5 + 1 = 1.5. A step of 0 turns snapping off.
INSTANTIATE_TEST_SUITE_P(Cases, SliderSnapping,
                         testing::Values(SnapCase{0, 1, 0.3f, 0.14f, 0.0f}, SnapCase{0, 1, 0.3f, 0.16f, 0.3f},
                                         SnapCase{0, 1, 0.3f, 0.74f, 0.6f}, SnapCase{0, 1, 0.3f, 0.76f, 0.9f},
                                         SnapCase{0, 1, 0.3f, 1.04f, 0.9f}, SnapCase{0, 1, 0.3f, 1.06f, 1.0f},
                                         SnapCase{0, 1, 0.3f, -0.5f, 0.0f}, SnapCase{0.5f, 4, 1, 1.1f, 1.5f},
                                         SnapCase{0.5f, 4, 1, 0.9f, 0.5f}, SnapCase{0.5f, 4, 1, 3.9f, 3.5f},
                                         SnapCase{0.5f, 4, 1, 4.05f, 4.0f}, SnapCase{0, 10, 0, 2.5f, 2.5f}));

TEST_F(SliderTest, AClickThatKeepsTheValueCommitsWithoutAChange) {
    ui2::SliderConfig config;
    config.value = 0.5f;
    make(config);
    frame(press(ids.track, {57 + kSpan * 0.5f, 110}));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(commits, (std::vector<float>{0.5f}));
    frame(press(ids.track, {57, 110}));
    EXPECT_EQ(changes, (std::vector<float>{0.0f}));
    EXPECT_EQ(thumb_at(), glm::vec2(50, 103)) << "a click centres the thumb under the pointer";
}

TEST_F(SliderTest, ADragFollowsThePointerFromThePressPoint) {
    ui2::SliderConfig config;
    config.value = 0.5f;
    make(config);
    EXPECT_EQ(thumb_at(), glm::vec2(50 + 93, 103)) << "the midpoint of a 200 x 20 track";
    // Pressed near the thumb's right edge: no jump.
    frame(press(ids.thumb, {155, 110}));
    EXPECT_TRUE(changes.empty());
    // The thumb was taken at 155, 5 px right of its centre at 150, and that offset is kept. Moving
    // 46.5 px adds 46.5 / 186 = 0.25.
    frame(over(ids.thumb, {155 + kSpan * 0.25f, 110}));
    EXPECT_FLOAT_EQ(value(), 0.75f);
    EXPECT_EQ(thumb_at().x, 50 + kSpan * 0.75f);
    // 186 px from the press point would give 0.5 + 1 = 1.5, hence the clamp to 1. No element is
    // hit, so the drag cannot depend on hovering.
    frame(idle({155 + kSpan, 400}));  // far off the slider: still dragging, clamped
    EXPECT_FLOAT_EQ(value(), 1.0f);
    frame(release(0, {155 + kSpan, 400}));
    EXPECT_EQ(changes, (std::vector<float>{0.75f, 1.0f}));
    EXPECT_EQ(commits, (std::vector<float>{1.0f})) << "released far away, the drag still commits";

    // A drag that ends where it began commits and changes nothing.
    changes.clear();
    commits.clear();
    // The thumb now covers x 236..250, so 240 is on it but left of its centre at 243. Centring it
    // on the pointer would change the value.
    frame(press(ids.thumb, {240, 110}));
    frame(release(ids.thumb, {240, 110}));
    EXPECT_EQ(commits, (std::vector<float>{1.0f}));
    EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, VerticalRunsFromTheBottomUp) {
    ui2::SliderConfig config;
    config.horizontal = false;
    config.value = 0.25f;
    config.width = ui2::Size::fixed(20);
    config.height = ui2::Size::fill(1.0f);
    make(config, {20, 200});
    // The value is measured from the bottom, so 0.25 leaves three quarters of the travel above the
    // thumb: 100 + 139.5.
    EXPECT_EQ(thumb_at(), glm::vec2(53, 100 + kSpan * 0.75f));

    frame(press(ids.track, {60, 102}));
    EXPECT_GT(value(), 0.98f) << "a click near the top is near the maximum";

    frame(press(ids.thumb, {60, 102}));
    frame(over(ids.thumb, {60, 102 + kSpan * 0.5f}));
    EXPECT_NEAR(value(), 0.5f, 0.02f) << "moving down lowers the value";
    // The distance counts from the press at y 102 and not from the last frame: 46.5 px down from
    // the top is a quarter less than the maximum.
    frame(over(ids.thumb, {60, 102 + kSpan * 0.25f}));
    EXPECT_NEAR(value(), 0.75f, 0.02f) << "moving up raises it";
    frame(release(ids.thumb, {60, 102 + kSpan * 0.25f}));

    // The fill grows from the bottom of the track.
    const auto rects = ui2_test::commands_of<ui2::FillRectCmd>(ui2_test::draw_custom(ctx, ids.track));
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].rect, (ui2::Rect{58, 100, 4, 200}));
    EXPECT_FLOAT_EQ(rects[1].rect.y + rects[1].rect.height, 300);
    EXPECT_NEAR(rects[1].rect.height, 200 * value(), 1e-3f);
}

TEST_F(SliderTest, ThumbFollowsTheTrackWhenTheLayoutMovesIt) {
    ui2::SliderConfig config;
    config.value = 0.5f;
    make(config);
    ctx.find_element(host)->position = {300, 50};
    // The position was written straight into the element, so the layout has to be marked dirty
    // before the next pass.
    ctx.mark_dirty(host, ui2::Dirty::Layout);
    ctx.update_layout();
    frame(idle());
    EXPECT_EQ(thumb_at(), glm::vec2(300 + 93, 53));
}

TEST_F(SliderTest, EmptyOrInvertedRangesClampToTheMaximum) {
    struct Case {
        float min, max, value;
    };
    // Both results agree with applying the minimum first and the maximum last: 0.7 in 1..0 goes up
    // to 1, then down to 0.
    for (const Case& c : {Case{0.5f, 0.5f, 0.2f}, Case{1.0f, 0.0f, 0.7f}}) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        ui2::SliderConfig config;
        config.min = c.min;
        config.max = c.max;
        config.value = c.value;
        make(config);
        EXPECT_FLOAT_EQ(value(), c.max);
        EXPECT_EQ(thumb_at().x, 50) << "the thumb stays at the start";
        frame(press(ids.track, {240, 110}));
        EXPECT_FLOAT_EQ(value(), c.max);
        const auto rects = ui2_test::commands_of<ui2::FillRectCmd>(ui2_test::draw_custom(ctx, ids.track));
        EXPECT_EQ(rects.size(), 1u) << "no fill";
        // Each round builds a new host at the same place, so the old one is removed first.
        ctx.destroy(host);
    }
}

// With 14 px for both track and thumb the travel is 0, so no pointer distance can be turned into a
// value. A drag then leaves 0.4 alone.
TEST_F(SliderTest, ATrackNoLongerThanTheThumbKeepsItsValue) {
    ui2::SliderConfig config;
    config.value = 0.4f;
    make(config, {14, 20});
    frame(press(ids.thumb, {57, 110}));
    frame(over(ids.thumb, {100, 110}));
    frame(release(ids.thumb, {100, 110}));
    EXPECT_FLOAT_EQ(value(), 0.4f);
    frame(press(ids.track, {60, 110}));
    EXPECT_FLOAT_EQ(value(), 0.0f) << "a click maps to the minimum";
}

TEST_F(SliderTest, CallbacksMayDestroyTheirSlider) {
    host = box("host", kTrackAt, {200, 20});
    ui2::SliderCallbacks callbacks;
    // Built by hand because make() installs callbacks that leave the slider alone. The lambda
    // reads ids through this when it runs, by which time ids has been assigned.
    callbacks.on_change = [this](float v) {
        changes.push_back(v);
        ctx.destroy(ids.root);
    };
    callbacks.on_commit = [this](float v) { commits.push_back(v); };
    ids = ui2::slider(ctx, host, {}, std::move(callbacks));
    ctx.update_layout();
    frame(press(ids.track, {150, 110}));
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(commits.size(), 1u) << "the copy of on_commit still runs";
    EXPECT_FALSE(ui2::has_slider(ctx, ids.root));
    frame(press(ids.track, {150, 110}));
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(SliderTest, RegistryFollowsItsElements) {
    EXPECT_EQ(ui2::slider_count(ctx), 0u);
    make();
    EXPECT_TRUE(ui2::has_slider(ctx, ids.root));
    EXPECT_FALSE(ui2::slider_value(ctx, ids.track).has_value()) << "only the root names the slider";
    EXPECT_EQ(ui2::slider_count(ctx), 1u);
    ctx.destroy(ids.root);
    EXPECT_EQ(ui2::slider_count(ctx), 0u);

    make();
    // Drops the slider's entry, after which a press on its old track id must do nothing.
    ui2::clear_sliders(ctx);
    EXPECT_FALSE(ui2::has_slider(ctx, ids.root));
    frame(press(ids.track, {150, 110}));
    EXPECT_TRUE(commits.empty());
    ctx.destroy(ids.root);

    const ui2::SliderIds none = ui2::slider(ctx, 9999, {}, {});
    EXPECT_EQ(none.root, 0u);
    EXPECT_EQ(none.track, 0u);
    EXPECT_EQ(ui2::slider_count(ctx), 0u) << "no slider under a parent that does not exist";
}

// The arguments are value, minimum, maximum, track start, track length and thumb length.
// Horizontally 0.5 gives 50 + 0.5 * (200 - 14) = 143. The empty range 2..2 counts as the start of
// the travel, which is 50 horizontally and 50 + 186 = 236 vertically.
TEST_F(SliderTest, ThumbOffsetsFromPlainNumbers) {
    EXPECT_FLOAT_EQ(ui2::thumb_offset_horizontal(0.5f, 0, 1, 50, 200, 14), 143);
    EXPECT_FLOAT_EQ(ui2::thumb_offset_vertical(0.5f, 0, 1, 50, 200, 14), 143);
    EXPECT_FLOAT_EQ(ui2::thumb_offset_vertical(1.0f, 0, 1, 50, 200, 14), 50) << "the maximum at the top";
    EXPECT_FLOAT_EQ(ui2::thumb_offset_horizontal(3, 2, 2, 50, 200, 14), 50);
    EXPECT_FLOAT_EQ(ui2::thumb_offset_vertical(3, 2, 2, 50, 200, 14), 236);
    EXPECT_FLOAT_EQ(ui2::thumb_offset_horizontal(1, 0, 1, 50, 10, 14), 50) << "a track shorter than the thumb";
}

TEST_F(SliderTest, TheInstalledHookRunsTheSliders) {
    ui2::install_slider_hooks();
    make();
    ui2::runtime::widget_hooks().sliders(ctx, press(ids.track, {57 + kSpan, 110}));
    // The hooks outlive this test, so they are reset before later tests can run with them.
    ui2::runtime::widget_hooks() = {};
    EXPECT_FLOAT_EQ(value(), 1.0f);
}

}  // namespace
