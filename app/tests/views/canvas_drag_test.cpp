/*
 * Checks canvas drags at two levels. Some tests call the decision functions directly: when a held
 * button turns into a drag, which alignment line a box snaps to, whether a guide or the grid
 * corrects a move, and where a drop would land. Others run whole press, move and release frames
 * through the gesture fixture and read the outcome from the diagram state. Where a decision
 * function needs a drag in progress, the test fills in the drag state by hand first.
 */
#include "app/views/canvas_drag.hpp"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/status_sinks.hpp"

#include "app/views/node_drag.hpp"
#include "app/views/view_factory.hpp"
#include "tests/views/canvas_gesture_fixture.hpp"

namespace app {
namespace {

using diagram::interaction::AlignmentLine;
using diagram::interaction::GuideKind;

TEST(ArmGesture, StartsAtThreePixelsWithTheButtonHeld) {
    // The press is at (100, 100). Exactly 3 px already starts the gesture, and upward movement
    // counts as well (96 is 4 px away). The last two cases move 10 px but lack the held button or
    // the arming, and either lack is enough to prevent a start.
    const struct {
        glm::vec2 pointer;
        bool held, armed, starts;
    } cases[] = {
        {{102.9f, 100.0f}, true, true, false}, {{103.0f, 100.0f}, true, true, true},
        {{100.0f, 96.0f}, true, true, true},   {{110.0f, 100.0f}, false, true, false},
        {{110.0f, 100.0f}, true, false, false},
    };
    for (const auto& c : cases) {
        ui2::input::Input input;
        input.begin_frame();
        if (c.held) input.mouse_button(0, true);
        // Passed by reference: the call switches it on in the same step in which it reports the
        // start, so the two must agree.
        bool active = false;
        EXPECT_EQ(arm_gesture_past_threshold(c.armed, active, {100.0f, 100.0f}, input, c.pointer), c.starts)
            << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(active, c.starts);
    }
}

TEST(AlignmentSnap, TheNearestLineWithinTheThresholdWins) {
    // The box runs from 0 to 40 across and from 0 to 20 down, so its left edge, centre and right
    // edge are at 0, 20 and 40. With a threshold of 8, the right edge reaches 47 by moving 7. The
    // centre is 7 from 13 but 1 from 21, so 21 wins. A line at 50 is 10 from the nearest edge and
    // pulls nothing.
    const AlignmentBox box{0.0f, 40.0f, 0.0f, 20.0f};
    const struct {
        const char* name;
        std::vector<AlignmentLine> vertical;
        glm::vec2 delta;
        std::size_t guides;
        float guide_start;  // the guide spans the line and the box
    } cases[] = {
        {"right edge onto 47", {{47.0f, -50.0f, 50.0f}}, {7.0f, 0.0f}, 1, -50.0f},
        {"centre onto 21 beats the far 13", {{13.0f, 5.0f, 6.0f}, {21.0f, 5.0f, 6.0f}}, {1.0f, 0.0f}, 1, 0.0f},
        {"beyond the threshold", {{50.0f, 0.0f, 1.0f}}, {0.0f, 0.0f}, 0, 0.0f},
    };
    for (const auto& c : cases) {
        diagram::interaction::AlignmentLines lines;
        lines.vertical = c.vertical;
        const AlignmentSnap snap = compute_alignment_snap(box, {0.0f, 0.0f}, lines, 8.0f);
        EXPECT_EQ(snap.delta, c.delta) << c.name;
        ASSERT_EQ(snap.guides.size(), c.guides) << c.name;
        if (c.guides != 0) {
            EXPECT_EQ(snap.guides.front().kind, GuideKind::vertical);
            EXPECT_EQ(snap.guides.front().start, c.guide_start) << c.name;
            // The guide ends at the lower of the box's bottom, 20, and the line's own end: 50 in
            // the first case, 20 in the second. The winning line is the last one in both cases
            // that produce a guide, so back() picks it.
            EXPECT_EQ(snap.guides.front().end, 20.0f > c.vertical.back().to ? 20.0f : c.vertical.back().to) << c.name;
        }
    }
}

// A guide line holds the node where it is; only without one does the grid snap it.
TEST(SnapDragDelta, AGuideLineSuppressesTheGrid) {
    testing::CanvasGestures g("flowchart LR\n    A --> B\n");
    g.app.settings.canvas.snap_enabled = true;
    g.app.settings.canvas.grid_cell_size = 20.0f;
    g.app.settings.canvas.smart_guides_enabled = true;
    const glm::vec4 a = g.box("A");
    NodeDragState& drag = g.app.canvas.node_drag;
    // snap_drag_delta works from the dragged node and its start corner, which no press has set
    // here.
    drag.anchor_id = "A";
    drag.anchor_start = {a.x, a.y};
    AnyViewBehavior holder = make_view_behavior(g.app);
    const diagram::render::RenderViewport viewport = canvas_pointer_viewport(g.app, make_canvas_pointer(g.app, g.ui, g.input));
    // For a left edge at 33 the remainder is 13, so the move is -6 and the edge lands on 27, which
    // is 7 past a grid line.
    const float off_grid = 7.0f - std::fmod(a.x, 20.0f);  // the left edge lands on x = 20k + 7

    g.app.alignment_guides.armed = true;
    // The guide sits 1 unit beyond where the raw move puts the left edge, so snapping to it adds 1
    // and leaves the edge at 20k + 8, visibly off the grid.
    g.app.alignment_guides.candidates.vertical = {{a.x + off_grid + 1.0f, 0.0f, 10.0f}};
    const glm::vec2 guided = snap_drag_delta(g.app, *holder.get(), {off_grid, 0.0f}, viewport, {0.0f, 0.0f});
    EXPECT_EQ(guided.x, off_grid + 1.0f) << "on the guide, off the grid";
    EXPECT_EQ(g.app.alignment_guides.lines.size(), 1u);

    // With no candidate left the same move falls to the grid, and the guide shown by the previous
    // call must disappear too.
    g.app.alignment_guides.candidates.vertical.clear();
    const glm::vec2 gridded = snap_drag_delta(g.app, *holder.get(), {off_grid, 0.0f}, viewport, {0.0f, 0.0f});
    EXPECT_EQ(std::fmod(a.x + gridded.x, 20.0f), 0.0f) << "on the grid";
    EXPECT_TRUE(g.app.alignment_guides.lines.empty());
}

// The pointer goes 1 across and 30 down, so the move is mostly vertical. That selects reordering
// unless gantt_layout_toggle is set, in which case the same movement stays a plain move.
TEST(GanttDrag, AMostlyVerticalMoveReordersUnlessRowsAreKept) {
    for (const bool keep : {false, true}) {
        testing::CanvasGestures g(
            "gantt\n    dateFormat YYYY-MM-DD\n    section S\n    One :t1, 2024-01-01, 5d\n    Two :t2, 2024-01-03, 4d\n",
            "plan.mmd");
        g.app.gantt_layout_toggle = keep;
        const auto& chart = std::get<GanttState>(g.app.diagram_state).layout;
        const ui2::Rect box = chart.bar_box(*chart.find_bar("t1"));
        // The grip is 2 units inside the bar's left edge at half its height, so the press lands on
        // the bar.
        const glm::vec2 from{box.x + 2.0f, box.y + box.height * 0.5f};
        g.press(from);
        g.move(from + glm::vec2{1.0f, 30.0f});
        using diagram::interaction::GanttDragMode;
        EXPECT_EQ(g.app.canvas.gantt_drag.mode, keep ? GanttDragMode::move : GanttDragMode::reorder) << keep;
    }
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST(DropTarget, APlainSubgraphTheTopLevelOrNothingInsideTheDraggedFrame) {
    testing::CanvasGestures g("flowchart TD\n    subgraph S1 [One]\n        A\n    end\n    B\n");
    FlowchartState& state = g.flowchart();
    const diagram::DiagramSubgraph* frame = state.graph.find_subgraph_by_name("S1");
    ASSERT_NE(frame, nullptr);
    const ui2::Rect box = state.layout.subgraph_boxes.at(frame->id);
    // Halfway across and 4 units above the frame's bottom edge, so the point is inside the frame
    // but close to its border.
    const glm::vec2 inside{box.x + box.width * 0.5f, box.y + box.height - 4.0f};
    const glm::vec2 outside{box.x + box.width + 300.0f, box.y + box.height + 300.0f};
    NodeDragState& drag = g.app.canvas.node_drag;

    drag.anchor_id = "B";
    drag.origins = {{"B", {0.0f, 0.0f}}};
    // drop_target_at depends on the boxes captured at the start of the drag, so the snapshot comes
    // after the drag state is filled in and before the first query.
    capture_drag_start_snapshot(g.app);
    DropTarget target = drop_target_at(g.app, inside);
    EXPECT_EQ(target.kind, DropTargetKind::subgraph);
    EXPECT_EQ(target.subgraph, frame->id);
    EXPECT_EQ(drop_target_at(g.app, outside).kind, DropTargetKind::top_level);

    drag.anchor_id = "S1";
    // Now the frame itself is being dragged, so the point that was a valid target for B lies
    // inside the dragged frame.
    drag.dragged_subgraph = "S1";
    EXPECT_EQ(drop_target_at(g.app, inside).kind, DropTargetKind::none) << "not into itself";

    // Without captured boxes even a point far outside gives no target, rather than being taken for
    // a drop on the top level.
    drag.start_bounds.clear();
    EXPECT_EQ(drop_target_at(g.app, outside).kind, DropTargetKind::none) << "no captured boxes";
}

// Both tests are needed. For a box from (0, 0) to (100, 40), the point (50, 20) is inside but near
// no side, while (100, 60) is in line with the right side but 20 below the box. (50, 40.5) passes
// both, being within the 0.75 tolerance.
bool ends_on_border(glm::vec2 p, const ui2::Rect& b) {
    constexpr float e = 0.75f;
    const bool inside = p.x >= b.x - e && p.x <= b.x + b.width + e && p.y >= b.y - e && p.y <= b.y + b.height + e;
    const bool at_side = std::abs(p.x - b.x) <= e || std::abs(p.x - (b.x + b.width)) <= e ||
                         std::abs(p.y - b.y) <= e || std::abs(p.y - (b.y + b.height)) <= e;
    return inside && at_side;
}

// A frame dragged by its title: its members move with it, it still holds
// them, and every edge, to the frame or to a member, still ends on what it
// joins, with each engine's own router.
TEST(FrameDrag, EdgesFollowADraggedFrameUnderEveryEngine) {
    for (const layout::LayoutEngineKind engine :
         {layout::LayoutEngineKind::dagre, layout::LayoutEngineKind::dagre_self_route,
          layout::LayoutEngineKind::graphviz}) {
        SCOPED_TRACE(std::string(layout::engine_id(engine)));
        testing::CanvasGestures g("flowchart LR\n    A --> X\n    A --> G\n    subgraph G [Group]\n        X --> Y\n    end\n");
        g.app.settings.layout.force_engine(engine);
        // Grid snapping would change the distance moved, and the checks below expect 90 and 140 to
        // within 1 unit.
        g.app.settings.canvas.snap_enabled = false;
        UiStatusSink sink(g.app.document_ui.status_text.get());
        // The fixture opened the document before the engine was forced, so it is laid out again
        // before positions are read.
        rebuild_document(g.app, nullptr, sink, RebuildMode::source_edit);
        const diagram::DiagramSubgraph* frame = g.flowchart().graph.find_subgraph_by_name("G");
        ASSERT_NE(frame, nullptr);
        const std::uint32_t frame_id = frame->id;
        const ui2::Rect before = g.flowchart().layout.subgraph_boxes.at(frame_id);
        const glm::vec2 member_before = g.centre("X");
        // A little in from the frame's top-left corner, on its title and clear of the member
        // nodes, so the press takes the frame and not a node.
        const glm::vec2 grip{before.x + 12.0f, before.y + 6.0f};
        g.drag(grip, grip + glm::vec2{90.0f, 140.0f});

        const FlowchartState& state = g.flowchart();
        // The frame is found again by name after the drag, so the check does not rely on its id
        // having survived.
        const ui2::Rect after = state.layout.subgraph_boxes.at(state.graph.find_subgraph_by_name("G")->id);
        EXPECT_NEAR(g.centre("X").x - member_before.x, 90.0f, 1.0f);
        EXPECT_NEAR(g.centre("X").y - member_before.y, 140.0f, 1.0f);
        for (const char* member : {"X", "Y"}) {
            const glm::vec4 b = g.box(member);
            EXPECT_TRUE(b.x >= after.x && b.y >= after.y && b.x + b.z <= after.x + after.width &&
                        b.y + b.w <= after.y + after.height)
                << member << " left its frame";
        }
        for (const diagram::DiagramEdge& edge : state.graph.edges) {
            SCOPED_TRACE(state.graph.find_node(edge.from)->name + " -> " + state.graph.find_node(edge.to)->name);
            const std::vector<glm::vec2>& route = state.layout.edge_routes.at(edge.id);
            // front() and back() below need a route that is not empty, and a line needs two ends.
            ASSERT_GE(route.size(), 2u);
            // An edge to the frame ends on the frame's box, not on the node the graph keeps for it.
            const auto box_of = [&state](std::uint32_t id) -> ui2::Rect {
                // For A -> G the target node shares its name with the subgraph, so the frame's box
                // is used; X matches no subgraph and gets its own node box.
                const diagram::DiagramSubgraph* group = state.graph.find_subgraph_by_name(state.graph.find_node(id)->name);
                if (group != nullptr) return state.layout.subgraph_boxes.at(group->id);
                return state.layout.nodes.at(id);
            };
            EXPECT_TRUE(ends_on_border(route.front(), box_of(edge.from)))
                << route.front().x << ", " << route.front().y;
            EXPECT_TRUE(ends_on_border(route.back(), box_of(edge.to))) << route.back().x << ", " << route.back().y;
        }
    }
}

}  // namespace
}  // namespace app
