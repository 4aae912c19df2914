// Drag and drop driven by synthetic frames of input: when a drag begins, the
// order of the callbacks on a drop, a cancel and a release elsewhere, and
// what happens when sources and targets go away during a drag.

#include "ui2/components/drag_drop.hpp"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "../runtime/system_fixture.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "widget_fixture.hpp"

namespace {

using ui2::DragEndReason;
using ui2::ElementId;

// The button counts as held unless a caller clears it, because most frames in a drag are held
// frames. A hit of 0 means that no element was hit.
ui2::InputState pointer_frame(glm::vec2 at, ElementId hit = 0) {
    ui2::InputState s;
    s.pointer_position = at;
    s.hit_element = hit;
    s.primary_button_down = true;
    return s;
}

// Every callback appends a line to calls, so a test compares one list and checks both which
// callbacks ran and in what order. The source covers x 10 to 50 and y 10 to 30, left covers x 200
// to 300 and right x 400 to 500, both with y 0 to 100.
class DragDropTest : public WidgetFixture {
protected:
    DragDropTest() {
        source = box("source", {10, 10}, {40, 20});
        left = box("left", {200, 0}, {100, 100});
        right = box("right", {400, 0}, {100, 100});
    }

    // A press needs the hit element because the source is looked up by that id. The moves and
    // releases below pass no hit, yet targets are still found, so these depend on the pointer
    // position alone.
    void press(glm::vec2 at, ElementId hit) {
        ui2::InputState s = pointer_frame(at, hit);
        s.pointer_pressed = true;
        ui2::process_drag_drop(ctx, s);
    }
    void move(glm::vec2 at) { ui2::process_drag_drop(ctx, pointer_frame(at)); }
    // The button state and the release edge change in the same frame, as they do when the system
    // sees the button go up.
    void release(glm::vec2 at) {
        ui2::InputState s = pointer_frame(at);
        s.primary_button_down = false;
        s.pointer_released = true;
        ui2::process_drag_drop(ctx, s);
    }
    // Escape goes through drag_drop_input and not process_drag_drop. The result tells whether the
    // drag code took the key.
    bool escape(glm::vec2 at) {
        ui2::InputState s = pointer_frame(at);
        s.escape_pressed = true;
        return ui2::drag_drop_input(ctx, s);
    }

    // The payload is a function that yields the int 42, which the drop callback of make_target
    // reads back. The drag threshold is left at its default.
    void make_source(std::string type = "card") {
        ui2::DragSourceConfig config;
        config.type = std::move(type);
        config.payload = [] { return std::any(42); };
        ui2::DragSourceCallbacks callbacks;
        callbacks.on_drag_start = [this] { calls.push_back("start"); };
        // The reason is logged as its number: the tests below expect 0 after a drop, 1 after a
        // cancel and 2 after a release elsewhere. The suffix appears only if the ghost noted by
        // start_drag still exists at this moment, so a plain "end 0" also proves that the ghost
        // went first.
        callbacks.on_drag_end = [this](DragEndReason r) {
            calls.push_back("end " + std::to_string(static_cast<int>(r)) +
                            (ctx.contains(ghost_at_start) ? " ghost alive" : ""));
        };
        callbacks.on_cancel = [this] { calls.push_back("cancel"); };
        ui2::make_drag_source(ctx, source, std::move(config), std::move(callbacks));
    }
    // An empty filter leaves the decision to the accepted type names alone.
    void make_target(ElementId id, const std::string& name, std::vector<std::string> accepts,
                     std::function<bool(const ui2::DragPayload&)> filter = {}) {
        ui2::DropTargetConfig config{std::move(accepts), std::move(filter)};
        ui2::DropTargetCallbacks callbacks;
        // The name is captured by value, since the callback outlives the reference passed to this
        // function.
        callbacks.on_drop = [this, name](const ui2::DragPayload& p) {
            // The pointer form of any_cast gives null for empty data or another type, so such a
            // drop is logged without a number and does not throw.
            const int* value = std::any_cast<int>(&p.data);
            calls.push_back("drop " + name + " " + p.type + (value ? " " + std::to_string(*value) : ""));
        };
        callbacks.on_enter = [this, name](const ui2::DragPayload&) { calls.push_back("enter " + name); };
        callbacks.on_leave = [this, name] { calls.push_back("leave " + name); };
        ui2::make_drop_target(ctx, id, std::move(config), std::move(callbacks));
    }
    // Press on the source at (20, 15) and move far enough to begin.
    void start_drag() {
        press({20, 15}, source);
        // Ten pixels to the right is well past the threshold, so this single frame begins the
        // drag.
        move({30, 15});
        ASSERT_TRUE(ui2::is_dragging(ctx));
        // The id has to be read while the drag runs, because the ghost is destroyed when it ends
        // and the end callback compares against this copy.
        ghost_at_start = ui2::drag_ghost_id(ctx);
    }

    ElementId source = 0, left = 0, right = 0;
    ElementId ghost_at_start = 0;
    std::vector<std::string> calls;
};

TEST_F(DragDropTest, BeginsOnceThePointerHasTravelledTheThreshold) {
    make_source();
    struct Case {
        glm::vec2 to;
        bool drags;
    };
    // From (20, 15) the first case travels (4, 2.9), about 4.94 px, and stays pending. The second
    // travels (3, 4), exactly 5 px, and drags, so the threshold is inclusive. The third goes 5 px
    // straight up, which shows that direction does not matter.
    for (const Case& c : {Case{{24.0f, 17.9f}, false}, Case{{23.0f, 19.0f}, true}, Case{{20.0f, 10.0f}, true}}) {
        SCOPED_TRACE(testing::Message() << "move to " << c.to.x << "," << c.to.y);
        calls.clear();
        press({20, 15}, source);
        // A pending press already records its source, so a source id alone does not mean that a
        // drag is running.
        EXPECT_EQ(ui2::drag_source_id(ctx), source);
        EXPECT_FALSE(ui2::is_dragging(ctx));
        move(c.to);
        EXPECT_EQ(ui2::is_dragging(ctx), c.drags);
        // For the short move this release drops the pending press without a callback, and each
        // case leaves the state idle for the next.
        release(c.to);
        EXPECT_FALSE(ui2::is_dragging(ctx));
        EXPECT_EQ(ui2::drag_source_id(ctx), 0u);
        const std::vector<std::string> expected =
            c.drags ? std::vector<std::string>{"start", "end 2"} : std::vector<std::string>{};
        EXPECT_EQ(calls, expected);
    }
}

// The hit id must be the source itself; the lookup does not climb from a child to its parent. The
// move goes far past the threshold, so distance cannot be the reason that nothing drags.
TEST_F(DragDropTest, APressOnAChildOfASourceDragsNothing) {
    const ElementId child = box("child", {0, 0}, {10, 10}, source);
    make_source();
    press({12, 12}, child);
    move({100, 100});
    EXPECT_FALSE(ui2::is_dragging(ctx));
    EXPECT_EQ(ui2::drag_source_id(ctx), 0u);
}

TEST_F(DragDropTest, PendingPressEndsWhenTheButtonIsNoLongerHeld) {
    make_source();
    press({20, 15}, source);
    // This frame has no release edge and lies about 117 px from the press. The button state must
    // therefore be checked before the distance, or a drag would begin with the button up.
    ui2::InputState up = pointer_frame({100, 100});
    up.primary_button_down = false;  // released while the window did not see it
    ui2::process_drag_drop(ctx, up);
    EXPECT_EQ(ui2::drag_source_id(ctx), 0u);
    // The button is down again here but without a press edge, so no new pending press may arise.
    move({100, 100});
    EXPECT_FALSE(ui2::is_dragging(ctx));
    EXPECT_TRUE(calls.empty());
}

TEST_F(DragDropTest, GhostStartsOnTheSourceAndKeepsTheGrabPointUnderThePointer) {
    ui2::DragSourceConfig config;
    config.type = "card";
    config.build_preview = [this](ui2::UIContext& c) {
        ui2::ElementBuilder label;
        label.name("preview");
        // Parent 0 stands for the default parent, which is the ghost while the preview is being
        // built. The check on default_parent below makes sure that it is put back afterwards.
        c.create(std::move(label), 0);
    };
    ui2::make_drag_source(ctx, source, config, {});
    press({20, 15}, source);
    move({26, 15});
    const ElementId ghost = ui2::drag_ghost_id(ctx);
    ASSERT_NE(ghost, 0u);
    EXPECT_EQ(el(ghost).name, ui2::kDragGhostName);
    EXPECT_EQ(el(ghost).z_order, ui2::kDragGhostZOrder);
    EXPECT_FLOAT_EQ(el(ghost).opacity, 0.85f);
    EXPECT_FALSE(el(ghost).interactable);
    EXPECT_EQ(el(ghost).width, ui2::Size::fixed(40.0f));
    EXPECT_EQ(el(ghost).height, ui2::Size::fixed(20.0f));
    ASSERT_EQ(children(ghost).size(), 1u) << "the preview is built inside the ghost";
    EXPECT_EQ(el(children(ghost)[0]).name, "preview");
    EXPECT_EQ(ctx.default_parent(), 0u);
    // The offset is the source position minus the press point: (10, 10) - (20, 15) = (-10, -5). It
    // is taken from the press and not from the pointer at (26, 15), where the drag began.
    EXPECT_EQ(ui2::drag_offset(ctx), glm::vec2(-10.0f, -5.0f));
    // Computed positions are valid only after a layout pass. The ghost still lies on the source
    // here, not at (16, 10), because it starts to follow the pointer with the next move.
    ctx.update_layout();
    EXPECT_EQ(el(ghost).computed_position, glm::vec2(10.0f, 10.0f));

    // Pointer plus offset gives (250, 60) + (-10, -5) = (240, 55).
    move({250, 60});
    ctx.update_layout();
    EXPECT_EQ(el(ghost).computed_position, glm::vec2(240.0f, 55.0f));
    release({250, 60});
    EXPECT_FALSE(ctx.contains(ghost));
    EXPECT_EQ(ui2::drag_offset(ctx), glm::vec2(0.0f));
}

// A target hears the drop while it is still the current one, then its leave, and the source hears
// the end last. Handlers may rely on this order, so keep it when changing the release path.
TEST_F(DragDropTest, DropCallsTheTargetThenItsLeaveThenTheSourcesEnd) {
    make_source();
    make_target(left, "left", {"card"});
    start_drag();
    move({250, 50});
    EXPECT_EQ(ui2::drop_target_id(ctx), left);
    release({250, 50});
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "enter left", "drop left card 42", "leave left", "end 0"}))
        << "the ghost is gone before the source hears the end";
    EXPECT_EQ(ui2::drop_target_id(ctx), 0u);
}

TEST_F(DragDropTest, TargetsThatRefuseThePayloadArePassedOver) {
    make_source();
    // The boxes have the size of the plain targets but a higher z order, so they lie on top and
    // are considered first. The layout pass gives them the rectangle that the position lookup
    // needs.
    const auto raised = [this](const char* name, glm::vec2 pos) {
        ui2::ElementBuilder b;
        b.name(name).position(pos).width(ui2::Size::fixed(100)).height(ui2::Size::fixed(100)).z_order(5);
        const ElementId id = ctx.create(std::move(b), 0);
        ctx.update_layout();
        return id;
    };
    const ElementId over_left = raised("over_left", {200, 0});
    const ElementId over_right = raised("over_right", {400, 0});
    make_target(left, "left", {"card"});
    // Type names are compared with case, so "Card" does not accept a payload of type "card".
    make_target(over_left, "over_left", {"Card", "file"});
    // This one accepts the type but its filter says no, which must count as a refusal just the
    // same.
    make_target(over_right, "over_right", {"card"}, [](const ui2::DragPayload&) { return false; });
    start_drag();
    // Crossing over_right logs no enter, as a refusing target does not become the current one. At
    // (250, 50) the search passes over_left and finds left beneath it.
    move({450, 50});
    move({250, 50});
    release({250, 50});
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "enter left", "drop left card 42", "leave left", "end 0"}));

    calls.clear();
    start_drag();
    move({450, 50});
    release({450, 50});
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "end 2"})) << "no target accepts: released elsewhere";
}

// During a pending press Escape returns false and leaves the press in place, so the key stays free
// for other handlers and the drag can still begin. Once a drag runs, the source hears cancel
// first, then the target its leave, then the source the end.
TEST_F(DragDropTest, EscapeCancelsOnlyADragUnderWay) {
    make_source();
    make_target(left, "left", {"card"});
    press({20, 15}, source);
    EXPECT_FALSE(escape({20, 15})) << "nothing to cancel while the press is pending";
    EXPECT_EQ(ui2::drag_source_id(ctx), source);
    move({30, 15});
    move({250, 50});
    ASSERT_TRUE(ui2::is_dragging(ctx));
    const ElementId ghost = ui2::drag_ghost_id(ctx);
    EXPECT_TRUE(escape({250, 50})) << "the Escape that cancelled is taken";
    EXPECT_FALSE(ui2::is_dragging(ctx));
    EXPECT_FALSE(ctx.contains(ghost));
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "enter left", "cancel", "leave left", "end 1"}));
}

TEST_F(DragDropTest, AnInputResetCancelsAsEscapeDoes) {
    // The call has to be harmless before any source or target has been registered.
    ui2::cancel_active_drag(ctx);  // no state yet
    make_source();
    make_target(left, "left", {"card"});
    press({20, 15}, source);
    ui2::cancel_active_drag(ctx);
    EXPECT_EQ(ui2::drag_source_id(ctx), source) << "a pending press is left alone";
    move({30, 15});
    move({250, 50});
    ui2::cancel_active_drag(ctx);
    EXPECT_FALSE(ui2::is_dragging(ctx));
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "enter left", "cancel", "leave left", "end 1"}));
}

TEST_F(DragDropTest, DestroyedSourceEndsTheDragSilently) {
    make_source();
    make_target(left, "left", {"card"});
    start_drag();
    move({250, 50});
    // The start and enter lines are dropped here, so the empty list at the end shows that neither
    // a leave nor an end follows the loss of the source.
    calls.clear();
    const ElementId ghost = ui2::drag_ghost_id(ctx);
    ctx.destroy(source);
    move({260, 50});
    EXPECT_FALSE(ui2::is_dragging(ctx));
    EXPECT_FALSE(ctx.contains(ghost));
    EXPECT_TRUE(calls.empty());
}

// The drag outlives its target: one frame later there is no current target, no leave was sent to
// the destroyed one, and right can still take the drop.
TEST_F(DragDropTest, DestroyedTargetIsForgottenWithoutLeave) {
    make_source();
    make_target(left, "left", {"card"});
    make_target(right, "right", {"card"});
    start_drag();
    move({250, 50});
    ctx.destroy(left);
    move({260, 50});
    EXPECT_EQ(ui2::drop_target_id(ctx), 0u);
    move({450, 50});
    release({450, 50});
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "enter left", "enter right", "drop right card 42",
                                               "leave right", "end 0"}));
}

TEST_F(DragDropTest, SourceWithoutPayloadDeliversEmptyData) {
    ui2::DragSourceConfig config;
    config.type = "card";
    ui2::make_drag_source(ctx, source, config, {});
    bool empty = false;
    ui2::make_drop_target(ctx, left, {{"card"}, {}},
                          {[&](const ui2::DragPayload& p) { empty = !p.data.has_value(); }, {}, {}});
    start_drag();
    // No earlier frame was over left, since start_drag stops at (30, 15). The release frame must
    // look up the target itself before it drops.
    release({250, 50});
    EXPECT_TRUE(empty);
}

TEST_F(DragDropTest, CallbacksMayRemoveOrReplaceEntries) {
    make_source();
    ui2::make_drop_target(ctx, left, {{"card"}, {}},
                          {[this](const ui2::DragPayload&) {
                               calls.push_back("drop");
                               // This empties the registrations while the drop is still being
                               // delivered. The release code must look entries up again after each
                               // callback, or it would go on to call the leave and the end of
                               // entries that are gone.
                               ui2::clear_drag_drop(ctx);
                           },
                           {}, [this] { calls.push_back("leave"); }});
    start_drag();
    move({250, 50});
    release({250, 50});
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "drop"})) << "entries cleared by the drop hear nothing more";
    EXPECT_FALSE(ui2::is_dragging(ctx));
    EXPECT_EQ(ui2::drag_source_count(ctx), 0u);

    // A replacement during the drag is what the later calls reach.
    calls.clear();
    make_source();
    start_drag();
    // Registering the same element again replaces its callbacks without ending the drag. The start
    // came from the old entry, and the end goes to the new one.
    ui2::make_drag_source(ctx, source, {"other", {}, {}, 5.0f},
                          {{}, [this](DragEndReason) { calls.push_back("replaced end"); }, {}});
    release({600, 500});
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "replaced end"}));
}

TEST_F(DragDropTest, EntriesGoWithTheirElements) {
    EXPECT_EQ(ui2::drag_source_count(ctx), 0u);
    EXPECT_FALSE(ui2::is_dragging(ctx));
    make_source();
    make_target(left, "left", {"card"});
    make_target(right, "right", {"card"});
    EXPECT_TRUE(ui2::is_drag_source(ctx, source));
    EXPECT_FALSE(ui2::is_drop_target(ctx, source));
    EXPECT_EQ(ui2::drop_target_count(ctx), 2u);
    ctx.destroy(left);
    EXPECT_EQ(ui2::drop_target_count(ctx), 1u);
    ui2::remove_drop_target(ctx, right);
    EXPECT_FALSE(ui2::is_drop_target(ctx, right));
    // Registering after an explicit removal must tie the entry to the element once more, so that
    // destroying the element still removes it.
    make_target(right, "right", {"card"});
    ctx.destroy(right);
    EXPECT_EQ(ui2::drop_target_count(ctx), 0u) << "a target registered again still goes with its element";
    ui2::remove_drag_source(ctx, source);
    press({20, 15}, source);
    EXPECT_EQ(ui2::drag_source_id(ctx), 0u);
}

// The source is looked up again when the pointer moves, so a removed entry ends the pending press
// however far the pointer has gone.
TEST_F(DragDropTest, APendingSourceRemovedBeforeTheThresholdDragsNothing) {
    make_source();
    press({20, 15}, source);
    ui2::remove_drag_source(ctx, source);
    move({100, 100});
    EXPECT_FALSE(ui2::is_dragging(ctx));
    EXPECT_EQ(ui2::drag_source_id(ctx), 0u);
}

// The installed hooks in real frames of the UI system.
class DragDropFrames : public system_test::SystemTest {};

TEST_F(DragDropFrames, DragsFromASourceToATargetThroughTheInputProcessor) {
    // Without the hooks the frames of the UI system would not reach the drag code, which the tests
    // above call directly.
    ui2::install_drag_drop_hooks();
    ui2::UIContext& ctx = ui.context();
    const ElementId source = box("source", {10, 10}, {40, 20});
    const ElementId target = box("target", {200, 100}, {100, 100});
    std::vector<std::string> calls;
    ui2::make_drag_source(ctx, source, {"card", {}, {}, 5.0f},
                          {{}, [&](DragEndReason r) { calls.push_back("end " + std::to_string(int(r))); }, {}});
    ui2::make_drop_target(ctx, target, {{"card"}, {}},
                          {[&](const ui2::DragPayload&) { calls.push_back("drop"); }, {}, {}});
    move_mouse({20, 20});
    frame([](ui2::input::Input& in) { in.mouse_button(0, true); });
    // The point (120, 80) is past the threshold but outside the target, so the drag begins before
    // any target is under the pointer.
    frame([](ui2::input::Input& in) { in.mouse_move(120, 80); });
    EXPECT_TRUE(ui2::is_dragging(ctx));
    // While a drag runs, the frame reports its input as handled.
    EXPECT_TRUE(frame([](ui2::input::Input& in) { in.mouse_move(250, 150); }).handled);
    frame([](ui2::input::Input& in) { in.mouse_button(0, false); });
    EXPECT_EQ(calls, (std::vector<std::string>{"drop", "end 0"}));

    // Losing the input state cancels a drag at the start of the next frame.
    move_mouse({20, 20});
    frame([](ui2::input::Input& in) { in.mouse_button(0, true); });
    frame([](ui2::input::Input& in) { in.mouse_move(120, 80); });
    ASSERT_TRUE(ui2::is_dragging(ctx));
    // The reset also loses the held button, but the drag must end as a cancel with reason 1, not
    // as a release elsewhere with reason 2.
    frame([](ui2::input::Input& in) { in.reset(); });
    EXPECT_FALSE(ui2::is_dragging(ctx));
    EXPECT_EQ(calls.back(), "end 1");
}

}  // namespace
