/*
 * Holds the canvas selection and the state of its drag gestures. The methods that select nodes
 * drop the selected edge and the other way round, and each selection method raises the revision,
 * so that a reader can tell that a cached highlight is out of date. compute_selection_highlight
 * derives the edges and neighbours to light up from the graph. The reset methods return a gesture
 * to idle, and apply_preview shows a Gantt drag in the chart's layout.
 */
#include "app/canvas/canvas_interaction.hpp"

#include <algorithm>

#include "diagram/graph.hpp"
#include "diagram/layout/gantt_layout.hpp"

namespace app {

void CanvasSelection::clear() {
    nodes.clear();
    edge.reset();
    ++revision;
}

void CanvasSelection::clear_edge() {
    edge.reset();
    ++revision;
}

void CanvasSelection::select_node(std::string id) {
    // The set is left alone when the id is already the sole selection; the revision rises even
    // then.
    if (nodes.size() != 1 || *nodes.begin() != id) {
        nodes.clear();
        nodes.insert(std::move(id));
    }
    edge.reset();
    ++revision;
}

void CanvasSelection::select_edge(std::string id) {
    nodes.clear();
    edge = std::move(id);
    ++revision;
}

void CanvasSelection::toggle_node(const std::string& id) {
    edge.reset();
    // erase returns 0 when the id was not selected, and then it is added; otherwise the erase was
    // the toggle.
    if (nodes.erase(id) == 0) nodes.insert(id);
    ++revision;
}

void CanvasSelection::set_nodes(std::unordered_set<std::string> ids) {
    nodes = std::move(ids);
    edge.reset();
    ++revision;
}

void SelectionHighlight::clear() {
    node_names.clear();
    edge_ids.clear();
    cached_revision = 0;
}

void add_node_name(const diagram::DiagramGraph& graph, std::uint32_t node_id, std::unordered_set<std::string>& names) {
    const diagram::DiagramNode* node = graph.find_node(node_id);
    if (node != nullptr && !node->name.empty()) names.insert(node->name);
}

// For selected nodes this collects the edges touching them and the names of the nodes at the far
// ends. With A selected and edges A to B and B to C, the first edge and B are highlighted, while
// the second edge is not. The selected edge counts only when no nodes are selected, and gives the
// names of its two ends.
void compute_selection_highlight(const diagram::DiagramGraph& graph, const std::unordered_set<std::string>& selected,
                                 std::uint32_t selected_edge, SelectionHighlight& highlight) {
    highlight.node_names.clear();
    highlight.edge_ids.clear();
    if (!selected.empty()) {
        std::unordered_set<std::uint32_t> ids;
        for (const std::string& name : selected)
            if (const diagram::DiagramNode* node = graph.find_node_by_name(name)) ids.insert(node->id);
        if (ids.empty()) return;
        for (const diagram::DiagramEdge& edge : graph.edges) {
            const bool from = ids.count(edge.from) != 0;
            const bool to = ids.count(edge.to) != 0;
            if (!from && !to) continue;
            highlight.edge_ids.insert(edge.id);
            // An edge between two selected nodes is highlighted but adds no name, since both ends
            // are selected already.
            if (from && !to) add_node_name(graph, edge.to, highlight.node_names);
            if (to && !from) add_node_name(graph, edge.from, highlight.node_names);
        }
        return;
    }
    // Id 0 stands for no selected edge, which leaves both highlight sets empty.
    if (selected_edge == 0) return;
    if (const diagram::DiagramEdge* edge = graph.find_edge(selected_edge)) {
        add_node_name(graph, edge->from, highlight.node_names);
        add_node_name(graph, edge->to, highlight.node_names);
    }
}

void NodeDragState::reset() {
    active = false;
    mode = 0;
    graph_node = 0;
    anchor_id.clear();
    dragged_subgraph.clear();
    anchor_start = {0.0f, 0.0f};
    press_position = {0.0f, 0.0f};
    last_pointer = kNoDragPointer;
    make_room = false;
    origins.clear();
    drop_label.clear();
    start_bounds.clear();
    start_selection.clear();
    drop_target_kind = DropTargetKind::none;
    drop_target_subgraph = 0;
    drop_target_node = 0;
    drop_target_lane = 0;
}

// The snapshot points into this drag state and copies neither the selection nor the bounds, so it
// must not outlive the drag state or be used past a reset. Without a drop target both pointers are
// left at their defaults.
DragStartSnapshot NodeDragState::start_snapshot() const noexcept {
    DragStartSnapshot snapshot;
    snapshot.kind = drop_target_kind;
    if (drop_target_kind == DropTargetKind::none) return snapshot;
    snapshot.selection = &start_selection;
    snapshot.bounds = &start_bounds;
    if (drop_target_kind == DropTargetKind::subgraph) snapshot.subgraph_id = drop_target_subgraph;
    return snapshot;
}

void ConnectDragState::reset() {
    active = false;
    armed = false;
    source_id.clear();
    target_id.clear();
    start = {0.0f, 0.0f};
    pointer = {0.0f, 0.0f};
    press_position = {0.0f, 0.0f};
}

void ResizeDragState::reset() { *this = ResizeDragState{}; }

void GanttDragState::reset() { *this = GanttDragState{}; }

// Computes the bar from the saved values plus the drag's offset, not from where the bar stands
// now, so repeated calls do not add up: a bar saved at days 3 to 5 with day_delta 2 is at 5 to 7
// after one call or ten.
void GanttDragState::apply_preview(diagram::layout::gantt::GanttLayoutResult& chart) const {
    using diagram::interaction::GanttDragMode;
    if (!active) return;
    diagram::layout::gantt::GanttBarLayout* bar = chart.find_bar(task_id);
    if (bar == nullptr) return;
    if (mode == GanttDragMode::reorder) {
        bar->box.y = bar_y + y_offset;
        bar->center_y = bar_y2 + y_offset;
        return;
    }
    float start = start_day;
    float end = end_day;
    if (mode == GanttDragMode::move || mode == GanttDragMode::move_milestone) {
        start += static_cast<float>(day_delta);
        end += static_cast<float>(day_delta);
    } else if (mode == GanttDragMode::resize_end) {
        end += static_cast<float>(end_delta);
    }
    bar->start_day = start;
    bar->end_day = end;
    bar->box.x = diagram::layout::gantt::bar_anchor_day(bar->milestone, start, end) * chart.px_per_day + chart.origin_x;
    // The floor of 2 px keeps a bar of zero length visible.
    bar->box.width = std::max((end - start) * chart.px_per_day, 2.0f);
}

}  // namespace app
