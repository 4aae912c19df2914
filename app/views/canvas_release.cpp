/*
 * Ends whatever gesture the press began, once the primary button comes up. Each gesture follows
 * one pattern: if it became active its result is committed, and if it was only armed or pending
 * the press is handed on as a click at its original position. The handler goes through marquee,
 * resize, connect, Gantt bar and node drag in turn, and each step looks at its own state in
 * app.canvas. Resizes are written to the layout overrides and snapped to the grid as part of the
 * layout commit.
 */
#include "app/views/canvas_release.hpp"

#include <algorithm>

#include <glm/common.hpp>

#include "app/rebuild/layout_tuning.hpp"
#include "app/rebuild/selection_queries.hpp"
#include "app/views/canvas_drag.hpp"
#include "app/views/canvas_press.hpp"
#include "app/views/gantt_bar_commit.hpp"
#include "app/views/layout_commit.hpp"
#include "app/views/marquee.hpp"
#include "app/views/node_drag.hpp"
#include "app/views/view_factory.hpp"
#include "diagram/interaction/bounds_geometry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {

namespace {

// The minimum is applied after snapping and therefore wins over the grid: a width snapped to 40 on
// a 20 grid with a minimum of 45 ends at 45, off the grid.
glm::vec2 snapped_size(glm::vec2 size, glm::vec2 min_size, float cell) {
    return glm::max(diagram::interaction::snap_to_grid(size, cell), min_size);
}

// The laid-out box goes back to where the resize began, so that the commit
// records the change from there; the overrides keep the new box.
void restore_resize_start_box(AppState& app) {
    const ResizeDragState& resize = app.canvas.resize;
    FlowchartState* state = graph_state_part(app.diagram_state);
    // Diagrams without a graph part have no layout box here to put back.
    if (state == nullptr) return;
    const glm::vec2 position = resize.saved_position;
    const glm::vec2 size = resize.saved_size;
    // node_id holds a name, which is tried as a node first and as a subgraph second, in the same
    // order as snap_resized_rect. An item without a laid-out box is left alone.
    if (const diagram::DiagramNode* node = state->graph.find_node_by_name(resize.node_id)) {
        if (auto box = state->layout.nodes.find(node->id); box != state->layout.nodes.end()) {
            box->second.x = position.x;
            box->second.y = position.y;
            box->second.width = size.x;
            box->second.height = size.y;
        }
    } else if (const diagram::DiagramSubgraph* subgraph = state->graph.find_subgraph_by_name(resize.node_id)) {
        if (auto box = state->layout.subgraph_boxes.find(subgraph->id); box != state->layout.subgraph_boxes.end()) {
            box->second = ui2::Rect{position.x, position.y, size.x, size.y};
        }
    }
}

void release_marquee(AppState& app) {
    CanvasInteractionState& canvas = app.canvas;
    if (canvas.marquee_active) {
        AnyViewBehavior holder = make_view_behavior(app);
        if (const IDiagramViewBehavior* behavior = holder.get()) {
            // The drag may run up or to the left, so the corners are sorted first. From (300, 200)
            // to (100, 250) this gives low (100, 200) and high (300, 250).
            const glm::vec2 low = glm::min(canvas.marquee_start, canvas.marquee_end);
            const glm::vec2 high = glm::max(canvas.marquee_start, canvas.marquee_end);
            std::unordered_set<std::string> hits = compute_marquee_hits(app, *behavior, low, high);
            // The old selection is merged in before the reduction below, so that the reduction
            // sees old and new items together.
            if (canvas.marquee_additive) hits.insert(canvas.selection.nodes.begin(), canvas.selection.nodes.end());
            canvas.selection.set_nodes(reduce_selection_to_roots(app, behavior, std::move(hits)));
        }
        // A finished marquee must not count as a click as well.
        app.view.click_candidate = false;
    } else if (canvas.marquee_pressed) {
        // The pointer never got far enough to draw a marquee, so the press was a click on the
        // canvas.
        set_pending_click(app, canvas.marquee_press);
    }
    canvas.drop_marquee();
}

// Accepts the canvas, its overlay or no element at all. Any other element under the pointer lies
// on top, and releasing over it drops the connection.
bool released_over_canvas(const AppState& app, ui2::UIContext& ui, const CanvasPointer& pointer) {
    if (!pointer.inside) return false;
    const ui2::ElementId under = ui.hit_test(pointer.pointer, false);
    return under == 0 || under == app.canvas_element || under == app.canvas_overlay_element;
}

void commit_connect(AppState& app, ui2::UIContext& ui, const CanvasPointer& pointer) {
    if (!released_over_canvas(app, ui, pointer)) return;
    const std::optional<std::string> target =
        connect_target_under_pointer(app, pointer.local(), canvas_pointer_viewport(app, pointer));
    if (!target) return;
    const bool flowchart = std::holds_alternative<FlowchartFamilyState>(app.diagram_state);
    // A flowchart connection needs the canonical model, and without one the gesture ends with no
    // change.
    if (flowchart && !app.canonical.has_model) return;
    AnyViewBehavior holder = make_view_behavior(app);
    if (IDiagramViewBehavior* behavior = holder.get()) {
        // The source is read from the connect state, so this has to run before release_connect
        // resets it.
        behavior->connect_nodes(app, ui, app.canvas.connect.source_id, *target);
    }
}

void release_connect(AppState& app, ui2::UIContext& ui, const CanvasPointer& pointer) {
    ConnectDragState& connect = app.canvas.connect;
    if (connect.active) {
        commit_connect(app, ui, pointer);
    } else if (connect.armed) {
        set_pending_click(app, connect.press_position);
    }
    // Runs in every case, so a connection dropped outside the canvas or without a target leaves
    // nothing armed.
    connect.reset();
}

void release_node_drag(AppState& app, ui2::UIContext& ui, const ui2::input::Input& input) {
    NodeDragState& drag = app.canvas.node_drag;
    if (drag.active) {
        commit_node_drag(app, &ui, input.ctrl_down());
        // The alignment guides belong to the drag and are switched off along with it.
        app.alignment_guides.armed = false;
        return;
    }
    // The node was pressed but never dragged, so this becomes a click and no layout change is
    // committed.
    if (drag.is_pending()) {
        set_pending_click(app, drag.press_position);
        drag.reset();
    }
}

}  // namespace

// Rounds the overrides of one node or subgraph to the grid. Only values that are already
// overridden are touched, so a position or size left to the layout stays that way.
void snap_resized_rect(AppState& app, const std::string& id, glm::vec2 min_size, float cell) {
    // Written as a negation so that NaN is turned away together with zero and negative cells.
    if (!(cell > 0.0f)) return;
    FlowchartState* state = graph_state_part(app.diagram_state);
    if (state == nullptr) return;
    diagram::layout::LayoutOverrides& overrides = state->overrides;
    if (const diagram::DiagramNode* node = state->graph.find_node_by_name(id)) {
        if (overrides.has_position(node->id)) {
            overrides.set_position(node->id, diagram::interaction::snap_to_grid(overrides.position(node->id), cell));
        }
        if (overrides.has_size(node->id)) {
            overrides.set_size(node->id, snapped_size(overrides.size(node->id), min_size, cell));
        }
        // A name found as a node ends here, even if it had no overrides, and is never looked up as
        // a subgraph.
        return;
    }
    const diagram::DiagramSubgraph* subgraph = state->graph.find_subgraph_by_name(id);
    if (subgraph == nullptr) return;
    const auto found = overrides.group_overrides().find(subgraph->id);
    if (found == overrides.group_overrides().end()) return;
    // Taken as a copy, because the position setter below writes to the same overrides before the
    // size is read.
    const diagram::layout::GroupOverride group = found->second;
    if (group.has_position) {
        overrides.set_group_position(subgraph->id, diagram::interaction::snap_to_grid(group.position, cell));
    }
    if (group.has_size) overrides.set_group_size(subgraph->id, snapped_size(group.size, min_size, cell));
}

void commit_resize(AppState& app, ui2::UIContext& ui) {
    ResizeDragState& resize = app.canvas.resize;
    if (resize.active) {
        // These values are copied out of the resize state, and the callback captures the copies,
        // so it does not depend on that state while the commit runs.
        const std::string id = resize.node_id;
        const glm::vec2 min_size = resize.min_size;
        const float cell = effective_snap_grid(app);
        // Must come before the commit, which would otherwise find the new box in the layout and
        // see no change from the start.
        restore_resize_start_box(app);
        // Snapping is passed in as a callback, so it takes place inside the commit and not as a
        // separate change after it.
        finalize_layout_commit(
            app, &ui, {id}, [&app, id, min_size, cell] { snap_resized_rect(app, id, min_size, cell); }, false, {});
    } else if (resize.armed) {
        set_pending_click(app, resize.press_position);
    }
    app.canvas.resize.reset();
}

void handle_canvas_pointer_release(AppState& app, ui2::UIContext& ui, const ui2::input::Input& input,
                                   const CanvasPointer& pointer) {
    if (!input.mouse_released(kPrimaryButton)) return;
    release_marquee(app);
    if (app.canvas.resize.armed || app.canvas.resize.active) commit_resize(app, ui);
    release_connect(app, ui, pointer);
    if (app.canvas.gantt_drag.pending || app.canvas.gantt_drag.active) commit_gantt_bar_drag(app, ui);
    release_node_drag(app, ui, input);
    // Cleared on any release of the primary button, even one outside the canvas, since that button
    // also drives the space pan.
    app.view.space_pan = false;
}

}  // namespace app
