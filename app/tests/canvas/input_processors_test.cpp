/*
 * Feeds simulated mouse input to the canvas frame by frame and checks what it leaves in the app
 * state: focus, selection, node position and pending drag. Processor runs one pointer frame per
 * call on the input object it inherits, so a button pressed in one call stays down in later calls
 * until a release is sent. The other tests cover the focus decision, the wrapper around a single
 * step, and the reset that puts a half-dragged node back.
 */
#include "app/canvas/input_processors.hpp"

#include <stdexcept>
#include <variant>

#include <gtest/gtest.h>

#include "tests/views/canvas_gesture_fixture.hpp"

namespace app {
namespace {

constexpr std::string_view kTwoNodes = "flowchart TD\n    A[Alpha] --> B[Beta]\n";

TEST(CanvasFocusAction, TakesKeepsOrClearsTheFocus) {
    EXPECT_EQ(canvas_focus_action(false, false), CanvasFocusAction::clear);
    EXPECT_EQ(canvas_focus_action(false, true), CanvasFocusAction::clear);
    EXPECT_EQ(canvas_focus_action(true, false), CanvasFocusAction::take);
    EXPECT_EQ(canvas_focus_action(true, true), CanvasFocusAction::keep);
}

TEST(RunCanvasStep, LogsWhatABehaviourCannotReadAndPassesTheRestOn) {
    EXPECT_TRUE(run_canvas_step([] {}));
    EXPECT_FALSE(run_canvas_step([] { throw std::logic_error("Mixed region has no rendered graph"); }));
    EXPECT_FALSE(run_canvas_step([] { throw std::bad_variant_access(); }));
    EXPECT_FALSE(run_canvas_step([] { throw std::out_of_range("unordered_map::at"); }));
    EXPECT_THROW(run_canvas_step([] { throw std::runtime_error("other"); }), std::runtime_error);
}

struct Processor : testing::CanvasGestures {
    Processor() : CanvasGestures(kTwoNodes) {}

    // The frame has to begin before the events, so that they count for it. Without a button value
    // no button event is sent: a held press stays held and the frame is a drag step.
    void pointer_frame(glm::vec2 at, std::optional<bool> button) {
        input.begin_frame();
        input.mouse_move(at.x, at.y);
        if (button) input.mouse_button(0, *button);
        run_canvas_pointer_processor(app, ui, ui_input, ui2::InputState{}, input, nullptr);
    }
};

TEST(CanvasPointerProcessor, RunsPressDragReleaseAndTheClick) {
    Processor p;
    // Snapping could round the end position, and the check below expects a shift of 40 to within
    // 0.01.
    p.app.settings.canvas.snap_enabled = false;
    const glm::vec4 start = p.box("B");
    p.pointer_frame(p.centre("B"), true);
    EXPECT_TRUE(p.app.canvas_has_focus);
    const glm::vec2 from = p.centre("B");
    // The offsets are taken from the fixed point read after the press, not from the node's centre,
    // which moves with the drag.
    p.pointer_frame(from + glm::vec2{20.0f, 0.0f}, std::nullopt);
    p.pointer_frame(from + glm::vec2{40.0f, 0.0f}, std::nullopt);
    p.pointer_frame(from + glm::vec2{40.0f, 0.0f}, false);
    EXPECT_NEAR(p.box("B").x, start.x + 40.0f, 0.01f);
    // A press and release in place is a click: it selects.
    p.pointer_frame(p.centre("A"), true);
    p.pointer_frame(p.centre("A"), false);
    EXPECT_EQ(p.app.canvas.selection.nodes, (std::unordered_set<std::string>{"A"}));
    // A press outside the canvas drops its focus.
    p.pointer_frame({900.0f, 10.0f}, true);
    EXPECT_FALSE(p.app.canvas_has_focus);
}

TEST(CanvasPointerProcessor, APressWhileATextFieldHasFocusOnlyTakesTheFocus) {
    Processor p;
    p.focus_text_field();
    p.pointer_frame(p.centre("B"), true);
    EXPECT_TRUE(p.app.canvas_has_focus);
    EXPECT_EQ(p.ui_input.focused_element(), 0u) << "the field lost the focus";
    EXPECT_FALSE(p.app.canvas.node_drag.is_pending()) << "no press step ran";
    EXPECT_TRUE(p.app.canvas.selection.nodes.empty());
}

TEST(InteractionReset, LosingFocusPutsADraggedNodeBack) {
    Processor p;
    const glm::vec4 start = p.box("B");
    p.press(p.centre("B"));
    p.move(p.centre("B") + glm::vec2{50.0f, 50.0f});
    ASSERT_TRUE(p.app.canvas.node_drag.active);
    p.input.begin_frame();
    p.input.reset();
    run_interaction_reset(p.app, ui2::InputState{}, p.input);
    EXPECT_FALSE(p.app.canvas.node_drag.active || p.app.canvas.node_drag.is_pending());
    const FlowchartState& state = p.flowchart();
    const std::uint32_t id = state.graph.find_node_by_name("B")->id;
    // The override must hold the corner from before the drag, not the one shifted by 50.
    EXPECT_EQ(state.overrides.position(id), (glm::vec2{start.x, start.y}));
}

}  // namespace
}  // namespace app
