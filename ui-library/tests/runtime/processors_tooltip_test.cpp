// The tooltip controller against a tooltip registry double.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "system_fixture.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/runtime/processors.hpp"

namespace {

using ui2::ElementId;
using ui2::InputState;

// Runs the real update_tooltips on a private UIContext while the three tooltip hooks are replaced.
// The hooks share events, open_owner, popup_id and popup_label with the test bodies, so a test
// drives frames through hover or step and then reads the order of openings and closings from
// events.
class TooltipController : public ::testing::Test {
protected:
    // The hooks capture this, so they may be called only while the fixture is alive.
    void SetUp() override {
        auto& hooks = ui2::runtime::widget_hooks();
        hooks.open_tooltip = [this](ui2::UIContext& c, ElementId anchor) -> ElementId {
            open_owner = anchor;
            ui2::Element popup;
            popup.name = "tip";
            // Parent 0 leaves the popup outside the anchor's subtree, so a pointer over the popup
            // is not over the anchor's own children.
            popup_id = c.create(std::move(popup), 0);
            ui2::Element inner;
            inner.name = "tip_label";
            popup_label = c.create(std::move(inner), popup_id);
            events.push_back("open " + std::to_string(anchor));
            return popup_id;
        };
        hooks.close_tooltip = [this](ui2::UIContext& c, ElementId anchor) {
            events.push_back("close " + std::to_string(anchor));
            // A close with no popup is still recorded in events, but there is no element to
            // destroy.
            if (popup_id != 0) c.destroy(popup_id);
            popup_id = popup_label = open_owner = 0;
        };
        // The anchor argument is ignored: at most one tooltip is tracked, and zero in both ids
        // means that none is open.
        hooks.find_open_tooltip = [this](ui2::UIContext&, ElementId) {
            return ui2::OpenTooltip{open_owner, popup_id};
        };
    }

    // A negative delay means that the element sets none of its own, so the theme's value or the
    // built-in one decides. Zero is a real delay and opens on the first hovered frame.
    ElementId with_tooltip(const char* name, float delay = -1.0f, std::string text = "tip") {
        ui2::Element e;
        e.name = name;
        const ElementId id = ctx.create(std::move(e), 0);
        ui2::TooltipTrait tip;
        tip.text = std::move(text);
        tip.delay = delay;
        ctx.set_trait<ui2::TooltipTrait>(id, std::move(tip));
        return id;
    }
    // One controller frame with the pointer over `over` (hover and hit).
    void hover(ElementId over, float dt = 0.1f) {
        InputState s;
        s.hover_target = over;
        s.hit_element = over;
        s.frame_time = dt;
        ui2::update_tooltips(ctx, s);
    }
    void step(InputState s) { ui2::update_tooltips(ctx, s); }
    // The state is null until the controller has first needed it, so it is tested before shown is
    // read.
    bool shown() const { return ui2::find_tooltip_state(ctx) && ui2::find_tooltip_state(ctx)->shown; }

    system_test::HookReset hook_reset;
    ui2::UIContext ctx;
    std::vector<std::string> events;
    ElementId open_owner = 0;
    ElementId popup_id = 0;
    ElementId popup_label = 0;
};

TEST_F(TooltipController, NothingIsPendingBeforeTheFirstUpdateAndAskingCreatesNothing) {
    EXPECT_FALSE(ui2::tooltip_pending(ctx));
    EXPECT_EQ(ui2::find_tooltip_state(ctx), nullptr);
}

TEST_F(TooltipController, OpensWhenTheHoverReachesTheDelay) {
    struct Case {
        float delay;
        int frames_to_open;  // of 0.1 s each
    };
    // Each frame adds 100 ms. A delay of 250 is passed at 100, 200, 300, on frame three; zero is
    // met on frame one; with no delay given, the built-in one takes four frames.
    for (const Case c : {Case{-1.0f, 4}, Case{0.0f, 1}, Case{250.0f, 3}}) {
        events.clear();
        // The events are cleared before the reset, so a close recorded by the reset would break
        // the single "open" expected below.
        ui2::reset_tooltips(ctx);
        const ElementId a = with_tooltip(c.delay < 0 ? "neg" : c.delay == 0 ? "zero" : "mid", c.delay);
        int frames = 0;
        // The cap of ten frames turns a tooltip that never opens into a failed count instead of an
        // endless loop.
        while (!shown() && frames < 10) {
            hover(a);
            ++frames;
            if (!shown()) {
                EXPECT_TRUE(ui2::tooltip_pending(ctx));
            }
        }
        EXPECT_EQ(frames, c.frames_to_open) << "delay " << c.delay;
        EXPECT_FALSE(ui2::tooltip_pending(ctx));
        EXPECT_EQ(events, (std::vector<std::string>{"open " + std::to_string(a)}));
    }
}

TEST_F(TooltipController, ThemeDelayAppliesWhenTheElementHasNone) {
    // One 0.1 s frame adds up to the full 100 ms, so reaching the delay is enough; without the
    // theme hook this element would need four frames.
    ui2::runtime::widget_hooks().tooltip_delay_ms = [](ui2::UIContext&) { return 100.0f; };
    const ElementId a = with_tooltip("a");
    hover(a);
    EXPECT_TRUE(shown());
}

TEST_F(TooltipController, ElementsWithoutTextOrContentNeverStartOne) {
    // With a delay of zero, accepted empty text would open at once, so a wrong start can't hide
    // behind the countdown.
    const ElementId empty = with_tooltip("empty", 0.0f, "");
    ui2::Element plain;
    plain.name = "plain";
    const ElementId none = ctx.create(std::move(plain), 0);
    for (ElementId id : {empty, none}) {
        hover(id);
        EXPECT_FALSE(ui2::tooltip_pending(ctx));
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(TooltipController, PressClosesAndSuppressesUntilThePointerLeaves) {
    const ElementId a = with_tooltip("a", 0.0f);
    hover(a);
    ASSERT_TRUE(shown());
    InputState press;
    press.hover_target = press.hit_element = a;
    press.pointer_pressed = true;
    step(press);
    EXPECT_FALSE(shown());
    // The delay is zero, so without suppression the first of these frames would already reopen the
    // tooltip.
    for (int i = 0; i < 5; ++i) hover(a);
    EXPECT_FALSE(shown()) << "reopened while suppressed";
    // One frame with no hover target lifts the suppression, and the next hover counts as a new
    // one.
    hover(0);
    hover(a);
    EXPECT_TRUE(shown());
    const std::string id = std::to_string(a);
    EXPECT_EQ(events, (std::vector<std::string>{"open " + id, "close " + id, "open " + id}));
}

TEST_F(TooltipController, PointerOnTheOpenPopupKeepsItOpen) {
    const ElementId a = with_tooltip("a", 0.0f);
    hover(a);
    ASSERT_TRUE(shown());
    hover(popup_label);  // the label inside the popup has no tooltip of its own
    EXPECT_TRUE(shown());
    hover(popup_id);
    EXPECT_TRUE(shown());
    // A single event also rules out a close and reopen between the frames, which shown() alone
    // would not reveal.
    EXPECT_EQ(events.size(), 1u);
    hover(0);
    EXPECT_FALSE(shown());
}

TEST_F(TooltipController, MovingToAnotherElementRestartsTheCountdown) {
    const ElementId a = with_tooltip("a", 0.0f);
    const ElementId b = with_tooltip("b", 200.0f);
    hover(a);
    // The same frame closes the tooltip of a and counts its own 100 ms for b. The second frame
    // brings b to 200 ms, its full delay.
    hover(b);
    EXPECT_FALSE(shown());
    EXPECT_TRUE(ui2::tooltip_pending(ctx));
    hover(b);
    EXPECT_TRUE(shown());
    EXPECT_EQ(events, (std::vector<std::string>{"open " + std::to_string(a), "close " + std::to_string(a),
                                                "open " + std::to_string(b)}));
}

TEST_F(TooltipController, WheelClosesAnOpenTooltipButKeepsAPendingOne) {
    const ElementId a = with_tooltip("a", 300.0f);
    auto wheel = [&](float dt) {
        InputState s;
        s.hover_target = s.hit_element = a;
        s.wheel_moved = true;
        s.frame_time = dt;
        step(s);
    };
    // The countdown goes 100, 200, 300 ms over one plain and two wheel frames, so it opens on a
    // wheel frame. Only the next wheel frame finds it open and closes it.
    hover(a);
    wheel(0.1f);  // 200 ms so far
    EXPECT_NEAR(ui2::find_tooltip_state(ctx)->hover_ms, 200.0f, 1e-3f);
    wheel(0.1f);
    ASSERT_TRUE(shown());
    wheel(0.1f);
    EXPECT_FALSE(shown());
    EXPECT_EQ(ui2::find_tooltip_state(ctx)->target, 0u);
}

TEST_F(TooltipController, ModalClosesTheTooltipAndStopsTheCountdown) {
    const ElementId a = with_tooltip("a", 0.0f);
    hover(a);
    ASSERT_TRUE(shown());
    ui2::Element overlay;
    overlay.name = "modal";
    const ElementId modal = ctx.create(std::move(overlay), 0);
    ui2::detail::register_modal(ctx, modal, true, false);
    hover(a);
    EXPECT_FALSE(shown());
    // The first frame under the modal closes the tooltip. This second one shows that the still
    // hovered element, with its delay of zero, does not start again.
    hover(a);
    EXPECT_FALSE(ui2::tooltip_pending(ctx));
    EXPECT_EQ(events.back(), "close " + std::to_string(a));
}

TEST_F(TooltipController, LostTooltipDataReturnsToIdle) {
    const ElementId a = with_tooltip("a", 500.0f);
    hover(a);
    // The trait goes away at 100 of 500 ms, so the next frame finds a target that no longer has
    // anything to show.
    ctx.remove_trait<ui2::TooltipTrait>(a);
    hover(a);
    EXPECT_FALSE(ui2::tooltip_pending(ctx));
    EXPECT_EQ(ui2::find_tooltip_state(ctx)->target, 0u);
}

}  // namespace
