/*
 * Checks the canvas's selection, highlight and drag states as plain values, without an app or any
 * drawing. The selection counts its changes in a revision, and the highlight is worked out from a
 * graph and the selected names or edge. The drag states collect what a gesture needs until reset()
 * empties them, and the Gantt one also writes its preview into a chart layout that is passed in.
 */
#include "app/canvas/canvas_interaction.hpp"

#include "diagram/layout/gantt_layout.hpp"

#include <gtest/gtest.h>

#include "diagram/graph.hpp"

namespace app {
namespace {

// The revision counts calls, not differences. It goes from 1 to 2 with a clear of nothing and on
// to 4 with the same node selected twice, so a reader comparing revisions may see a change where
// there is none.
TEST(CanvasSelection, EveryMutationRaisesTheRevisionAndKeepsNodesAndEdgeApart) {
    CanvasSelection selection;
    EXPECT_EQ(selection.revision, 1u);
    selection.clear();  // already empty
    EXPECT_EQ(selection.revision, 2u);

    selection.select_node("A");
    selection.select_node("A");
    EXPECT_EQ(selection.revision, 4u);
    EXPECT_EQ(selection.single_id(), "A");

    selection.select_edge("r1");
    EXPECT_FALSE(selection.has_nodes());
    EXPECT_EQ(selection.single_id(), "");
    selection.toggle_node("B");  // drops the edge, then adds
    EXPECT_FALSE(selection.has_edge());
    EXPECT_TRUE(selection.contains("B"));
    selection.toggle_node("B");
    EXPECT_FALSE(selection.has_nodes());

    selection.set_nodes({"A", "B"});
    EXPECT_TRUE(selection.has_multiple());
    // The single id is empty for several nodes just as for an edge, so an empty result does not
    // mean an empty selection.
    EXPECT_EQ(selection.single_id(), "");
    // Names are compared with their case.
    EXPECT_FALSE(selection.contains("a"));
    const std::uint64_t before = selection.revision;
    // Both calls count although neither changes the nodes, and there is no edge to clear.
    selection.touch();
    selection.clear_edge();
    EXPECT_EQ(selection.revision, before + 2);
    EXPECT_TRUE(selection.has_multiple());
}

// Ids run from 1 in the order of adding: A is 1, B is 2, C is 3 and the unnamed node is 4. The
// edges are numbered 1 to 5 in the same way, which leaves 0 free to mean no edge.
diagram::DiagramGraph highlight_graph() {
    diagram::DiagramGraph graph;
    for (const char* name : {"A", "B", "C", ""}) {
        diagram::DiagramNode node;
        node.name = name;
        graph.add_node(std::move(node));
    }
    const auto link = [&](std::uint32_t from, std::uint32_t to) {
        diagram::DiagramEdge edge;
        edge.from = from;
        edge.to = to;
        return graph.add_edge(std::move(edge));
    };
    // The order of these calls fixes the edge ids that the cases below rely on.
    link(1, 2);  // A-B
    link(2, 3);  // B-C
    link(1, 1);  // A self-loop
    link(4, 4);  // unnamed self-loop
    link(3, 4);  // C-unnamed
    return graph;
}

TEST(SelectionHighlight, NeighboursOfNodesOrTheEndsOfAnEdge) {
    const diagram::DiagramGraph graph = highlight_graph();
    struct Case {
        const char* name;
        std::unordered_set<std::string> selected;
        std::uint32_t edge;
        std::unordered_set<std::string> nodes;
        std::unordered_set<std::uint32_t> edges;
    };
    // With A and B selected, edges 1, 2 and 3 touch the selection, but only C is added as a
    // neighbour. Selected names take precedence over the edge even when the graph knows none of
    // them. A highlighted edge lists its named ends and leaves the edge set empty.
    const Case cases[] = {
        {"one node, with its self-loop", {"A"}, 0, {"B"}, {1, 3}},
        {"edge between two selected adds no node", {"A", "B"}, 0, {"C"}, {1, 2, 3}},
        {"unknown names ignore the edge", {"nobody"}, 2, {}, {}},
        {"an edge highlights its ends", {}, 2, {"B", "C"}, {}},
        {"an edge to an unnamed node", {}, 5, {"C"}, {}},
        {"an edge between unnamed nodes", {}, 4, {}, {}},
        {"a missing edge", {}, 99, {}, {}},
    };
    for (const Case& c : cases) {
        SelectionHighlight highlight;
        // Filled beforehand to show that old results are dropped, also when there is nothing to
        // highlight.
        highlight.node_names = {"stale"};
        highlight.edge_ids = {42};
        compute_selection_highlight(graph, c.selected, c.edge, highlight);
        EXPECT_EQ(highlight.node_names, c.nodes) << c.name;
        EXPECT_EQ(highlight.edge_ids, c.edges) << c.name;
    }
}

TEST(DragStates, ResetsLeaveNoDragAndNoSnapshot) {
    NodeDragState drag;
    EXPECT_EQ(drag.last_pointer, kNoDragPointer);
    drag.anchor_id = "A";
    // A drag is pending as soon as it has an anchor, before it becomes active.
    EXPECT_TRUE(drag.is_pending());
    drag.origins = {{"A", {1.0f, 2.0f}}, {"B", {3.0f, 4.0f}}};
    EXPECT_TRUE(drag.moves_several());
    drag.drop_target_kind = DropTargetKind::subgraph;
    drag.drop_target_subgraph = 7;
    const DragStartSnapshot snapshot = drag.start_snapshot();
    // The snapshot points into the drag state instead of copying it, so it must not be used after
    // the drag is gone or reset.
    EXPECT_EQ(snapshot.selection, &drag.start_selection);
    EXPECT_EQ(snapshot.subgraph_id, 7u);
    // The field still holds 7, but it counts only while the target is a subgraph. For a node the
    // snapshot reports 0.
    drag.drop_target_kind = DropTargetKind::node;
    EXPECT_EQ(drag.start_snapshot().subgraph_id, 0u);

    drag.active = true;
    drag.last_pointer = {5.0f, 5.0f};
    drag.reset();
    EXPECT_FALSE(drag.is_pending());
    EXPECT_FALSE(drag.active);
    EXPECT_EQ(drag.last_pointer, kNoDragPointer);
    // After a reset the pointers are null and do not lead to empty containers, so a reader has to
    // check them.
    EXPECT_EQ(drag.start_snapshot().selection, nullptr);
    EXPECT_EQ(drag.start_snapshot().bounds, nullptr);

    ConnectDragState connect;
    connect.active = connect.armed = true;
    connect.source_id = "A";
    connect.reset();
    EXPECT_FALSE(connect.active || connect.armed);
    EXPECT_TRUE(connect.source_id.empty());

    GanttDragState gantt;
    gantt.active = true;
    gantt.mode = diagram::interaction::GanttDragMode::reorder;
    gantt.reset();
    EXPECT_FALSE(gantt.active);
    EXPECT_EQ(gantt.mode, diagram::interaction::GanttDragMode::none);
}

TEST(GanttDragState, PreviewMovesResizesOrLiftsTheDraggedBar) {
    using diagram::interaction::GanttDragMode;
    using diagram::layout::gantt::GanttBarLayout;
    diagram::layout::gantt::GanttLayoutResult chart;
    // One day is 10 pixels and day 0 lies at 100, so a bar from day 2 to day 5 starts at 120 and
    // is 30 wide.
    chart.px_per_day = 10.0f;
    chart.origin_x = 100.0f;
    chart.sections.resize(1);
    GanttBarLayout bar;
    bar.task_id = "t";
    bar.box = {120, 40, 30, 20};
    bar.center_y = 50;
    bar.start_day = 2;
    bar.end_day = 5;
    // The milestone shares the bar's box and days. Moved by 3 days it covers 5 to 8, whose
    // midpoint 6.5 gives 100 + 65 = 165.
    GanttBarLayout milestone = bar;
    milestone.task_id = "m";
    milestone.milestone = true;
    chart.sections[0].bars = {bar, milestone};

    GanttDragState drag;
    drag.active = true;
    drag.task_id = "t";
    drag.start_day = 2;
    drag.end_day = 5;
    // All offsets are set at once, and the mode decides which of them applies. Resizing ends at 5
    // - 2 = 3 and leaves one day, 10 pixels wide. Reordering adds 25 to the top 40 and the centre
    // 50, and the days stay.
    drag.day_delta = 3;
    drag.end_delta = -2;
    drag.bar_y = 40;
    drag.bar_y2 = 50;
    drag.y_offset = 25;

    struct Case {
        const char* task;
        GanttDragMode mode;
        float start, end, x, width, y, centre;
    };
    const Case cases[] = {
        {"t", GanttDragMode::move, 5, 8, 150, 30, 40, 50},
        {"t", GanttDragMode::resize_end, 2, 3, 120, 10, 40, 50},
        {"m", GanttDragMode::move_milestone, 5, 8, 165, 30, 40, 50},  // x follows the midpoint
        {"t", GanttDragMode::reorder, 2, 5, 120, 30, 65, 75},
        {"t", GanttDragMode::none, 2, 5, 120, 30, 40, 50},
    };
    for (const Case& c : cases) {
        // The preview changes the layout it is given, so each case works on a fresh copy.
        diagram::layout::gantt::GanttLayoutResult preview = chart;
        drag.task_id = c.task;
        drag.mode = c.mode;
        drag.apply_preview(preview);
        const GanttBarLayout& b = *preview.find_bar(c.task);
        EXPECT_FLOAT_EQ(b.start_day, c.start) << static_cast<int>(c.mode);
        EXPECT_FLOAT_EQ(b.end_day, c.end) << static_cast<int>(c.mode);
        EXPECT_FLOAT_EQ(b.box.x, c.x) << static_cast<int>(c.mode);
        EXPECT_FLOAT_EQ(b.box.width, c.width) << static_cast<int>(c.mode);
        EXPECT_FLOAT_EQ(b.box.y, c.y) << static_cast<int>(c.mode);
        EXPECT_FLOAT_EQ(b.center_y, c.centre) << static_cast<int>(c.mode);
    }

    // A bar shrunk past its start keeps 2 pixels; an idle drag or an unknown bar changes nothing.
    diagram::layout::gantt::GanttLayoutResult shrunk = chart;
    drag.task_id = "t";
    drag.mode = GanttDragMode::resize_end;
    // The end would fall on day -4, before the start on day 2, and the width would be negative
    // without the lower limit.
    drag.end_delta = -9;
    drag.apply_preview(shrunk);
    EXPECT_FLOAT_EQ(shrunk.find_bar("t")->box.width, 2.0f);
    drag.active = false;
    diagram::layout::gantt::GanttLayoutResult idle = chart;
    drag.apply_preview(idle);
    EXPECT_FLOAT_EQ(idle.find_bar("t")->end_day, 5.0f);
    drag.active = true;
    drag.task_id = "nobody";
    drag.apply_preview(idle);
    EXPECT_FLOAT_EQ(idle.find_bar("t")->end_day, 5.0f);
}

}  // namespace
}  // namespace app
