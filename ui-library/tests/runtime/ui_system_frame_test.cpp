// One window's frames: input frame brackets, consumption, modal gating of
// shortcuts, the developer keys, drawing, statistics and the idle policy.

#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "system_fixture.hpp"
#include "ui2/anim/animation.hpp"
#include "ui2/components/context_menu.hpp"
#include "ui2/components/context_menu_trigger.hpp"
#include "ui2/components/dropdown.hpp"
#include "ui2/components/dropdown_input.hpp"
#include "ui2/containers/modal.hpp"
#include "ui2/input/selection_view.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/popup/popup_dismissal.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/runtime/executor.hpp"
#include "ui2/runtime/reactive.hpp"
#include "ui2/runtime/shortcuts.hpp"

namespace {

using system_test::kViewport;
using system_test::SystemTest;
using ui2::InputState;
using ui2::input::IUIInputSource;
namespace Key = ui2::input::Key;

// Each test drives a UISystem through the fixture's frame(), which feeds synthetic events, begins
// the frame and calls update, then checks the returned result, the input state or the calls the
// backend recorded. Drawing is a separate step, so tests about output call ui.render after
// frame(). The FrameDriver tests plug in small probe processors and stub hooks to watch order and
// consumption, while the BuiltinWidgets tests install the library's own hooks and play whole
// gestures. Both share the process-wide widget hooks, which the fixture empties when a test ends.
constexpr uint16_t kKeyS = 22;

class FrameDriver : public SystemTest {};

// Guards the order the fixture uses: the events are fed before begin_frame, so begin_frame must
// keep them. Only when no input frame was opened beforehand does it start one and let the old
// presses fade.
TEST_F(FrameDriver, EventsOfAFrameSurviveBeginFrameAndFadeWithTheNextOne) {
    std::vector<bool> seen;
    // The number is the processor's place in the order, and true makes it run even in a frame that
    // something else has consumed, so it records one entry for each frame.
    ui.add_input_processor(900, true, [&](auto&, const InputState&, const IUIInputSource& src) {
        seen.push_back(src.key_pressed(Key::Space));
        return false;
    });
    frame([](ui2::input::Input& in) { in.set_key(Key::Space, true); });
    frame();  // no events: begin_frame starts the input frame itself
    frame([](ui2::input::Input& in) { in.set_key(Key::Space, false); });
    // Space goes down in the first frame and counts as pressed there. In the second it is still
    // held, which is no new press, and in the third it is only released.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, false}));
}

// The label has a fit size, so it has no area to hit until its text is measured. One single frame
// must therefore do layout first and hit testing second.
TEST_F(FrameDriver, LayoutRunsBeforeInputSoNewElementsAreHitInTheirFirstFrame) {
    ui2::ElementBuilder builder;
    builder.name("label").position({20, 20}).size(ui2::Size::fit(), ui2::Size::fit()).interactable(true).text("Measured");
    const ui2::ElementId label = ui.context().create(std::move(builder), 0);
    ui2::LabelTrait& l = ui.context().trait<ui2::LabelTrait>(label);
    // The font is set through the trait reference after the element was created but before its
    // first frame, so layout has something to measure with.
    l.style.family.regular = ui.load_font(ui2_test::inter_regular());
    ASSERT_TRUE(l.style.family.regular.valid());
    // The point (25, 25) lies only 5 units inside the label's corner at (20, 20), so the hit
    // depends on the measured size alone.
    frame([](ui2::input::Input& in) { in.mouse_move(25, 25); });
    const ui2::Element* e = ui.context().find_element(label);
    EXPECT_GT(e->computed_size.x, 20.0f) << "text not measured";
    EXPECT_GT(e->computed_size.y, 5.0f);
    EXPECT_EQ(ui.ui_input().input_state().hover_target, label);
}

// Processors run from the lowest number to the highest. The one at 800 returns true, so the one at
// 850 is skipped, while the one at 860 was registered to run regardless.
TEST_F(FrameDriver, ConsumingProcessorHoldsBackLaterOnesAndMarksTheFrameHandled) {
    std::vector<std::string> ran;
    ui.add_input_processor(800, false, [&](auto&, const auto&, const auto&) {
        ran.push_back("consumer");
        return true;
    });
    ui.add_input_processor(850, false, [&](auto&, const auto&, const auto&) {
        ran.push_back("plain");
        return false;
    });
    ui.add_input_processor(860, true, [&](auto&, const auto&, const auto&) {
        ran.push_back("always");
        return false;
    });
    // Post-layout processors form a list of their own: this one has the number 100, yet it runs
    // after the input processors at 800 and above, and consumption does not stop it.
    ui.add_post_layout_processor(100, [&](auto&, const auto&) { ran.push_back("post"); });
    const auto result = frame();
    EXPECT_EQ(ran, (std::vector<std::string>{"consumer", "always", "post"}));
    EXPECT_TRUE(result.handled);
    // The result of update is also kept in the system, so code that did not make the call can
    // still ask for it.
    EXPECT_TRUE(ui.last_frame_result().handled);
}

// A registered modal silences shortcuts without removing them. Once its element is destroyed they
// work again, with no separate call to unregister the modal.
TEST_F(FrameDriver, ShortcutsFireOnlyWithoutAModal) {
    int fired = 0;
    ui2::register_shortcut(ui.context(), ui2::KeyMod::Control, kKeyS, [&] { ++fired; });
    // press_key puts Ctrl down before the key and lifts it afterwards, so the modifier is held at
    // the moment the key goes down, which the match needs.
    press_key(kKeyS, true);
    EXPECT_EQ(fired, 1);
    press_key(kKeyS, false);  // other modifiers: no match
    EXPECT_EQ(fired, 1);

    const ui2::ElementId modal = box("modal", {0, 0}, {100, 100}, 0, 10000);
    ui2::detail::register_modal(ui.context(), modal, true, false);
    press_key(kKeyS, true);
    EXPECT_EQ(fired, 1) << "a shortcut fired under a modal";
    // Destroying the element is enough to end the modal state; the count goes from 1 to 2 with the
    // next press.
    ui.context().destroy(modal);
    press_key(kKeyS, true);
    EXPECT_EQ(fired, 2);
}

// Consuming a key is finer than consuming a frame: the processor returns false, so the frame goes
// on as usual, and just the marked key is kept from the shortcuts.
TEST_F(FrameDriver, KeysThatAWidgetConsumedDoNotFireShortcuts) {
    int fired = 0;
    ui2::register_shortcut(ui.context(), ui2::KeyMod::Control, kKeyS, [&] { ++fired; });
    bool take = true;
    ui.add_input_processor(120, true, [&](auto&, const auto&, const auto&) {
        // The mark has to be made while the processors run, because shortcuts look at the list
        // later in the same frame.
        if (take) ui.ui_input().consumed_keys().add(kKeyS);
        return false;
    });
    press_key(kKeyS, true);
    EXPECT_EQ(fired, 0);
    take = false;
    press_key(kKeyS, true);  // the list starts empty each frame
    EXPECT_EQ(fired, 1);
}

// Follows one click over four frames. The plain processor runs in the hover frame and in the last,
// empty one, and is skipped for the press and the release; the always-run one is not held back by
// the claim.
TEST_F(FrameDriver, PointerHeldByAPressedElementSkipsPointerProcessors) {
    const ui2::ElementId button = box("button", {10, 10}, {50, 20});
    ui2::PointerTrait pointer;
    // The handler does nothing, but it makes the box clickable, so that a press on it claims the
    // pointer.
    pointer.on_click = [] {};
    ui.context().set_trait<ui2::PointerTrait>(button, std::move(pointer));
    int plain = 0;
    int always = 0;
    // The comma expression counts the call and then returns false, so the probe itself never
    // consumes the frame it is counting.
    ui.add_input_processor(110, false, [&](auto&, const auto&, const auto&) { return ++plain, false; });
    ui.add_input_processor(110, true, [&](auto&, const auto&, const auto&) { return ++always, false; });
    move_mouse({20, 15});
    frame([](ui2::input::Input& in) { in.mouse_button(0, true); });
    EXPECT_TRUE(ui.ui_input().input_state().pointer_claimed);
    EXPECT_EQ(plain, 1);  // only the hover frame
    EXPECT_EQ(always, 2);
    // The button is already up in this frame, yet plain processors are still skipped. Otherwise
    // the release that completes a click could also act on whatever they handle.
    const auto result = frame([](ui2::input::Input& in) { in.mouse_button(0, false); });
    EXPECT_NE(result.clicked, 0u);
    EXPECT_EQ(plain, 1) << "the release that clicks is the UI's too";
    frame();
    EXPECT_EQ(plain, 2);
}

// F3 has three conditions, tried one after another: an overlay that exists, which takes a font, a
// frame nobody consumed, and devtools_enabled.
TEST_F(FrameDriver, DeveloperKeysNeedAFontAndAnUnconsumedFrame) {
    ui.devtools_enabled = true;
    press_key(Key::F3);
    EXPECT_EQ(ui.debug_overlay(), nullptr);
    EXPECT_EQ(ui.stats_backend(), nullptr);

    // Setting the font is what creates both the overlay and the counting layer. The overlay starts
    // hidden, so no redraw is wanted until F3 shows it.
    ui.set_devtools_font(ui.load_font(ui2_test::inter_regular()));
    ASSERT_NE(ui.debug_overlay(), nullptr);
    ASSERT_NE(ui.stats_backend(), nullptr);
    EXPECT_FALSE(ui.wants_redraw());
    press_key(Key::F3);
    EXPECT_TRUE(ui.debug_overlay()->visible());
    EXPECT_TRUE(ui.wants_redraw());

    // add_input_processor returns an id, which is the handle for taking the processor out again.
    const uint64_t consumer = ui.add_input_processor(900, false, [](auto&, const auto&, const auto&) { return true; });
    press_key(Key::F3);
    EXPECT_TRUE(ui.debug_overlay()->visible()) << "F3 toggled in a consumed frame";
    // With the consumer still in place the last press would be ignored for that reason, and the
    // check of devtools_enabled would prove nothing.
    ui.remove_input_processor(consumer);

    ui.devtools_enabled = false;
    press_key(Key::F3);
    // Turning the flag off stops the key but does not hide an overlay that is already showing.
    EXPECT_TRUE(ui.debug_overlay()->visible());
}

TEST_F(FrameDriver, InspectorComesFromItsFactoryAndF4TogglesIt) {
    struct Inspector : ui2::devtools::IInspectorOverlay {
        void init(ui2::FontHandle, ui2::UIContext& c, ui2::IUIRenderBackend&, const ui2::TextServices&) override {
            inspected = &c;
        }
        void toggle() override { shown = !shown; }
        void update(glm::vec2, glm::vec2 p) override { pointer = p; }
        void render(glm::vec2) override { ++renders; }
        bool visible() const override { return shown; }
        // It counts as built once init has handed it a context, so init must run before the system
        // can treat it as ready.
        bool built() const override { return inspected != nullptr; }
        ui2::UIContext* inspected = nullptr;
        bool shown = false;
        // Starts outside the window, so an update that never arrives cannot pass for a position.
        glm::vec2 pointer{-1.0f};
        int renders = 0;
    };
    // A plain pointer for the checks below. Ownership goes to the system with the returned
    // unique_ptr, so it must not be deleted here or used after the system is gone.
    Inspector* made = nullptr;
    ui.set_inspector_factory([&] {
        auto p = std::make_unique<Inspector>();
        made = p.get();
        return p;
    });
    // The first transform maps window points to UI points. Here it halves them, so the mouse at
    // (100, 60) must reach the inspector as (50, 30).
    ui.set_point_transforms([](const glm::vec2& p) { return p * 0.5f; }, {});
    ui.devtools_enabled = true;
    // The factory and the enabled flag are set before the font, and after this call the inspector
    // must exist and have been given the system's own context.
    ui.set_devtools_font(ui.load_font(ui2_test::inter_regular()));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->inspected, &ui.context());
    frame([](ui2::input::Input& in) {
        in.mouse_move(100, 60);
        in.set_key(Key::F4, true);
    });
    EXPECT_TRUE(made->shown);
    EXPECT_EQ(made->pointer, glm::vec2(50, 30));
    ui.render(kViewport);
    EXPECT_EQ(made->renders, 1);
}

// No devtools font is set, so there is no counting layer: the draw calls go straight to the
// backend and the submit counter has to stay at zero.
TEST_F(FrameDriver, RenderBracketsTheFrameOnTheRealBackendOnly) {
    panel();
    int hook_calls = 0;
    ui.after_render = [&](ui2::UIRenderer&, glm::vec2 size) {
        ++hook_calls;
        EXPECT_EQ(size, kViewport);
    };
    frame();
    ui.render(kViewport);
    // The first and last recorded operations must be the frame's own brackets. A draw call outside
    // them would show up at one of the two ends.
    EXPECT_EQ(backend.ops().front(), "begin_frame");
    EXPECT_EQ(backend.ops().back(), "end_frame");
    EXPECT_EQ(backend.count("begin_frame"), 1u);
    EXPECT_EQ(hook_calls, 1);
    EXPECT_EQ(ui.debug_stats().submit_calls, 0u) << "counted without devtools";
}

// What lies under the tree is drawn once the frame has begun and before any
// element; what lies over it, after the last.
TEST_F(FrameDriver, TheHooksDrawUnderAndOverTheTree) {
    panel();
    std::size_t ops_before = 0, ops_after = 0;
    // Each hook stores how many operations were recorded when it ran, which turns the order of
    // drawing into numbers that can be compared.
    ui.before_render = [&](ui2::UIRenderer&, glm::vec2) { ops_before = backend.ops().size(); };
    ui.after_render = [&](ui2::UIRenderer&, glm::vec2) { ops_after = backend.ops().size(); };
    frame();
    EXPECT_TRUE(ui.wants_redraw());
    ui.render(kViewport);
    // The count is 1 because begin_frame is already recorded when the hook runs, and nothing else
    // is.
    EXPECT_EQ(ops_before, 1u) << "only the frame's start comes before";
    // Only the upper hook is taken away. before_render is still set, so the next check asks
    // whether that hook alone keeps the window redrawing.
    ui.after_render = {};
    EXPECT_FALSE(ui.wants_redraw()) << "what lies under the tree asks for its own frames";
    ui.after_render = [&](ui2::UIRenderer&, glm::vec2) { ops_after = backend.ops().size(); };
    EXPECT_GT(ops_after, ops_before) << "the tree is drawn between the hooks";
    EXPECT_EQ(ops_after + 1, backend.ops().size()) << "only the frame's end comes after";
}

// Statistics have two sources. A backend that reports no numbers leaves it to the counting layer,
// and one that does report them has the last word.
TEST_F(FrameDriver, FrameStatisticsComeFromTheCountingLayerOrTheBackend) {
    panel();
    ui.set_devtools_font(ui.load_font(ui2_test::inter_regular()));
    // update zeroes the counters and render fills them, so debug_stats describes the frame only
    // when both have run in this order.
    frame();
    ui.render(kViewport);
    const auto stats = ui.debug_stats();
    const auto* counting = ui.stats_backend();
    EXPECT_EQ(stats.submit_calls, counting->submit_calls);
    EXPECT_GT(stats.submit_calls, 0u);
    EXPECT_EQ(stats.gpu_draw_calls, counting->batches);
    EXPECT_EQ(stats.draw_calls, stats.gpu_draw_calls);
    EXPECT_EQ(stats.sprites, counting->sprites);
    EXPECT_EQ(stats.elements, 1u);
    // A second begin_frame would be recorded here if both the renderer and the counting layer
    // passed the bracket on.
    EXPECT_EQ(backend.count("begin_frame"), 1u) << "frame bracket went through the counting layer";
    EXPECT_GT(backend.count("fill_quad") + backend.count("fill_rounded_rect"), 0u) << "nothing reached the window";

    // The fixture's reset_frame_stats counts its calls but leaves own_stats alone, so these
    // numbers survive the coming frame() and can still be read after render.
    backend.own_stats.gpu_draw_calls = 7;
    backend.own_stats.sprites = 40;
    frame();
    // Checked between update and render, the only moment when the new frame's counters are still
    // empty.
    EXPECT_EQ(counting->submit_calls, 0u) << "counters not zeroed at frame start";
    EXPECT_GT(backend.stat_resets, 0);
    ui.render(kViewport);
    EXPECT_EQ(ui.debug_stats().gpu_draw_calls, 7u);
    EXPECT_EQ(ui.debug_stats().draw_calls, 7u);
    EXPECT_EQ(ui.debug_stats().sprites, 40u);
}

// Having an executor must cost nothing while it is idle. Only queued or running work may ask for
// frames, and the request has to end once the result is delivered.
TEST_F(FrameDriver, IdleWindowHasNoPendingWorkEvenWithAnExecutor) {
    auto& executor = ui.background_executor();
    for (int i = 0; i < 50; ++i) {
        frame();
        ASSERT_FALSE(ui.has_pending_work()) << "idle frame " << i << " asks for another";
        ASSERT_FALSE(ui.wants_redraw());
    }
    int delivered = 0;
    // A callback posted to the dispatch queue waits for the next frame, which runs it on the
    // thread that calls update.
    executor.dispatch_queue()->post([&] { ++delivered; });
    EXPECT_TRUE(ui.has_pending_work());
    frame();
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(ui.has_pending_work());

    // A worker's result comes back through the queue; the loop runs frames
    // only while something is on its way, then goes idle.
    std::promise<void> release;
    // The worker waits on this gate, so the task is certain to be unfinished when the test asks
    // about pending work. Without it the result would depend on thread timing.
    std::shared_future<void> gate = release.get_future().share();
    auto queue = executor.dispatch_queue();
    executor.executor().post([gate, queue, &delivered] {
        gate.wait();
        // The worker posts before its own task ends, so the pending work passes from the task to
        // the queue without a gap in which the loop could stop early. The counter needs no lock,
        // since it is changed only when a frame runs the callback.
        queue->post([&delivered] { ++delivered; });
    });
    EXPECT_TRUE(ui.has_pending_work()) << "a running task lets the window sleep";
    release.set_value();
    int frames = 0;
    // The number of frames is open because the worker needs real time. The yield gives it a chance
    // to run, and the cap turns a lost result into a failure instead of a hang.
    while (ui.has_pending_work() && frames < 100000) {
        frame();
        std::this_thread::yield();
        ++frames;
    }
    EXPECT_EQ(delivered, 2);
    EXPECT_FALSE(ui.has_pending_work());
}

// Starting an animation must count as pending work at once, before any further frame, because a
// window that waits for events would otherwise never take the first step.
TEST_F(FrameDriver, ARunningTweenAsksForFramesUntilItEnds) {
    const ui2::ElementId grown = box("grown", {0, 0}, {20, 20});
    frame();
    ASSERT_FALSE(ui.has_pending_work());
    ui2::animate_width_to(ui.context(), grown, 120.0f, 0.25f, ui2::Easing::Kind::Linear);
    EXPECT_TRUE(ui.has_pending_work()) << "a window waiting for events would stop the tween";
    int frames = 0;
    // The cap catches a tween that never finishes; the check after the loop then fails instead of
    // the test running forever.
    while (ui.has_pending_work() && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_LT(frames, 100);
    EXPECT_FALSE(ui2::has_running_animations(ui.context(), grown));
    EXPECT_FALSE(ui.has_pending_work()) << "a finished tween lets the window sleep";
}

// An executor may finish work at any time, so the idle wait stays bounded
// while one exists, even though nothing asks for a frame.
TEST_F(FrameDriver, AnExecutorIsBackgroundActivityWithoutPendingWork) {
    frame();
    EXPECT_FALSE(ui.has_background_activity());
    // The return value is not needed: asking for the executor is what creates it, and until then
    // there is no background activity to report.
    ui.background_executor();
    frame();
    EXPECT_TRUE(ui.has_background_activity());
    EXPECT_FALSE(ui.has_pending_work());
}

// Looks for the caret among the recorded draw calls, with the position taken from the edit state,
// so layout, editing and rendering have to agree.
TEST_F(FrameDriver, TheFocusedInputsCaretIsDrawn) {
    const ui2::ElementId field = box("field", {20, 20}, {200, 30});
    ui2::TextInputTrait input;
    input.buffer.replace_all("abc");
    ui.context().set_trait<ui2::TextInputTrait>(field, std::move(input));
    ui2::LabelTrait label;
    label.style.family.regular = ui.load_font(ui2_test::inter_regular());
    label.style.size = 14;
    ASSERT_TRUE(label.style.family.regular.valid());
    ui.context().set_trait<ui2::LabelTrait>(field, std::move(label));
    // Focus is given before the frame, so that the update can work out the caret's position and
    // height for the render that follows.
    ui.ui_input().focus(ui.context(), field);
    frame();
    // Drops what was recorded so far, so a matching quad can only come from the render below.
    backend.calls.clear();
    ui.render(kViewport);

    const ui2::TextSelectionView* view = ui.ui_input().text_edit_state();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->applies_to(field));
    // The caret can also be in its hidden phase, when nothing would be drawn, so the visible phase
    // is a condition for the search.
    ASSERT_TRUE(view->caret_on);
    ASSERT_GT(view->caret_height, 0.0f);
    const float width = ui.context().trait<ui2::TextInputTrait>(field).caret_width;
    bool drawn = false;
    for (const auto& call : backend.calls) {
        // A quad is recorded by its centre in x, while caret_x is the left edge. With caret_x 50
        // and a width of 2, the first argument must be 51. The comparison is exact, so it depends
        // on the renderer doing the same sum.
        drawn = drawn || (call.op == "fill_quad" && call.args[0] == view->caret_x + width / 2 &&
                          call.args[2] == width && call.args[3] == view->caret_height);
    }
    EXPECT_TRUE(drawn) << "no caret quad at x " << view->caret_x;
}

// One frame of 0.1 seconds does not use up the delay of 150, given in milliseconds, but two do:
// after 100 the tooltip is still pending, and at 200 it opens.
TEST_F(FrameDriver, PendingTooltipKeepsFramesComingUntilItOpens) {
    const ui2::ElementId owner = box("owner", {0, 0}, {50, 20});
    ui2::TooltipTrait tip;
    tip.text = "hint";
    tip.delay = 150.0f;
    ui.context().set_trait<ui2::TooltipTrait>(owner, std::move(tip));
    // This stub returns a nonzero id that belongs to no element. That is enough to count as
    // opened, so no real tooltip has to be built.
    ui2::runtime::widget_hooks().open_tooltip = [](ui2::UIContext&, ui2::ElementId) {
        return ui2::ElementId{99};
    };
    move_mouse({10, 10});
    EXPECT_TRUE(ui.has_pending_work());
    frame();
    EXPECT_FALSE(ui.has_pending_work());
}

TEST_F(FrameDriver, PointerOutsideAModalReachesNothingAndIsConsumed) {
    const ui2::ElementId behind = box("behind", {200, 0}, {100, 100});
    const ui2::ElementId modal = box("modal", {0, 0}, {100, 100}, 0, 10000);
    ui2::detail::register_modal(ui.context(), modal, true, false);
    // The point lies inside "behind" but outside the modal, which covers 0 to 100 in both
    // directions. Neither the hover target nor the hit element may name the box, and the frame
    // counts as consumed.
    move_mouse({250, 50});
    const InputState& s = ui.ui_input().input_state();
    EXPECT_EQ(s.hover_target, 0u);
    EXPECT_EQ(s.hit_element, 0u);
    EXPECT_TRUE(ui.last_frame_result().consumed);
    // Inside the modal the pointer works as usual, so the gate depends on the position and not
    // merely on a modal being open.
    move_mouse({50, 50});
    EXPECT_EQ(ui.ui_input().input_state().hover_target, modal);
    EXPECT_FALSE(ui.last_frame_result().consumed);
    (void)behind;
}

// The same context may be registered twice, and the system's own may be added as well; each must
// still be flushed just once. The expected order is that of registration, "other" first.
TEST_F(FrameDriver, RegisteredReactiveContextsFlushOncePerUpdate) {
    ui2::ReactiveContext other;
    ui.add_reactive_context(&other);
    ui.add_reactive_context(&other);
    ui.add_reactive_context(&ui.reactive_context());
    std::vector<std::string> runs;
    ui2::Value<int> a(ui.reactive_context(), 0);
    ui2::Value<int> b(other, 0);
    ui2::Effect ea(ui.reactive_context(), [&] { runs.push_back("own " + std::to_string(a.get())); });
    ui2::Effect eb(other, [&] { runs.push_back("other " + std::to_string(b.get())); });
    // The first run reads the values, and that read is what ties each effect to its value. The
    // entries it leaves are cleared before the real check.
    ea.run();
    eb.run();
    runs.clear();
    // Without batching, set would run the effects on the spot and nothing would be left for the
    // frame to flush.
    for (ui2::ReactiveContext* rc : {&ui.reactive_context(), &other}) rc->set_batching(true);
    a.set(1);
    b.set(2);
    EXPECT_TRUE(runs.empty());
    frame();
    EXPECT_EQ(runs, (std::vector<std::string>{"other 2", "own 1"})) << "not flushed once each, in list order";
    // After this, setting b leaves its effect waiting and the list stays at two entries. The
    // removal also matters because "other" is a local that dies before the system, which was given
    // its address.
    ui.remove_reactive_context(&other);
    b.set(3);
    frame();
    EXPECT_EQ(runs.size(), 2u);
    for (ui2::ReactiveContext* rc : {&ui.reactive_context(), &other}) rc->set_batching(false);
}

// The reset is seen in the frame it happens in and not again in the next one, so a drag is
// cancelled once.
TEST_F(FrameDriver, InputResetCancelsDragAndDrop) {
    int resets = 0;
    ui2::runtime::widget_hooks().reset_drag_and_drop = [&](ui2::UIContext&) { ++resets; };
    frame();
    frame([](ui2::input::Input& in) { in.reset(); });
    frame();
    EXPECT_EQ(resets, 1);
}

// Closing happens inside focus() itself, so no frame is run here. The test depends on "item" being
// a child of the popup, which makes moving there count as staying with the dropdown.
TEST_F(FrameDriver, FocusLeavingADropdownClosesItsPopupUnlessItMovesIntoIt) {
    const ui2::ElementId dropdown = box("dropdown", {0, 0}, {50, 20});
    const ui2::ElementId popup = box("popup", {0, 20}, {50, 80});
    const ui2::ElementId item = box("item", {0, 0}, {50, 20}, popup);
    const ui2::ElementId other = box("other", {200, 0}, {50, 20});
    std::vector<ui2::ElementId> closed;
    auto& hooks = ui2::runtime::widget_hooks();
    // Zero means that the element has no popup, so losing focus from any box but the dropdown
    // closes nothing.
    hooks.dropdown_popup_of = [&](ui2::UIContext&, ui2::ElementId id) { return id == dropdown ? popup : 0u; };
    hooks.close_dropdown = [&](ui2::UIContext&, ui2::ElementId id) { closed.push_back(id); };
    auto& input = ui.ui_input();
    input.focus(ui.context(), dropdown);
    input.focus(ui.context(), item);
    EXPECT_TRUE(closed.empty());
    input.focus(ui.context(), dropdown);
    input.focus(ui.context(), other);
    // Of the four focus changes only the last one, from the dropdown to an unrelated box, closes
    // it, and it does so once.
    EXPECT_EQ(closed, (std::vector<ui2::ElementId>{dropdown}));
}

TEST_F(FrameDriver, FontsByName) {
    const ui2::FontHandle named = ui.load_named_font("ui", ui2_test::inter_regular(), 14);
    ASSERT_TRUE(named.valid());
    EXPECT_EQ(ui.font_by_name("ui"), named);
    // A name that is already loaded wins: the known handle comes back even though this path does
    // not exist.
    EXPECT_EQ(ui.load_named_font("ui", "/nonexistent.ttf", 0), named);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(ui.font_by_name("missing").valid());
    // A failed lookup is not remembered, so two lookups of the missing name log two errors.
    EXPECT_EQ(log.count(ui2::log::Level::Error, "UISystem::font_by_name: unknown font \"missing\""), 2u);
}

// ---------------------------------------------------------------- built-in widget processors

// The widgets' own hooks installed, as a window of the program runs them.
class BuiltinWidgets : public SystemTest {
protected:
    // Runs after the fixture's members are built. The first of those is the hook reset, which is
    // destroyed last, so the hooks stay in place while the system is torn down.
    BuiltinWidgets() {
        ui2::install_popup_dismissal_hook();
        ui2::install_modal_hooks();
        ui2::install_context_menu_hooks();
        ui2::install_dropdown_hooks();
        ui2::install_dropdown_input_hooks();
    }
    ui2::UIContext& ctx() { return ui.context(); }

    // Starts with nothing selected (-1) and notes each picked index in "chosen", so a test can see
    // both what was picked and how often.
    ui2::ElementId dropdown(glm::vec2 at, ui2::ElementId parent = 0) {
        ui2::ElementBuilder b;
        b.name("dropdown").position(at).width(ui2::Size::fixed(120)).height(ui2::Size::fixed(24));
        b.dropdown({"one", "two", "three"}, -1, [this](int index, const std::string&) { chosen.push_back(index); });
        return ctx().create(std::move(b), parent);
    }
    ui2::ModalIds modal(glm::vec2 size = {300, 200}) {
        ui2::ElementBuilder content;
        content.name("dialog").width(ui2::Size::fixed(size.x)).height(ui2::Size::fixed(size.y));
        return ui2::open_modal(ctx(), content.build(), {}, {});
    }
    // Press and release go into separate frames, since a click within a single frame leaves no
    // pointer record for the widgets to follow.
    void click(glm::vec2 at) {
        frame([&](ui2::input::Input& in) {
            in.mouse_move(at.x, at.y);
            in.mouse_button(0, true);
        });
        frame([](ui2::input::Input& in) { in.mouse_button(0, false); });
    }
    // What a dialog's own key step after the processors would see.
    void watch_keys_after_the_processors() {
        ui.add_post_layout_processor(200, [this](ui2::UIContext&, const InputState& s) {
            // Reads the raw input as well as the state, so it sees Escape even after a widget
            // consumed it. The flags are only ever switched on, so one sighting in any frame
            // sticks.
            late_escape = late_escape || s.escape_pressed || ui.input().key_pressed(Key::Escape);
        });
        ui2::runtime::widget_hooks().file_dialogs = [this](ui2::UIContext&, const InputState& s,
                                                           const IUIInputSource& src) {
            // This source hides consumed keys, unlike the raw input above, so a key gets onto the
            // list only if nothing earlier in the frame took it.
            for (uint16_t key : {Key::Escape, Key::Return, Key::Up, Key::Down}) {
                if (src.key_pressed(key)) late_keys.push_back(key);
            }
            late_state_escape = late_state_escape || s.escape_pressed;
        };
    }

    std::vector<int> chosen;
    bool late_escape = false;
    bool late_state_escape = false;
    std::vector<uint16_t> late_keys;
};

// The processor at 120 consumes each frame of the click, and the dropdown must toggle all the
// same. The second click must close the list and not have it dismissed and opened again by the
// same press.
TEST_F(BuiltinWidgets, AClickOnADropdownTogglesItEvenWhenAnEarlierProcessorTookThePress) {
    const ui2::ElementId dd = dropdown({20, 20});
    frame();
    ui.add_input_processor(120, false, [](auto&, const auto&, const auto&) { return true; });
    click({40, 30});
    ASSERT_TRUE(ui2::dropdown_open(ctx(), dd));
    EXPECT_EQ(ui.ui_input().focused_element(), ui2::dropdown_list_box(ctx(), dd)) << "focus moved into the list";
    click({40, 30});
    EXPECT_FALSE(ui2::dropdown_open(ctx(), dd));
}

TEST_F(BuiltinWidgets, TheHoverFlagFollowsThePointer) {
    const ui2::ElementId a = dropdown({20, 20});
    const ui2::ElementId b = dropdown({20, 60});
    frame();
    // Fetches the trait anew on each call, so every check reads the current flag.
    const auto hovered = [&](ui2::ElementId id) { return ctx().trait<ui2::DropdownTrait>(id).hovered; };
    move_mouse({30, 30});
    EXPECT_TRUE(hovered(a));
    move_mouse({30, 70});
    // The last frame's target is still known when the pointer jumps straight from one dropdown to
    // the other, so the flag of the one it left can be cleared.
    EXPECT_EQ(ui.ui_input().input_state().previous_hit_element, a);
    EXPECT_FALSE(hovered(a));
    EXPECT_TRUE(hovered(b));
    move_mouse({300, 250});
    EXPECT_FALSE(hovered(b));
}

// Nothing is selected at first, so the first Down reaches index 0 and the second index 1, which
// the last Return picks.
TEST_F(BuiltinWidgets, KeysPickAnOptionAndFocusComesBack) {
    const ui2::ElementId dd = dropdown({20, 20});
    frame();
    ui.ui_input().focus(ctx(), dd);
    press_key(Key::Return);
    ASSERT_TRUE(ui2::dropdown_open(ctx(), dd));
    press_key(Key::Down);
    press_key(Key::Down);
    press_key(Key::Return);
    EXPECT_EQ(chosen, (std::vector<int>{1}));
    EXPECT_FALSE(ui2::dropdown_open(ctx(), dd)) << "one Return picks; it does not open the list again";
    // Focus need not be back in the frame that picks; the check allows one more.
    frame();
    EXPECT_EQ(ui.ui_input().focused_element(), dd);
}

// The menu must open with its corner at the press position (50, 60), inside the canvas that owns
// it.
TEST_F(BuiltinWidgets, ARightClickOpensTheContextMenuUnderThePointer) {
    ui2::ElementBuilder b;
    b.name("canvas").width(ui2::Size::fixed(300)).height(ui2::Size::fixed(200));
    b.context_menu({ui2::ContextMenuItem("Cut"), ui2::ContextMenuItem("Copy")}, {});
    const ui2::ElementId canvas = ctx().create(std::move(b), 0);
    frame();
    frame([](ui2::input::Input& in) {
        in.mouse_move(50, 60);
        in.mouse_button(2, true);
    });
    frame([](ui2::input::Input& in) { in.mouse_button(2, false); });
    ASSERT_TRUE(ui2::is_context_menu_open(ctx(), canvas));
    EXPECT_EQ(ctx().find_element(ui2::context_menu_popup(ctx(), canvas))->computed_position, glm::vec2(50, 60));
}

// One key press is acted on once: whatever consumed it, what runs later in
// the frame sees it as not pressed.
TEST_F(BuiltinWidgets, EscapeClosesOnlyTheTopModal) {
    watch_keys_after_the_processors();
    const ui2::ModalIds dialog = modal();
    const ui2::ModalIds prompt = modal({120, 80});
    frame();
    press_key(Key::Escape);
    EXPECT_FALSE(ctx().contains(prompt.overlay));
    EXPECT_TRUE(ctx().contains(dialog.overlay));
    // Escape closed the prompt, so the filtered source and the state no longer show it to the
    // later steps. That also keeps the dialog below from closing on the same press.
    EXPECT_TRUE(late_keys.empty());
    EXPECT_FALSE(late_state_escape);
    EXPECT_TRUE(late_escape) << "the raw input still has it";
    press_key(Key::Escape);
    EXPECT_FALSE(ctx().contains(dialog.overlay));
}

// The list lies inside the dialog, so both could react to Escape. The innermost open thing takes
// it, and the dialog needs a press of its own.
TEST_F(BuiltinWidgets, EscapeClosesADropdownListAndNotTheDialogUnderIt) {
    watch_keys_after_the_processors();
    const ui2::ModalIds dialog = modal();
    const ui2::ElementId dd = dropdown({10, 10}, dialog.content);
    frame();
    ui2::open_dropdown(ctx(), dd);
    // Gives the freshly opened list a frame to be laid out before the key arrives.
    frame();
    press_key(Key::Escape);
    EXPECT_FALSE(ui2::dropdown_open(ctx(), dd));
    EXPECT_TRUE(ctx().contains(dialog.overlay));
    EXPECT_TRUE(late_keys.empty());
    EXPECT_FALSE(late_state_escape);
}

// Return first opens the list and later picks from it, and both presses must be hidden from later
// steps. A single Down from no selection gives index 0.
TEST_F(BuiltinWidgets, ListAndDropdownKeysAreNotSeenAgain) {
    watch_keys_after_the_processors();
    const ui2::ElementId dd = dropdown({20, 20});
    frame();
    ui.ui_input().focus(ctx(), dd);
    press_key(Key::Return);  // opens the list
    press_key(Key::Down);
    press_key(Key::Return);  // picks
    EXPECT_EQ(chosen, (std::vector<int>{0}));
    EXPECT_TRUE(late_keys.empty());

    // Keys nothing took reach the later steps as they are.
    press_key(Key::Up);
    press_key(Key::Escape);
    // With the list closed nobody takes these two keys. This shows that the empty list before was
    // due to consumption and not to a hook that never ran.
    EXPECT_EQ(late_keys, (std::vector<uint16_t>{Key::Up, Key::Escape}));
    EXPECT_TRUE(late_state_escape);
}

TEST_F(BuiltinWidgets, EscapeADragOrAMenuBarTookIsNotSeenAgain) {
    watch_keys_after_the_processors();
    auto& hooks = ui2::runtime::widget_hooks();
    // A stub that returns true, the sign that the menu bar took the keys. It replaces the hook
    // only until the fixture clears them all.
    hooks.menu_bar = [](ui2::UIContext&, const InputState&, const IUIInputSource&) { return true; };
    press_key(Key::Escape);
    EXPECT_TRUE(late_keys.empty()) << "the menu bar closed its menu";

    // A drag cancelled by Escape: the modal under it stays too.
    hooks.drag_and_drop = [](ui2::UIContext&, const InputState&) { return true; };
    // This is a real modal with its own hooks installed, so it would close on Escape if the key
    // got through to it.
    const ui2::ModalIds dialog = modal();
    frame();
    press_key(Key::Escape);
    EXPECT_TRUE(ctx().contains(dialog.overlay));
    EXPECT_TRUE(late_keys.empty());
}

TEST_F(BuiltinWidgets, AKeyAProcessorMarkedIsHiddenFromTheProcessorsAfterIt) {
    // Starts as true, so the test also fails if the processor that should clear it never runs.
    bool seen_escape = true;
    ui.add_input_processor(120, true, [&](auto&, const InputState&, const IUIInputSource& src) {
        seen_escape = src.key_pressed(Key::Escape);
        return false;
    });
    // Registered second but numbered 110, so it runs before the one at 120: the number decides and
    // not the order of registration. Its mark must already be in force for the next processor in
    // the same frame.
    ui.add_input_processor(110, true, [&](auto&, const auto&, const auto&) {
        ui.ui_input().consumed_keys().add(Key::Escape);
        return false;
    });
    press_key(Key::Escape);
    EXPECT_FALSE(seen_escape);
}

}  // namespace
