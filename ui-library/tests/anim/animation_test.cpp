/*
 * Tests tweens on UI elements, from starting and stepping them to cancelling them and driving them
 * from button states. A test creates elements in the fixture's context, starts tweens, moves time
 * on by hand and compares the value reached. That value can sit in two places: the tween set, read
 * through current_float and current_color, and the element itself, which running tweens write for
 * layout channels but not for paint channels. The wake bit is checked alongside, because stepping
 * depends on it. Step lengths are mostly binary fractions, so expected values can be worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/log_capture.hpp"
#include "ui2/anim/animation.hpp"
#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"

namespace {

using ui2::AnimChannel;
using ui2::Easing;
using Kind = Easing::Kind;

// Sets the kind only and leaves the curve's other fields at their defaults.
Easing of(Kind kind) {
    Easing e;
    e.kind = kind;
    return e;
}

const Easing kLinear = of(Kind::Linear);

// Shared ground for the tween tests: one context, a log capture and short helpers. Time moves only
// when a test calls step, so results do not depend on the clock.
class AnimTweens : public testing::Test {
protected:
    ui2::ElementId make(const std::string& name) { return ctx.create(name, 0); }
    // Dereferences the lookup directly, so the id must name a living element; tests of dead ids
    // have to go through the ui2 calls instead.
    ui2::Element& el(ui2::ElementId id) { return *ctx.find_element(id); }
    // Runs separate updates of dt each. Two steps of 0.25 therefore also check that progress is
    // kept between updates, which one step of 0.5 would not.
    void step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) ui2::update_animations(ctx, dt);
    }
    bool awake(ui2::ElementId id) { return (el(id).wake_bits & ui2::Wake::Animation) != 0; }
    // Counts the sets in the whole context, which lets a test show that a read or a refused call
    // created none.
    size_t sets() const { return ui2::component_count<ui2::TweenSet>(ctx); }

    ui2::UIContext ctx;
    // Declared after ctx, so capturing ends before the context is destroyed.
    ui2_test::LogCapture log;
};

TEST_F(AnimTweens, OpacityFollowsTheCurveAndTheElementSleepsAtTheEnd) {
    const auto id = make("a");
    ui2::animate_float_to(ctx, id, AnimChannel::Opacity, 0.5f, 1.0f, of(Kind::EaseOutCubic));
    EXPECT_TRUE(awake(id));
    EXPECT_TRUE(ui2::is_animating(ctx, id, AnimChannel::Opacity));
    step(0.25f, 2);
    // Halfway through, the ease-out cubic gives 1 - 0.5^3 = 0.875, so opacity has gone from 1 to 1
    // - 0.5 * 0.875 = 0.5625.
    EXPECT_FLOAT_EQ(ui2::current_float(ctx, id, AnimChannel::Opacity), 0.5625f);
    EXPECT_EQ(el(id).opacity, 1.0f);  // paint channels stay in the tween
    step(0.5f);
    EXPECT_FLOAT_EQ(ui2::current_float(ctx, id, AnimChannel::Opacity), 0.5f);
    // The run ends exactly at 1.0 s, and that same update must clear the wake bit and the
    // context's count of awake elements.
    EXPECT_FALSE(awake(id));
    EXPECT_FALSE(ctx.has_animation_awake());
    EXPECT_FALSE(ui2::has_running_animations(ctx, id));
    EXPECT_EQ(el(id).opacity, 1.0f);
}

TEST_F(AnimTweens, OnlyAMovingOpacityRebuildsTheRenderList) {
    int rebuilds = 0;
    ui2::ContextServices services;
    services.collect_render_commands = [&](ui2::UIContext&, const ui2::ElementTreeView&, std::shared_ptr<void>&) {
        ++rebuilds;
    };
    ctx.set_services(std::move(services));
    const auto id = make("a");
    // The first request builds the list. A step of a border width tween must leave that list
    // valid, so the second request still finds one build.
    ui2::animate_float_to(ctx, id, AnimChannel::BorderWidth, 3.0f, 1.0f, kLinear);
    (void)ctx.render_commands();
    step(0.1f);
    (void)ctx.render_commands();
    EXPECT_EQ(rebuilds, 1);
    ui2::animate_float_to(ctx, id, AnimChannel::Opacity, 0.0f, 1.0f, kLinear);
    (void)ctx.render_commands();
    // Read after a further request, so that a rebuild caused by starting the opacity tween is
    // already counted and the difference below comes from the step alone.
    const int before = rebuilds;
    step(0.1f);
    (void)ctx.render_commands();
    EXPECT_EQ(rebuilds, before + 1);
}

TEST_F(AnimTweens, RetargetStartsFromTheValueReached) {
    const auto id = make("a");
    el(id).border_width = 0.0f;
    ui2::animate_float_to(ctx, id, AnimChannel::BorderWidth, 10.0f, 1.0f, kLinear);
    step(0.5f);
    // The first tween has reached 5, so the new one runs from 5 to 0 and shows 2.5 at half time.
    // Starting from the element's own width, still 0, would show 0.
    ui2::animate_float_to(ctx, id, AnimChannel::BorderWidth, 0.0f, 1.0f, kLinear);
    step(0.5f);
    EXPECT_FLOAT_EQ(ui2::current_float(ctx, id, AnimChannel::BorderWidth), 2.5f);
    // a finished tween is the starting point too
    step(1.0f);
    ui2::animate_float_to(ctx, id, AnimChannel::BorderWidth, 4.0f, 1.0f, kLinear);
    step(0.5f);
    EXPECT_FLOAT_EQ(ui2::current_float(ctx, id, AnimChannel::BorderWidth), 2.0f);
    // Retargeting reuses the channel's tween; three calls leave one entry.
    EXPECT_EQ(ui2::tween_set_for(ctx, id).float_tweens.size(), 1u);
}

// With duration 0 the target is in place when the call returns, before any update, and for layout
// channels it is in the element too.
TEST_F(AnimTweens, ZeroDurationJumpsAndReachesLayoutChannels) {
    struct Case {
        AnimChannel channel;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        float (*read)(const ui2::Element&);
    };
    const std::vector<Case> cases = {
        {AnimChannel::Width, [](const ui2::Element& e) { return e.width.value; }},
        {AnimChannel::Height, [](const ui2::Element& e) { return e.height.value; }},
        {AnimChannel::OffsetX, [](const ui2::Element& e) { return e.offset.x; }},
        {AnimChannel::OffsetY, [](const ui2::Element& e) { return e.offset.y; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.channel));
        const auto id = make("");
        // Both sizes start in another mode, so the checks for Fixed show that the jump replaces
        // the mode along with the number.
        el(id).width = ui2::Size::fill();
        el(id).height = ui2::Size::flex(2.0f);
        // Cleared so that the Layout bit found below must come from the animate call and not from
        // creating the element.
        el(id).dirty = 0;
        ui2::animate_float_to(ctx, id, c.channel, 42.0f, 0.0f, kLinear);
        EXPECT_EQ(ui2::current_float(ctx, id, c.channel), 42.0f);
        EXPECT_FALSE(ui2::is_animating(ctx, id, c.channel));
        EXPECT_EQ(c.read(el(id)), 42.0f);
        EXPECT_TRUE(el(id).dirty & ui2::Dirty::Layout);
        if (c.channel == AnimChannel::Width) {
            EXPECT_EQ(el(id).width.mode, ui2::Size::Mode::Fixed);
        }
        if (c.channel == AnimChannel::Height) {
            EXPECT_EQ(el(id).height.mode, ui2::Size::Mode::Fixed);
        }
        // An update after the jump must let the element sleep without disturbing the value
        // written.
        step(0.016f);
        EXPECT_FALSE(awake(id));
        EXPECT_EQ(c.read(el(id)), 42.0f);
    }
}

// Even a jump keeps paint channels out of the element: the tween reports 0.25 while the element's
// opacity stays at 1.
TEST_F(AnimTweens, ZeroDurationPaintChannelLeavesTheElementAlone) {
    const auto id = make("a");
    ui2::animate_float_to(ctx, id, AnimChannel::Opacity, 0.25f, 0.0f, kLinear);
    EXPECT_EQ(ui2::current_float(ctx, id, AnimChannel::Opacity), 0.25f);
    EXPECT_EQ(el(id).opacity, 1.0f);
}

TEST_F(AnimTweens, DelayIsWaitedOnceAndCarriesOverIntoTheRun) {
    ui2::TweenParams p;
    p.duration = 1.0f;
    p.easing = kLinear;
    p.delay = 0.25f;
    const auto a = make("a");
    el(a).offset.x = 0.0f;
    ui2::animate_float_to(ctx, a, AnimChannel::ShadowBlur, 8.0f, p);
    // Two steps of 0.125 use up the delay exactly, so the value is still the starting 0. The next
    // 0.5 s belongs wholly to the run and gives 8 * 0.5 = 4.
    step(0.125f, 2);
    EXPECT_EQ(ui2::current_float(ctx, a, AnimChannel::ShadowBlur), 0.0f);
    step(0.5f);
    EXPECT_FLOAT_EQ(ui2::current_float(ctx, a, AnimChannel::ShadowBlur), 4.0f);

    const auto b = make("b");
    ui2::animate_float_to(ctx, b, AnimChannel::ShadowBlur, 8.0f, p);
    // One step crosses the end of the delay: 0.25 of the 0.375 is waited and the remaining 0.125
    // goes into the run, giving 8 * 0.125 = 1. Dropping the remainder would leave the value at 0.
    step(0.375f);
    EXPECT_FLOAT_EQ(ui2::current_float(ctx, b, AnimChannel::ShadowBlur), 1.0f);
    EXPECT_FLOAT_EQ(ui2::tween_set_for(ctx, b).float_tweens[0].elapsed, 0.125f);
}

TEST_F(AnimTweens, YoyoRepeatGoesThereAndBack) {
    const auto id = make("a");
    // The values are duration, easing, delay, repeat count and the there-and-back flag. One repeat
    // means two runs: 0 to 10, then 10 to 0.
    ui2::TweenParams p{1.0f, kLinear, 0.0f, 1, true};
    ui2::animate_float_to(ctx, id, AnimChannel::OffsetX, 10.0f, p);
    step(1.0f);
    // At the turning point the target is reached but a repeat is left, so the tween must still
    // count as running.
    EXPECT_FLOAT_EQ(el(id).offset.x, 10.0f);
    EXPECT_TRUE(ui2::is_animating(ctx, id, AnimChannel::OffsetX));
    step(0.5f);
    EXPECT_FLOAT_EQ(el(id).offset.x, 5.0f);
    step(0.5f);
    // The second run goes backwards, so the tween finishes at its starting value instead of its
    // target.
    EXPECT_FLOAT_EQ(el(id).offset.x, 0.0f);
    EXPECT_FALSE(ui2::is_animating(ctx, id, AnimChannel::OffsetX));
    EXPECT_FALSE(awake(id));
}

TEST_F(AnimTweens, LongStepCompletesSeveralRuns) {
    const auto id = make("a");
    // Three repeats make four runs of 0.1 s, 0.4 s in all.
    ui2::TweenParams p{0.1f, kLinear, 0.0f, 3, false};
    ui2::animate_float_to(ctx, id, AnimChannel::OffsetY, 10.0f, p);
    step(0.25f);
    const ui2::FloatTween& t = ui2::tween_set_for(ctx, id).float_tweens[0];
    // A step of 0.25 s finishes two runs and goes 0.05 s into the third, which leaves 3 - 2 = 1
    // repeat and a value of 5. The checks use a tolerance because 0.1 has no exact binary form.
    EXPECT_EQ(t.repeats_left, 1);
    EXPECT_NEAR(t.current, 5.0f, 1e-4f);
    EXPECT_NEAR(el(id).offset.y, 5.0f, 1e-4f);
    step(1.0f);
    // The reference is still valid here because stepping neither adds nor removes tweens in this
    // set. Without the there-and-back flag the last run ends on the target.
    EXPECT_TRUE(t.done);
    EXPECT_EQ(el(id).offset.y, 10.0f);
}

TEST_F(AnimTweens, EndlessRepeatStaysAwakeAndAVanishingRunDoesNotHang) {
    const auto id = make("a");
    // A repeat count of -1 never runs out: twenty steps of 0.7 s pass through about 70 runs and
    // the element must still be awake.
    ui2::TweenParams forever{0.2f, kLinear, 0.0f, -1, true};
    ui2::animate_float_to(ctx, id, AnimChannel::Opacity, 0.0f, forever);
    step(0.7f, 20);
    EXPECT_TRUE(awake(id));
    EXPECT_TRUE(ui2::has_running_animations(ctx, id));

    const auto tiny = make("tiny");
    // One step of 0.016 s spans about 1.6e28 runs of this length, so an update that looped once
    // per run would not return. The tween must also still count as running.
    ui2::TweenParams vanishing{1e-30f, kLinear, 0.0f, -1, false};
    ui2::animate_float_to(ctx, tiny, AnimChannel::BorderWidth, 3.0f, vanishing);
    step(0.016f);
    EXPECT_TRUE(ui2::is_animating(ctx, tiny, AnimChannel::BorderWidth));
    ui2::TweenParams many{0.001f, kLinear, 0.0f, 2000000000, false};
    ui2::animate_float_to(ctx, tiny, AnimChannel::ShadowBlur, 3.0f, many);
    // An hour holds about 3.6 million runs of 0.001 s, far fewer than the two billion repeats, so
    // this tween has to be running still.
    step(3600.0f);
    EXPECT_TRUE(ui2::is_animating(ctx, tiny, AnimChannel::ShadowBlur));
}

TEST_F(AnimTweens, InactiveElementPausesRepeatingTweensOnly) {
    // An active element with an endless tween keeps updates going, whatever happens to the two
    // elements under test.
    const auto driver = make("driver");
    ui2::TweenParams forever{1.0f, kLinear, 0.0f, -1, false};
    ui2::animate_float_to(ctx, driver, AnimChannel::Opacity, 0.0f, forever);

    const auto paused = make("paused");
    ui2::animate_float_to(ctx, paused, AnimChannel::BorderWidth, 10.0f, forever);
    const auto oneshot = make("oneshot");
    ui2::animate_float_to(ctx, oneshot, AnimChannel::BorderWidth, 10.0f, 1.0f, kLinear);
    ctx.set_active(paused, false);
    ctx.set_active(oneshot, false);
    // Woken by hand after being deactivated, so that the check below shows the update itself
    // putting the element back to sleep.
    ctx.wake(ctx.index_of(paused), ui2::Wake::Animation);

    step(0.5f);
    EXPECT_EQ(ui2::current_float(ctx, paused, AnimChannel::BorderWidth), 0.0f);
    EXPECT_FALSE(awake(paused));
    // A tween without repeats goes on while its element is inactive: 10 * 0.5 = 5.
    EXPECT_FLOAT_EQ(ui2::current_float(ctx, oneshot, AnimChannel::BorderWidth), 5.0f);

    // The test does not wake the element again; activating it must be enough for the tween to go
    // on. It resumes from 0 and reaches 5, so the paused half second is not made up.
    ctx.set_active(paused, true);
    step(0.5f);
    EXPECT_FLOAT_EQ(ui2::current_float(ctx, paused, AnimChannel::BorderWidth), 5.0f);
}

TEST_F(AnimTweens, NothingAdvancesWhileNoElementIsAwake) {
    const auto id = make("a");
    ui2::TweenParams forever{1.0f, kLinear, 0.0f, -1, false};
    ui2::animate_float_to(ctx, id, AnimChannel::BorderWidth, 10.0f, forever);
    // Puts the only animated element to sleep while its endless tween is unfinished. The step must
    // then change nothing, which shows that updates go by the wake state and not by unfinished
    // tweens.
    ctx.sleep(ctx.index_of(id), ui2::Wake::Animation);
    step(0.5f);
    EXPECT_EQ(ui2::current_float(ctx, id, AnimChannel::BorderWidth), 0.0f);
}

// A size in another mode is not converted to pixels first: its stored 1 is the start, so halfway
// to 201 the width is 1 + 200 * 0.5 = 101, already in Fixed mode.
TEST_F(AnimTweens, WidthOfAnotherUnitStartsFromTheStoredNumber) {
    const auto id = make("a");
    el(id).width = ui2::Size::fill(1.0f);
    ui2::animate_float_to(ctx, id, AnimChannel::Width, 201.0f, 1.0f, kLinear);
    el(id).dirty = 0;
    step(0.5f);
    EXPECT_FLOAT_EQ(el(id).width.value, 101.0f);
    EXPECT_EQ(el(id).width.mode, ui2::Size::Mode::Fixed);
    EXPECT_TRUE(el(id).dirty & ui2::Dirty::Layout);
}

TEST_F(AnimTweens, PaintChannelsNeverMarkLayout) {
    const auto id = make("a");
    ui2::animate_float_to(ctx, id, AnimChannel::CornerRadius, 8.0f, 1.0f, kLinear);
    ui2::animate_color_to(ctx, id, AnimChannel::BorderColor, glm::vec4(1.0f), 1.0f, kLinear);
    // Cleared after both tweens have started, so the check covers what the step marks, not what
    // starting them may have marked.
    el(id).dirty = 0;
    step(0.5f);
    EXPECT_EQ(el(id).dirty & ui2::Dirty::Layout, 0);
    // The radius is moving inside the tween while the element keeps its own zeros.
    EXPECT_EQ(el(id).corner_radius, glm::vec4(0.0f));
}

// Without a tween, the current value is read from the element, and reading must not create a set.
TEST_F(AnimTweens, BaseValues) {
    const auto id = make("a");
    ui2::Element& e = el(id);
    e.corner_radius = {2.0f, 9.0f, 4.0f, 1.0f};
    e.offset = {3.0f, -7.0f};
    e.shadow_blur = 5.0f;
    e.border_color = {0.1f, 0.2f, 0.3f, 0.4f};
    // One number stands for the four corners: of 2, 9, 4 and 1 it must be 9.
    EXPECT_EQ(ui2::current_float(ctx, id, AnimChannel::CornerRadius), 9.0f);
    EXPECT_EQ(ui2::current_float(ctx, id, AnimChannel::OffsetY), -7.0f);
    // The width was not set above, so 100 is the number a new element starts with.
    EXPECT_EQ(ui2::current_float(ctx, id, AnimChannel::Width), 100.0f);
    EXPECT_EQ(ui2::current_float(ctx, id, AnimChannel::ShadowBlur), 5.0f);
    EXPECT_EQ(ui2::current_color(ctx, id, AnimChannel::BorderColor), e.border_color);
    EXPECT_EQ(ui2::current_panel_color(ctx, id), e.panel_color);
    // An id without an element reads as zero, for numbers and for colours.
    EXPECT_EQ(ui2::current_float(ctx, 999, AnimChannel::Width), 0.0f);
    EXPECT_EQ(ui2::current_color(ctx, 999, AnimChannel::PanelColor), glm::vec4(0.0f));
    EXPECT_EQ(sets(), 0u);
}

// Covers the three starting points for a label colour: the label's own colour, white for a label
// that sets none, and all zeros for an element without a label.
TEST_F(AnimTweens, LabelColorStartsFromTheLabel) {
    const glm::vec4 blue{0.0f, 0.0f, 1.0f, 1.0f};
    const auto tinted = make("tinted");
    ui2::LabelTrait label;
    label.style.color = glm::vec4{1.0f, 0.0f, 0.0f, 1.0f};
    ctx.set_trait<ui2::LabelTrait>(tinted, std::move(label));
    const auto plain = make("plain");
    ctx.set_trait<ui2::LabelTrait>(plain, ui2::LabelTrait{});
    const auto bare = make("bare");

    EXPECT_EQ(ui2::current_color(ctx, tinted, AnimChannel::LabelColor), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(ui2::current_color(ctx, plain, AnimChannel::LabelColor), glm::vec4(1.0f));
    EXPECT_EQ(ui2::current_color(ctx, bare, AnimChannel::LabelColor), glm::vec4(0.0f));

    for (auto id : {tinted, plain, bare}) ui2::animate_color_to(ctx, id, AnimChannel::LabelColor, blue, 1.0f, kLinear);
    step(0.5f);
    // Halfway to blue, red gives (0.5, 0, 0.5, 1) and white gives (0.5, 0.5, 1, 1). Alpha is
    // blended as well, so the element without a label stands at 0.5 alpha.
    EXPECT_EQ(ui2::current_color(ctx, tinted, AnimChannel::LabelColor), glm::vec4(0.5f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(ui2::current_color(ctx, plain, AnimChannel::LabelColor), glm::vec4(0.5f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(ui2::current_color(ctx, bare, AnimChannel::LabelColor), glm::vec4(0.0f, 0.0f, 0.5f, 0.5f));
}

TEST_F(AnimTweens, WritesGoToTheElementNotTheTween) {
    const auto id = make("a");
    ui2::animate_float_to(ctx, id, AnimChannel::Opacity, 0.2f, 1.0f, kLinear);
    step(1.0f);
    // Cleared so that the comparison with Paint below is exact: the write must set that bit and no
    // other.
    el(id).dirty = 0;
    ui2::write_float_channel(ctx, id, AnimChannel::Opacity, 0.7f);
    EXPECT_EQ(el(id).opacity, 0.7f);
    // A finished tween still decides the current value, so it stays at 0.2 although the element
    // now holds 0.7.
    EXPECT_FLOAT_EQ(ui2::current_float(ctx, id, AnimChannel::Opacity), 0.2f);
    EXPECT_EQ(el(id).dirty, ui2::Dirty::Paint);

    ui2::write_float_channel(ctx, id, AnimChannel::CornerRadius, 6.0f);
    // A single number is written to all four corners.
    EXPECT_EQ(el(id).corner_radius, glm::vec4(6.0f));
    el(id).dirty = 0;
    ui2::write_float_channel(ctx, id, AnimChannel::Height, 30.0f);
    // Writing a height replaces the mode as well as the number, and as a layout channel it must
    // mark Layout.
    EXPECT_EQ(el(id).height, ui2::Size::fixed(30.0f));
    EXPECT_TRUE(el(id).dirty & ui2::Dirty::Layout);

    const glm::vec4 c{0.3f, 0.3f, 0.3f, 1.0f};
    ui2::write_color_channel(ctx, id, AnimChannel::ShadowColor, c);
    EXPECT_EQ(el(id).shadow_color, c);
    ui2::write_color_channel(ctx, id, AnimChannel::LabelColor, c);  // no label: nothing written
    EXPECT_FALSE(ctx.has_trait<ui2::LabelTrait>(id));
    ctx.set_trait<ui2::LabelTrait>(id, ui2::LabelTrait{});
    ui2::write_color_channel(ctx, id, AnimChannel::LabelColor, c);
    ASSERT_TRUE(ctx.try_trait<ui2::LabelTrait>(id)->style.color.has_value());
    EXPECT_EQ(*ctx.try_trait<ui2::LabelTrait>(id)->style.color, c);
    ui2::write_float_channel(ctx, 999, AnimChannel::Width, 1.0f);  // nothing to write, no crash
}

// A finished panel tween goes on hiding the element's own colour until it is cancelled; after that
// the current colour is the element's again.
TEST_F(AnimTweens, CancelLetsThePanelDrawItsOwnColourAgain) {
    const auto id = make("a");
    el(id).panel_color = {0.2f, 0.2f, 0.2f, 1.0f};
    ui2::animate_panel_color_to(ctx, id, glm::vec4(1.0f), 0.5f, Kind::Linear);
    ui2::animate_float_to(ctx, id, AnimChannel::Opacity, 0.0f, 1.0f, kLinear);
    // Ends the 0.5 s panel tween while the opacity tween is only halfway, so one cancel meets a
    // finished tween and the other a running one.
    step(0.5f);
    EXPECT_EQ(ui2::current_panel_color(ctx, id), glm::vec4(1.0f));
    ui2::cancel_animation(ctx, id, AnimChannel::PanelColor);
    EXPECT_EQ(ui2::current_panel_color(ctx, id), el(id).panel_color);
    EXPECT_TRUE(awake(id));  // the opacity tween still runs
    ui2::cancel_animation(ctx, id, AnimChannel::Opacity);
    // Cancelling the last running tween must put the element to sleep at once, with no update in
    // between.
    EXPECT_FALSE(awake(id));
    EXPECT_EQ(sets(), 1u);  // the set itself stays
}

// Six channels outgrow the list's inline storage, so removing one from the middle is tested on the
// separately allocated buffer.
TEST_F(AnimTweens, CancelKeepsTheOtherChannelsWhenTheListIsCompacted) {
    const auto id = make("a");
    const AnimChannel channels[] = {AnimChannel::Opacity, AnimChannel::BorderWidth, AnimChannel::ShadowBlur,
                                    AnimChannel::CornerRadius, AnimChannel::OffsetX, AnimChannel::Width};
    float target = 1.0f;
    // The durations are 0, so each channel holds its target at once: 1 to 6 in the order of the
    // array.
    for (AnimChannel c : channels) ui2::animate_float_to(ctx, id, c, target++, 0.0f, kLinear);
    // Kept through the cancels below, which works because cancelling removes tweens but not the
    // set.
    ui2::TweenSet& set = ui2::tween_set_for(ctx, id);
    EXPECT_FALSE(set.float_tweens.is_inline());
    EXPECT_EQ(set.float_tweens.capacity(), 8u);
    ui2::cancel_animation(ctx, id, AnimChannel::BorderWidth);
    EXPECT_EQ(set.float_tweens.size(), 5u);
    // Removal closes the gap in place and gives no storage back.
    EXPECT_EQ(set.float_tweens.capacity(), 8u);
    EXPECT_EQ(set.find_float(AnimChannel::BorderWidth), nullptr);
    target = 1.0f;
    for (AnimChannel c : channels) {
        if (c != AnimChannel::BorderWidth) {
            EXPECT_EQ(ui2::current_float(ctx, id, c), target);
        }
        // Counts on for the cancelled channel too, so that the later channels are compared with
        // the targets they were given.
        ++target;
    }
    ui2::cancel_all_animations(ctx, id);
    EXPECT_TRUE(set.float_tweens.empty());
    EXPECT_FALSE(ui2::has_running_animations(ctx, id));
}

TEST_F(AnimTweens, TransitionFormsUseTheSetsDurationAndEasing) {
    const auto id = make("a");
    // A call that names a duration and an easing also stores them in the element's set, where
    // later calls without them pick them up.
    ui2::fade_to(ctx, id, 0.0f, 1.0f, Kind::Linear);
    step(0.25f);
    EXPECT_FLOAT_EQ(ui2::current_float(ctx, id, AnimChannel::Opacity), 0.75f);
    ui2::animate_width_to(ctx, id, 200.0f);  // same transition
    step(0.5f);
    // Uses the stored linear second: from the default 100 to 200, half a second gives 150.
    EXPECT_FLOAT_EQ(el(id).width.value, 150.0f);
    EXPECT_TRUE(ui2::is_animating(ctx, id));

    const auto fresh = make("fresh");  // no set yet: duration 0, a jump
    ui2::fade_to(ctx, fresh, 0.3f);
    EXPECT_EQ(ui2::current_float(ctx, fresh, AnimChannel::Opacity), 0.3f);
    // The set created by the jump shows the defaults, including the curve's second x value of
    // 0.25.
    EXPECT_EQ(ui2::tween_set_for(ctx, fresh).easing.kind, Kind::EaseOutCubic);
    EXPECT_EQ(ui2::tween_set_for(ctx, fresh).easing.x2, 0.25f);
}

// Each call is given a channel of the wrong kind and must log one line and change nothing. The
// messages contain channel numbers, so reordering the enumerators breaks this test.
TEST_F(AnimTweens, WrongChannelKindsLogAndChangeNothing) {
    const auto id = make("a");
    struct Case {
        // A function pointer, so the lambdas take the context and the id as arguments instead of
        // capturing them.
        void (*call)(ui2::UIContext&, ui2::ElementId);
        std::string message;
    };
    const std::vector<Case> cases = {
        {[](ui2::UIContext& c, ui2::ElementId i) { (void)ui2::current_float(c, i, AnimChannel::PanelColor); },
         "current_float: channel 8 is a color channel, use current_color"},
        {[](ui2::UIContext& c, ui2::ElementId i) { (void)ui2::current_color(c, i, AnimChannel::Opacity); },
         "current_color: channel 2 is a float channel, use current_float"},
        {[](ui2::UIContext& c, ui2::ElementId i) { ui2::write_float_channel(c, i, AnimChannel::BorderColor, 1.0f); },
         "write_float_channel: channel 9 is not a float channel"},
        {[](ui2::UIContext& c, ui2::ElementId i) {
             ui2::write_color_channel(c, i, AnimChannel::Width, glm::vec4(1.0f));
         },
         "write_color_channel: channel 0 is not a color channel"},
        {[](ui2::UIContext& c, ui2::ElementId i) {
             ui2::animate_float_to(c, i, AnimChannel::LabelColor, 1.0f, 1.0f, Easing{});
         },
         "animate_float_to: channel 11 is not a float channel"},
        {[](ui2::UIContext& c, ui2::ElementId i) {
             ui2::animate_color_to(c, i, AnimChannel::ShadowBlur, glm::vec4(1.0f), 1.0f, Easing{});
         },
         "animate_color_to: channel 7 is not a color channel"},
        {[](ui2::UIContext& c, ui2::ElementId i) {
             // A raw 12 is one past LabelColor's 11, and 200 further down is farther out still;
             // both must be refused like a channel of the wrong kind.
             ui2::animate_float_to(c, i, static_cast<AnimChannel>(12), 1.0f, 1.0f, Easing{});
         },
         "animate_float_to: channel 12 is not a float channel"},
        {[](ui2::UIContext& c, ui2::ElementId i) {
             ui2::write_color_channel(c, i, static_cast<AnimChannel>(200), glm::vec4(1.0f));
         },
         "write_color_channel: channel 200 is not a color channel"},
    };
    // A copy, not a reference, so the checks after the loop compare with the state before the
    // calls.
    const ui2::Element before = el(id);
    for (const Case& c : cases) {
        // Emptied for each case so that the line count belongs to this call alone.
        log.clear();
        c.call(ctx, id);
        ASSERT_EQ(log.lines().size(), 1u) << c.message;
        EXPECT_EQ(log.lines()[0].first, 3);
        EXPECT_NE(log.lines()[0].second.find(c.message), std::string::npos) << log.lines()[0].second;
    }
    // The refused animate calls must return before they create a set or wake the element.
    EXPECT_EQ(sets(), 0u);
    EXPECT_FALSE(awake(id));
    EXPECT_EQ(el(id).width, before.width);
    EXPECT_EQ(el(id).panel_color, before.panel_color);
    EXPECT_EQ(el(id).border_color, before.border_color);
}

TEST_F(AnimTweens, IdsThatNameNoElementAreRefused) {
    const auto gone = make("gone");
    ctx.destroy(gone);
    // Three kinds of id without an element: one that was destroyed, one that was never handed out
    // and the reserved invalid value.
    for (ui2::ElementId id : {gone, ui2::ElementId{999}, ui2::InvalidElementId}) {
        SCOPED_TRACE(id);
        log.clear();
        ui2::animate_float_to(ctx, id, AnimChannel::Opacity, 0.5f, 1.0f, kLinear);
        ui2::animate_color_to(ctx, id, AnimChannel::PanelColor, glm::vec4(1.0f), 1.0f, kLinear);
        ui2::set_transition(ctx, id, 0.2f, kLinear);
        // This call returns a reference and so must have something to return even here. It gives a
        // stand-alone set that can be written to but is not stored, as the count of 0 below shows.
        ui2::TweenSet& scratch = ui2::tween_set_for(ctx, id);
        scratch.duration = 5.0f;  // writable, but kept nowhere
        EXPECT_EQ(sets(), 0u);
        // One line from each of the four calls above, tween_set_for included.
        EXPECT_EQ(log.count_containing("does not exist"), 4u);
        log.clear();
        ui2::fade_to(ctx, id, 0.0f, 1.0f, Kind::Linear);
        ui2::animate_width_to(ctx, id, 5.0f, 1.0f, Kind::Linear);
        ui2::animate_panel_color_to(ctx, id, glm::vec4(1.0f), 1.0f, Kind::Linear);
        // These forms both store a transition and start a tween, yet a missing element must be
        // reported once per call and not once per part.
        EXPECT_EQ(log.lines().size(), 3u);  // one line per refused call
        EXPECT_EQ(sets(), 0u);
        EXPECT_EQ(ui2::current_float(ctx, id, AnimChannel::Opacity), 0.0f);
        EXPECT_FALSE(ui2::has_running_animations(ctx, id));
        // Cancelling on a missing element has no result to check; the calls are here to show that
        // they return normally.
        ui2::cancel_animation(ctx, id, AnimChannel::Opacity);
        ui2::cancel_all_animations(ctx, id);
    }
    EXPECT_FALSE(ctx.has_animation_awake());
    step(0.1f);
}

// Destroying the parent takes the child with it, so both sets must go: the child's with a running
// tween and the parent's with only a transition.
TEST_F(AnimTweens, DestroyingTheElementErasesItsSet) {
    const auto parent = make("p");
    const auto child = ctx.create("c", parent);
    ui2::animate_float_to(ctx, child, AnimChannel::Opacity, 0.0f, 1.0f, kLinear);
    ui2::set_transition(ctx, parent, 0.3f, kLinear);
    EXPECT_EQ(sets(), 2u);
    ctx.destroy(parent);
    EXPECT_EQ(sets(), 0u);
    // The child was awake when destroyed. Its share of the awake count has to go too, and the step
    // after this must not reach for the erased sets.
    EXPECT_FALSE(ctx.has_animation_awake());
    step(0.5f);
}

// Adds one button with a distinct colour for each state, so that the panel colour alone tells
// which state was chosen.
class AnimButtonTransition : public AnimTweens {
protected:
    void SetUp() override {
        id = make("button");
        ui2::ButtonTrait b;
        b.normal.color = normal;
        b.hovered.color = hovered;
        b.pressed.color = pressed;
        b.disabled.color = disabled;
        ctx.set_trait<ui2::ButtonTrait>(id, std::move(b));
        // The panel starts in the colour of the normal state, so no change is pending when a test
        // begins.
        el(id).panel_color = normal;
    }
    // Looks the trait up on each call instead of keeping a reference; SetUp must have attached it.
    ui2::ButtonTrait& button() { return *ctx.try_trait<ui2::ButtonTrait>(id); }

    ui2::ElementId id = 0;
    const glm::vec4 normal{0.0f, 0.0f, 0.0f, 1.0f};
    const glm::vec4 hovered{1.0f, 1.0f, 1.0f, 1.0f};
    const glm::vec4 pressed{1.0f, 0.0f, 0.0f, 1.0f};
    const glm::vec4 disabled{0.0f, 1.0f, 0.0f, 1.0f};
};

TEST_F(AnimButtonTransition, HoverAnimatesThePanelAndLeavingStartsFromTheColourReached) {
    ui2::set_transition(ctx, id, 0.2f, kLinear);
    // The first update only takes note of the state's colour. Animating here would make buttons
    // fade in as soon as they get a transition.
    step(0.016f);
    EXPECT_EQ(ui2::tween_set_for(ctx, id).color_tweens.size(), 0u);  // no transition for the current state
    EXPECT_FALSE(awake(id));

    // The state is written straight into the trait without waking the element, so the update has
    // to notice the change itself.
    button().state = ui2::ControlState::Hovered;
    step(0.1f);
    // The update that sees the change also advances the new tween: 0.1 of 0.2 s from black to
    // white is 0.5.
    EXPECT_EQ(ui2::current_panel_color(ctx, id), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_TRUE(awake(id));

    button().state = ui2::ControlState::Normal;
    step(0.05f);
    // Going back starts from the 0.5 reached, not from white: after 0.05 of 0.2 s a quarter is
    // gone, and 0.5 * 0.75 = 0.375.
    EXPECT_EQ(ui2::current_panel_color(ctx, id), glm::vec4(0.375f, 0.375f, 0.375f, 1.0f));
    step(0.2f);
    EXPECT_EQ(ui2::current_panel_color(ctx, id), normal);
    EXPECT_FALSE(awake(id));
    // Hovering and leaving share one tween, which stays in the list after it has finished.
    EXPECT_EQ(ui2::tween_set_for(ctx, id).color_tweens.size(), 1u);
}

TEST_F(AnimButtonTransition, StateVisualSelection) {
    struct Case {
        bool enabled;
        ui2::ControlState state;
        glm::vec4 expected;
    };
    using S = ui2::ControlState;
    // A cleared enabled flag wins over every state, and a state value with no visual of its own,
    // here 9, falls back to normal.
    const std::vector<Case> cases = {
        {true, S::Normal, normal},     {true, S::Hovered, hovered},    {true, S::Pressed, pressed},
        {true, S::Disabled, disabled}, {true, S(9), normal},           {false, S::Normal, disabled},
        {false, S::Hovered, disabled}, {false, S::Pressed, disabled},
    };
    ui2::set_transition(ctx, id, 0.1f, kLinear);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << " " << int(c.state));
        button().enabled = c.enabled;
        button().state = c.state;
        EXPECT_EQ(ui2::button_state_visual(button()).color, c.expected);
        // Much longer than the 0.1 s transition, so each case ends on its final colour before the
        // next one starts from there.
        step(1.0f);
        EXPECT_EQ(ui2::current_panel_color(ctx, id), c.expected);
    }
}

TEST_F(AnimButtonTransition, NoTransitionWithoutADuration) {
    // Called only to create the set. With duration 0, a change of state must neither add a colour
    // tween nor wake the element.
    ui2::tween_set_for(ctx, id);  // a set with the default duration 0
    button().state = ui2::ControlState::Pressed;
    step(0.1f);
    EXPECT_EQ(ui2::tween_set_for(ctx, id).color_tweens.size(), 0u);
    EXPECT_FALSE(ctx.has_animation_awake());
}

// Animating the panel by hand also records the target as the last state colour. When the button
// then enters a state of that same colour, the update sees no change to animate.
TEST_F(AnimButtonTransition, ExplicitPanelColourIsTheLastStateSeen) {
    ui2::animate_panel_color_to(ctx, id, pressed, 0.2f, Kind::Linear);
    const ui2::TweenSet& set = ui2::tween_set_for(ctx, id);
    EXPECT_TRUE(set.has_last_state_color);
    EXPECT_EQ(set.last_state_color, pressed);
    button().state = ui2::ControlState::Pressed;  // the state now shows what was asked for: no restart
    step(0.1f);
    // Halfway through the 0.2 s run asked for by hand, from black to red.
    EXPECT_EQ(ui2::current_panel_color(ctx, id), glm::vec4(0.5f, 0.0f, 0.0f, 1.0f));
}

}  // namespace
