/*
 * Checks that cancelling a canvas gesture puts the diagram back as it was when the gesture began.
 * Each test fills in the state a running gesture would leave, calls the cancel function and
 * compares node overrides or the gantt bar with the saved start values. One call ends one gesture
 * and returns true; false means there was none. The gesture's own record is cleared even when the
 * diagram has nothing to restore.
 */
#include "app/canvas/cancel_interaction.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/pipeline/layout_context.hpp"

namespace app {
namespace {

// A flowchart of the nodes A and B with the layout context a window has.
struct Flowchart {
    // Built by make_app_state() because the drag test reaches into the layout context; the tests
    // that need none use a plain AppState.
    std::unique_ptr<AppState> app = make_app_state();
    std::uint32_t a = 0;
    std::uint32_t b = 0;

    Flowchart() {
        FlowchartState state;
        for (const char* name : {"A", "B"}) {
            diagram::DiagramNode node;
            node.name = name;
            (name[0] == 'A' ? a : b) = state.graph.add_node(std::move(node));
        }
        // The nodes are added before the state is moved into the app. Afterwards the graph and its
        // overrides are reached only through the app, as overrides() does.
        app->diagram_state = FlowchartFamilyState{std::move(state)};
    }
    // The result of graph_state_part() is dereferenced unchecked, so this may be called only while
    // the app holds a state with a graph.
    diagram::layout::LayoutOverrides& overrides() { return graph_state_part(app->diagram_state)->overrides; }
    // An empty result means that no override is stored, which keeps a removed override apart from
    // one at some position.
    std::optional<glm::vec2> position(std::uint32_t id) {
        if (!overrides().has_position(id)) return std::nullopt;
        return overrides().position(id);
    }
    std::optional<glm::vec2> size(std::uint32_t id) {
        if (!overrides().has_size(id)) return std::nullopt;
        return overrides().size(id);
    }
};

TEST(CancelCanvasInteraction, ADragPutsEveryDraggedNodeBackAndKeepsTheSelection) {
    Flowchart f;
    AppState& app = *f.app;
    app.canvas.selection.set_nodes({"A", "B"});
    f.overrides().set_position(f.a, {50, 50});  // where the drag took A
    NodeDragState& drag = app.canvas.node_drag;
    drag.active = true;
    drag.anchor_id = "A";
    // A stands at (50, 50) and B has no override yet; both end at their origins, so B gains one at
    // (20, 20). The name gone matches no node and is passed over.
    drag.origins = {{"A", {10, 10}}, {"B", {20, 20}}, {"gone", {1, 1}}};
    *app.layout_context->carry_over_invalidated() = false;

    EXPECT_TRUE(cancel_canvas_interaction(app));
    EXPECT_EQ(f.position(f.a), glm::vec2(10, 10));
    EXPECT_EQ(f.position(f.b), glm::vec2(20, 20));
    EXPECT_TRUE(f.overrides().changed()) << "the view is laid out again from them";
    EXPECT_FALSE(drag.active);
    EXPECT_TRUE(drag.origins.empty());
    EXPECT_FALSE(drag.is_pending());
    EXPECT_TRUE(*app.layout_context->carry_over_invalidated()) << "routes of the dragged places are dropped";
    EXPECT_EQ(app.canvas.selection.nodes.size(), 2u);
    EXPECT_FALSE(cancel_canvas_interaction(app)) << "a second Escape finds no gesture";
}

TEST(CancelCanvasInteraction, ADragWithoutAGraphWritesNothing) {
    // Neither state has a graph to write the origins to, yet the drag must end and forget them, or
    // it would seem to go on.
    for (DiagramState state : {DiagramState{SequenceState{}}, DiagramState{ImageState{}}}) {
        AppState app;
        app.diagram_state = std::move(state);
        app.canvas.node_drag.active = true;
        app.canvas.node_drag.origins = {{"A", {1, 2}}};
        EXPECT_TRUE(cancel_canvas_interaction(app));
        EXPECT_FALSE(app.canvas.node_drag.active);
        EXPECT_TRUE(app.canvas.node_drag.origins.empty());
    }
}

TEST(CancelCanvasInteraction, AResizeRestoresOrRemovesTheOverrides) {
    struct Case {
        const char* name;
        bool had_position;
        bool had_size;
        std::optional<glm::vec2> position;  // afterwards
        std::optional<glm::vec2> size;
    };
    // The two flags say what existed before the resize. In the second row only a size did, so the
    // size returns to (80, 40) while the position (1, 1) written by the resize is removed, not set
    // to the saved (5, 6).
    const Case cases[] = {
        {"neither stored: back to the laid-out box", false, false, std::nullopt, std::nullopt},
        {"a stored size comes back", false, true, std::nullopt, glm::vec2(80, 40)},
        {"a stored position comes back", true, false, glm::vec2(5, 6), std::nullopt},
        {"both come back", true, true, glm::vec2(5, 6), glm::vec2(80, 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flowchart f;
        AppState& app = *f.app;
        // What the resize wrote while it ran.
        f.overrides().set_position(f.a, {1, 1});
        f.overrides().set_size(f.a, {300, 300});
        // B is not being resized; its size shows that the cancel touches only the node named in
        // the resize.
        f.overrides().set_size(f.b, {9, 9});
        ResizeDragState& resize = app.canvas.resize;
        resize.active = true;
        resize.node_id = "A";
        resize.had_position_override = c.had_position;
        resize.had_size_override = c.had_size;
        resize.saved_position = {5, 6};
        resize.saved_size = {80, 40};

        EXPECT_TRUE(cancel_canvas_interaction(app));
        EXPECT_EQ(f.position(f.a), c.position);
        EXPECT_EQ(f.size(f.a), c.size);
        EXPECT_EQ(f.size(f.b), glm::vec2(9, 9)) << "other nodes keep theirs";
        EXPECT_FALSE(resize.active);
        EXPECT_TRUE(resize.node_id.empty());
    }
}

TEST(CancelCanvasInteraction, AResizeOfAValuelessStateOnlyEndsTheResize) {
    AppState app;
    struct Throws {
        operator MarkdownState() const { throw 1; }
    };
    // The conversion throws after the old alternative is gone, leaving the variant empty. The
    // cancel must not try to reach a graph in it.
    EXPECT_ANY_THROW(app.diagram_state.emplace<MarkdownState>(Throws{}));
    ASSERT_TRUE(app.diagram_state.valueless_by_exception());
    app.canvas.resize.active = true;
    app.canvas.resize.node_id = "A";
    EXPECT_TRUE(cancel_canvas_interaction(app));
    EXPECT_FALSE(app.canvas.resize.active);
}

// One section with the bar "t" over days 2 to 5: 10 pixels a day from x 100.
GanttState one_bar_chart() {
    // The box follows from the days: x is 100 + 2 * 10 = 120, the width is (5 - 2) * 10 = 30, and
    // the centre lies half the height of 20 below y 60, at 70.
    GanttState gantt;
    gantt.layout.px_per_day = 10.0f;
    gantt.layout.origin_x = 100.0f;
    diagram::layout::gantt::GanttSectionLayout section;
    diagram::layout::gantt::GanttBarLayout bar;
    bar.task_id = "t";
    bar.start_day = 2.0f;
    bar.end_day = 5.0f;
    bar.box = {120.0f, 60.0f, 30.0f, 20.0f};
    bar.center_y = 70.0f;
    section.bars.push_back(bar);
    gantt.layout.sections.push_back(section);
    return gantt;
}

TEST(CancelCanvasInteraction, AGanttDragPutsTheBarBack) {
    struct Case {
        const char* name;
        diagram::interaction::GanttDragMode mode;
        bool milestone;
        float start, end;  // the bar as the drag left it
        float y;
    };
    // Days and y are where the drag left the bar. The move shifts 2 to 5 into 4 to 7, the end
    // resize changes only the end, and the reorder changes only y.
    const Case cases[] = {
        {"a move", diagram::interaction::GanttDragMode::move, false, 4.0f, 7.0f, 60.0f},
        {"an end resize", diagram::interaction::GanttDragMode::resize_end, false, 2.0f, 9.0f, 60.0f},
        {"a milestone move", diagram::interaction::GanttDragMode::move_milestone, true, 6.0f, 9.0f, 60.0f},
        {"a reorder", diagram::interaction::GanttDragMode::reorder, false, 2.0f, 5.0f, 95.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState app;
        GanttState chart = one_bar_chart();
        diagram::layout::gantt::GanttBarLayout& bar = chart.layout.sections[0].bars[0];
        bar.milestone = c.milestone;
        // A cancelled milestone is expected at x 135, which is 15 to the right of a plain bar with
        // the same days; the width is 30 for both.
        const ui2::Rect start_box{c.milestone ? 135.0f : 120.0f, 60.0f, 30.0f, 20.0f};
        bar.start_day = c.start;
        bar.end_day = c.end;
        // The dragged box uses the same scale as the chart. For the end resize that gives x 120
        // and a width of (9 - 2) * 10 = 70, which the cancel must bring back to 30.
        bar.box = {c.start * 10.0f + 100.0f, c.y, (c.end - c.start) * 10.0f, 20.0f};
        bar.center_y = c.y + 10.0f;
        app.diagram_state = std::move(chart);
        GanttDragState& drag = app.canvas.gantt_drag;
        drag.active = true;
        drag.mode = c.mode;
        drag.task_id = "t";
        // These are the values to return to. The deltas and offset set below them must not be
        // added to the result.
        drag.start_day = 2.0f;
        drag.end_day = 5.0f;
        drag.bar_y = 60.0f;
        drag.bar_y2 = 70.0f;
        drag.day_delta = 2;
        drag.end_delta = 4;
        drag.y_offset = 35.0f;

        EXPECT_TRUE(cancel_canvas_interaction(app));
        // The bar is fetched again because the chart was moved into the app; the earlier reference
        // does not name the app's copy by any promise.
        const diagram::layout::gantt::GanttBarLayout& back =
            std::get<GanttState>(app.diagram_state).layout.sections[0].bars[0];
        EXPECT_FLOAT_EQ(back.start_day, 2.0f);
        EXPECT_FLOAT_EQ(back.end_day, 5.0f);
        EXPECT_FLOAT_EQ(back.box.x, start_box.x);
        EXPECT_FLOAT_EQ(back.box.width, start_box.width);
        EXPECT_FLOAT_EQ(back.box.y, 60.0f);
        EXPECT_FLOAT_EQ(back.center_y, 70.0f);
        EXPECT_FALSE(drag.active);
        EXPECT_EQ(drag.mode, diagram::interaction::GanttDragMode::none);
        EXPECT_TRUE(drag.task_id.empty());
    }
}

TEST(CancelCanvasInteraction, AGanttDragOverAnotherStateOnlyEnds) {
    Flowchart f;
    AppState& app = *f.app;
    app.canvas.gantt_drag.active = true;
    app.canvas.gantt_drag.task_id = "t";
    // The state is a flowchart, so there is no bar to put back. The drag still ends, and the
    // overrides stay unmarked.
    EXPECT_TRUE(cancel_canvas_interaction(app));
    EXPECT_FALSE(app.canvas.gantt_drag.active);
    EXPECT_FALSE(f.overrides().changed());
}

TEST(CancelCanvasInteraction, OneGesturePerCallInTheirOrderUntilNoneIsLeft) {
    Flowchart f;
    AppState& app = *f.app;
    // All four gestures are set at once, which fixes the order of cancelling: gantt drag, node
    // drag, resize, then connect. The checks after each call make sure that the next one in line
    // is still waiting.
    app.canvas.connect.armed = true;
    app.canvas.connect.source_id = "A";
    app.canvas.connect.pointer = {3, 4};
    app.canvas.resize.active = true;
    app.canvas.resize.node_id = "B";
    app.canvas.node_drag.active = true;
    app.canvas.gantt_drag.active = true;

    EXPECT_TRUE(cancel_canvas_interaction(app));
    EXPECT_FALSE(app.canvas.gantt_drag.active);
    EXPECT_TRUE(app.canvas.node_drag.active);
    EXPECT_TRUE(cancel_canvas_interaction(app));
    EXPECT_FALSE(app.canvas.node_drag.active);
    EXPECT_TRUE(app.canvas.resize.active);
    EXPECT_TRUE(cancel_canvas_interaction(app));
    EXPECT_FALSE(app.canvas.resize.active);
    // An armed connect drag counts as a gesture of its own and needs the fourth call, which also
    // resets its pointer to the origin.
    EXPECT_TRUE(app.canvas.connect.armed);
    EXPECT_TRUE(cancel_canvas_interaction(app));
    EXPECT_FALSE(app.canvas.connect.armed);
    EXPECT_TRUE(app.canvas.connect.target_id.empty());
    EXPECT_EQ(app.canvas.connect.pointer, glm::vec2(0, 0));
    EXPECT_FALSE(cancel_canvas_interaction(app)) << "nothing is left";
}

TEST(CancelCanvasInteraction, APressNotYetADragIsCancelledToo) {
    Flowchart f;
    AppState& app = *f.app;
    // A press is recorded by its anchor alone while active stays false. Cancelling has to clear
    // it, or later pointer movement could still turn it into a drag.
    app.canvas.node_drag.anchor_id = "A";
    ASSERT_TRUE(app.canvas.node_drag.is_pending());
    EXPECT_TRUE(cancel_canvas_interaction(app));
    EXPECT_FALSE(app.canvas.node_drag.is_pending());
    EXPECT_FALSE(f.overrides().changed());
}

TEST(CancelCanvasInteraction, NoGestureChangesNothing) {
    Flowchart f;
    AppState& app = *f.app;
    f.overrides().set_position(f.a, {7, 7});
    // The mark is cleared after the setup's own write, so that a later changed() can only come
    // from the cancel call.
    f.overrides().clear_changed();
    app.canvas.selection.select_node("A");
    // The revision is compared as well as the position, because a needless bump would make an
    // untouched selection look changed.
    const std::uint64_t revision = app.canvas.selection.revision;
    EXPECT_FALSE(cancel_canvas_interaction(app));
    EXPECT_FALSE(f.overrides().changed());
    EXPECT_EQ(f.position(f.a), glm::vec2(7, 7));
    EXPECT_EQ(app.canvas.selection.revision, revision);
}

}  // namespace
}  // namespace app
