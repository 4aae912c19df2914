/*
 * Checks the functions that tie an element's text, active flag, float and color channels and label
 * color to reactive values. A bound function runs once when it is bound and again when a value it
 * read is set, and its result is written to the element. Tests bind small lambdas that count their
 * runs, set the values they read, then look at the element's fields, dirty bits and effect count.
 * Refused bindings show up as a log line and an effect count of zero. The fixture supplies one
 * element with a label trait and one without, since the label bindings behave differently on the
 * two.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "../support/log_capture.hpp"
#include "ui2/anim/bindings.hpp"
#include "ui2/core/context.hpp"
#include "ui2/runtime/element_effects.hpp"
#include "ui2/runtime/reactive.hpp"

namespace {

using ui2::AnimChannel;

// The reactive context is declared before the UI context, so it is built first and destroyed last.
// Keep that order, because elements can still carry bindings when a test ends.
class AnimBindings : public testing::Test {
protected:
    void SetUp() override {
        label = ctx.create("label", 0);
        ctx.set_trait<ui2::LabelTrait>(label, ui2::LabelTrait{});
        plain = ctx.create("plain", 0);
    }
    // The id must name a live element, because the lookup result is dereferenced without a check.
    ui2::Element& el(ui2::ElementId id) { return *ctx.find_element(id); }
    // An id without an effect set counts as zero, so the same check works for elements that never
    // got a binding and for ids that name no element.
    size_t effects(ui2::ElementId id) {
        const ui2::ElementEffectSet* set = ui2::find_element_effects(ctx, id);
        return set ? set->size() : 0;
    }

    ui2::ReactiveContext rctx;
    ui2::UIContext ctx;
    ui2_test::LogCapture log;
    ui2::ElementId label = 0;
    ui2::ElementId plain = 0;
};

TEST_F(AnimBindings, TextFollowsItsValueAndMarksLayoutOnEveryRun) {
    ui2::Value<std::string> title(rctx, "first");
    int runs = 0;
    ui2::bind_text(ctx, label, rctx, [&] {
        ++runs;
        return title.get();
    });
    EXPECT_EQ(ctx.try_trait<ui2::LabelTrait>(label)->text, "first");
    EXPECT_EQ(runs, 1);
    // Clearing the bits left by the first run means the Layout bit tested below can only come from
    // the rerun.
    el(label).dirty = 0;
    title.set("second");
    EXPECT_EQ(ctx.try_trait<ui2::LabelTrait>(label)->text, "second");
    EXPECT_TRUE(el(label).dirty & ui2::Dirty::Layout);
    EXPECT_EQ(runs, 2);
}

TEST_F(AnimBindings, TextOnAnElementWithoutALabelIsDiscarded) {
    ui2::Value<int> n(rctx, 1);
    int runs = 0;
    ui2::bind_text(ctx, plain, rctx, [&] {
        ++runs;
        return std::to_string(n.get());
    });
    n.set(2);
    // One run at binding and one after the set: a missing label discards the result, but the
    // function still runs and stays subscribed.
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(ctx.has_trait<ui2::LabelTrait>(plain));
}

TEST_F(AnimBindings, ActiveWithAnUnchangedResultChangesNoStructure) {
    ui2::Value<int> n(rctx, 0);
    ui2::Value<bool> shown(rctx, true);
    // Reading n subscribes the function to it although the result ignores it. Setting n therefore
    // reruns the function with the same answer, which is the case under test.
    ui2::bind_active(ctx, plain, rctx, [&] {
        (void)n.get();
        return shown.get();
    });
    // Taken after binding, so whatever the first run did to the version does not count.
    const uint32_t before = ctx.structure_version();
    n.set(1);
    n.set(2);
    EXPECT_EQ(ctx.structure_version(), before);
    shown.set(false);
    EXPECT_FALSE(el(plain).active);
    EXPECT_NE(ctx.structure_version(), before);
}

TEST_F(AnimBindings, ChannelsAndLabelColourWriteTheElement) {
    ui2::Value<float> alpha(rctx, 0.25f);
    ui2::Value<float> wide(rctx, 80.0f);
    ui2::Value<glm::vec4> tint(rctx, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    ui2::bind_float(ctx, label, rctx, AnimChannel::Opacity, [&] { return alpha.get(); });
    ui2::bind_float(ctx, label, rctx, AnimChannel::Width, [&] { return wide.get(); });
    ui2::bind_color(ctx, label, rctx, AnimChannel::BorderColor, [&] { return tint.get(); });
    ui2::bind_label_color(ctx, label, rctx, [&] { return tint.get(); });
    // One effect per binding: opacity, width, border color and label color.
    EXPECT_EQ(effects(label), 4u);
    EXPECT_EQ(el(label).opacity, 0.25f);
    EXPECT_EQ(el(label).width, ui2::Size::fixed(80.0f));
    EXPECT_EQ(el(label).border_color, tint.peek());
    EXPECT_EQ(ctx.try_trait<ui2::LabelTrait>(label)->style.color, tint.peek());

    el(label).dirty = 0;
    alpha.set(0.5f);
    EXPECT_EQ(el(label).opacity, 0.5f);
    // An exact comparison: an opacity change has to mark Paint and must not ask for a new layout.
    EXPECT_EQ(el(label).dirty, ui2::Dirty::Paint);
    wide.set(90.0f);
    // The bits were exactly Paint before this set, so Layout can only come from the width binding.
    EXPECT_TRUE(el(label).dirty & ui2::Dirty::Layout);
    const glm::vec4 blue{0.0f, 0.0f, 1.0f, 1.0f};
    // Both color bindings read this one value, so a single set has to update the border and the
    // label style.
    tint.set(blue);
    EXPECT_EQ(el(label).border_color, blue);
    EXPECT_EQ(ctx.try_trait<ui2::LabelTrait>(label)->style.color, blue);
}

TEST_F(AnimBindings, LabelColourWithoutALabelStillMarksPaint) {
    ui2::Value<glm::vec4> tint(rctx, glm::vec4(1.0f));
    ui2::bind_label_color(ctx, plain, rctx, [&] { return tint.get(); });
    // Without this reset the exact comparison below would also see bits left from creating and
    // binding the element.
    el(plain).dirty = 0;
    tint.set(glm::vec4(0.5f));
    EXPECT_EQ(el(plain).dirty, ui2::Dirty::Paint);
}

TEST_F(AnimBindings, WrongChannelKindBindsNothing) {
    struct Case {
        std::function<void()> bind;
        std::string message;
    };
    int calls = 0;
    // The numbers in the messages are the enum values of the channels, so reordering AnimChannel
    // changes the expected text. The cast to 40 covers a value passed in by number instead of by
    // name.
    const Case cases[] = {
        {[&] { ui2::bind_float(ctx, plain, rctx, AnimChannel::PanelColor, [&] { return float(++calls); }); },
         "bind_float: channel 8 is not a float channel"},
        {[&] { ui2::bind_float(ctx, plain, rctx, static_cast<AnimChannel>(40), [&] { return float(++calls); }); },
         "bind_float: channel 40 is not a float channel"},
        {[&] { ui2::bind_color(ctx, plain, rctx, AnimChannel::Opacity, [&] { return glm::vec4(float(++calls)); }); },
         "bind_color: channel 2 is not a color channel"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the single expected line belongs to this bind call.
        log.clear();
        c.bind();
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].first, 3);
        EXPECT_NE(log.lines()[0].second.find(c.message), std::string::npos) << log.lines()[0].second;
    }
    // The channel is checked before the function is run, so a refused binding has no side effects.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(effects(plain), 0u);
}

TEST_F(AnimBindings, DestroyingTheElementStopsItsBindings) {
    ui2::Value<float> v(rctx, 1.0f);
    int runs = 0;
    // Two bindings on one element read the same value, so destruction has to remove both and not
    // just the first.
    ui2::bind_float(ctx, plain, rctx, AnimChannel::BorderWidth, [&] {
        ++runs;
        return v.get();
    });
    ui2::bind_float(ctx, plain, rctx, AnimChannel::ShadowBlur, [&] {
        ++runs;
        return v.get();
    });
    EXPECT_EQ(runs, 2);
    ctx.destroy(plain);
    v.set(2.0f);
    EXPECT_EQ(runs, 2);
    // Unchanged runs alone could mean the functions are skipped; zero dependents shows that the
    // value no longer refers to them.
    EXPECT_EQ(v.dependent_count(), 0u);
}

TEST_F(AnimBindings, TheLastBindingToRunWins) {
    ui2::Value<float> v(rctx, 1.0f);
    ui2::bind_float(ctx, plain, rctx, AnimChannel::BorderWidth, [&] { return v.get(); });
    ui2::bind_float(ctx, plain, rctx, AnimChannel::BorderWidth, [&] { return v.get() * 10.0f; });
    // Both functions ran at binding time, the second one last: 1 * 10 = 10.
    EXPECT_EQ(el(plain).border_width, 10.0f);
    v.set(2.0f);
    const float w = el(plain).border_width;
    // The order in which dependents rerun after a set is left open, so either function may have
    // written last: 2 or 2 * 10 = 20.
    EXPECT_TRUE(w == 2.0f || w == 20.0f);
    EXPECT_EQ(effects(plain), 2u);
}

TEST_F(AnimBindings, EmptyFunctionThrowsAndKeepsNothing) {
    // The first run happens inside the bind call, so calling the empty std::function throws out of
    // it. The effect that was being set up must not stay on the element.
    EXPECT_THROW(ui2::bind_text(ctx, label, rctx, {}), std::bad_function_call);
    EXPECT_THROW(ui2::bind_float(ctx, label, rctx, AnimChannel::Opacity, {}), std::bad_function_call);
    EXPECT_EQ(effects(label), 0u);
}

TEST_F(AnimBindings, IdsThatNameNoElementBindNothing) {
    ui2::Value<int> n(rctx, 0);
    int runs = 0;
    const ui2::ElementId gone = ctx.create("gone", 0);
    ctx.destroy(gone);
    // One id belonged to an element that has been destroyed, the other is just a number; both must
    // be refused in the same way.
    for (ui2::ElementId id : {gone, ui2::ElementId{999}}) {
        log.clear();
        ui2::bind_active(ctx, id, rctx, [&] {
            ++runs;
            return n.get() > 0;
        });
        EXPECT_EQ(log.count_containing("does not exist"), 1u);
        EXPECT_EQ(effects(id), 0u);
    }
    n.set(1);
    EXPECT_EQ(runs, 0);
    // Since the function never ran, it never read n, and so nothing subscribed to it.
    EXPECT_EQ(n.dependent_count(), 0u);
}

}  // namespace
