/*
 * Puts the canvas back as it was before an unfinished drag, resize or connection.
 * cancel_canvas_interaction finds the gesture in progress and hands it to its cancel step, which
 * copies the values saved in the drag state back into the Gantt layout or the flowchart's
 * overrides. The drag state is reset last, because the restore reads from it.
 */
#include "app/canvas/cancel_interaction.hpp"

#include <algorithm>

#include "app/pipeline/layout_context.hpp"

namespace app {

namespace {

// The bar as the drag found it: its saved days or its saved rows, with no
// offset added.
void restore_gantt_bar(const GanttDragState& drag, diagram::layout::gantt::GanttLayoutResult& layout) {
    diagram::layout::gantt::GanttBarLayout* bar = layout.find_bar(drag.task_id);
    if (bar == nullptr) return;
    // A reorder moves the bar vertically, so the two saved y values are enough and its days and
    // width stay untouched.
    if (drag.mode == diagram::interaction::GanttDragMode::reorder) {
        bar->box.y = drag.bar_y;
        bar->center_y = drag.bar_y2;
        return;
    }
    float start = bar->start_day;
    float end = bar->end_day;
    if (drag.mode == diagram::interaction::GanttDragMode::move || drag.mode == diagram::interaction::GanttDragMode::move_milestone) {
        start = drag.start_day;
        end = drag.end_day;
    } else if (drag.mode == diagram::interaction::GanttDragMode::resize_end) {
        end = drag.end_day;
    }
    bar->start_day = start;
    bar->end_day = end;
    // A milestone is placed by its middle day, another bar by its start: days 4 to 6 at 10 px per
    // day with origin 100 give x 150 for the milestone and 140 for the bar.
    const float anchor = bar->milestone ? (start + end) * 0.5f : start;
    bar->box.x = anchor * layout.px_per_day + layout.origin_x;
    bar->box.width = std::max((end - start) * layout.px_per_day, 2.0f);
}

void cancel_gantt_drag(AppState& app) {
    GanttDragState& drag = app.canvas.gantt_drag;
    drag.day_delta = 0;
    drag.end_delta = 0;
    drag.y_offset = 0.0f;
    if (auto* gantt = std::get_if<GanttState>(&app.diagram_state)) restore_gantt_bar(drag, gantt->layout);
    drag.reset();
}

// The numeric graph id of a node the canvas names; 0 for none.
std::uint32_t graph_node_id(const FlowchartState& state, const std::string& name) {
    const diagram::DiagramNode* node = state.graph.find_node_by_name(name);
    return node != nullptr ? node->id : 0;
}

void cancel_node_drag(AppState& app) {
    NodeDragState& drag = app.canvas.node_drag;
    if (FlowchartState* state = graph_state_part(app.diagram_state)) {
        for (const auto& [name, position] : drag.origins) {
            if (const std::uint32_t id = graph_node_id(*state, name)) state->overrides.set_position(id, position);
        }
    }
    drag.reset();
    // Routes carried over from the dragged positions no longer apply.
    if (app.layout_context) app.layout_context->clear_carry_over();
}

void restore_resized_node(const ResizeDragState& resize, FlowchartState& state) {
    const std::uint32_t id = graph_node_id(state, resize.node_id);
    // Id 0 means the name is not in the graph, so there is no node to write an override for.
    if (id == 0) return;
    diagram::layout::LayoutOverrides& overrides = state.overrides;
    // An override that did not exist before the resize is erased, not set, so the cancelled resize
    // leaves none behind.
    if (resize.had_position_override) {
        overrides.set_position(id, resize.saved_position);
    } else {
        overrides.erase_position(id);
    }
    if (resize.had_size_override) {
        overrides.set_size(id, resize.saved_size);
    } else {
        overrides.erase_size(id);
    }
}

void cancel_resize(AppState& app) {
    if (FlowchartState* state = graph_state_part(app.diagram_state)) restore_resized_node(app.canvas.resize, *state);
    app.canvas.resize.reset();
}

}  // namespace

// One call cancels one gesture, the first that matches in this order; false tells the caller that
// none was in progress.
bool cancel_canvas_interaction(AppState& app) {
    CanvasInteractionState& canvas = app.canvas;
    if (canvas.gantt_drag.active) {
        cancel_gantt_drag(app);
        return true;
    }
    if (canvas.node_drag.active || canvas.node_drag.is_pending()) {
        cancel_node_drag(app);
        return true;
    }
    if (canvas.resize.active) {
        cancel_resize(app);
        return true;
    }
    if (canvas.connect.active || canvas.connect.armed) {
        canvas.connect.reset();
        return true;
    }
    return false;
}

}  // namespace app
