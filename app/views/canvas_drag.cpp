/*
 * Turns pointer movement with the primary button held into resize, connect, node move, Gantt bar
 * and marquee updates. handle_canvas_pointer_drag runs one step per gesture, and each step leaves
 * early unless its own state in app.canvas is armed or active. A gesture becomes active once the
 * pointer is far enough from its press point, and from then on its result is computed from the
 * values saved at the press. The drop target is updated before the nodes move, because a changed
 * target forces a move even when the pointer stands still. Node moves pass through
 * snap_drag_delta, which also fills the guide lines in app.alignment_guides.
 */
#include "app/views/canvas_drag.hpp"

#include <cmath>
#include <limits>

#include "app/canvas/active_state.hpp"
#include "app/edits/active_document.hpp"
#include "app/edits/move_capture.hpp"
#include "app/rebuild/layout_tuning.hpp"
#include "app/views/canvas_press.hpp"
#include "app/views/marquee.hpp"
#include "app/views/view_factory.hpp"
#include "diagram/interaction/bounds_geometry.hpp"
#include "diagram/interaction/gantt_geometry.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {

namespace {

using diagram::interaction::GuideKind;
using diagram::interaction::GuideLine;

constexpr float kGuideScreenThreshold = 8.0f;
// Bounds the walk up the parents, so a chain that loops back on itself still ends.
constexpr std::int32_t kMaxSubgraphDepth = 32;

float distance(glm::vec2 a, glm::vec2 b) {
    const glm::vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

// Uses the current viewport, so a press point kept in screen pixels is mapped with the same pan
// and zoom as the pointer it is compared with.
glm::vec2 world_of_screen(const AppState& app, const CanvasPointer& pointer, glm::vec2 screen) {
    return diagram::interaction::screen_to_canvas(screen - pointer.canvas_position,
                                                  canvas_pointer_viewport(app, pointer));
}

// One axis: the nearest of the box's three lines to a candidate within the threshold.
struct AxisSnap {
    float shift = 0.0f;
    // Points into the vector given to snap_axis, so it holds only while that vector is left
    // unchanged. Null means no line was in range, and shift is then 0.
    const diagram::interaction::AlignmentLine* line = nullptr;
};

AxisSnap snap_axis(float low, float high, const std::vector<diagram::interaction::AlignmentLine>& lines,
                   float threshold) {
    AxisSnap best;
    float best_gap = threshold;
    // Low edge, center and high edge. A box from 100 to 140 has lines at 100, 120 and 140; a
    // candidate at 123 with threshold 8 is 3 from the center, so the shift is 3.
    const float own[3] = {low, (low + high) * 0.5f, high};
    for (const diagram::interaction::AlignmentLine& line : lines) {
        for (const float at : own) {
            const float gap = std::abs(line.position - at);
            // A gap equal to the threshold still counts for the first match. After that a strictly
            // smaller gap is needed, so on a tie the earlier candidate, and the earlier of low,
            // center and high, is kept.
            if (gap <= best_gap && (best.line == nullptr || gap < best_gap)) {
                best_gap = gap;
                best.shift = line.position - at;
                best.line = &line;
            }
        }
    }
    return best;
}

// Writes the rectangle twice: into the overrides and into the current layout box, so the new size
// shows without running the layout again. Nodes are looked up before subgraphs, and a name that
// matches neither changes nothing.
void set_rect_override(FlowchartState& state, const std::string& id, glm::vec2 position, glm::vec2 size) {
    if (const diagram::DiagramNode* node = state.graph.find_node_by_name(id)) {
        state.overrides.set_position(node->id, position);
        state.overrides.set_size(node->id, size);
        if (auto box = state.layout.nodes.find(node->id); box != state.layout.nodes.end()) {
            box->second.x = position.x;
            box->second.y = position.y;
            box->second.width = size.x;
            box->second.height = size.y;
        }
        return;
    }
    if (const diagram::DiagramSubgraph* subgraph = state.graph.find_subgraph_by_name(id)) {
        state.overrides.set_group_position(subgraph->id, position);
        state.overrides.set_group_size(subgraph->id, size);
        if (auto box = state.layout.subgraph_boxes.find(subgraph->id); box != state.layout.subgraph_boxes.end()) {
            box->second = ui2::Rect{position.x, position.y, size.x, size.y};
        }
    }
}

// The subgraph is the other one or lies inside it, parents followed at most 32 levels.
bool subgraph_within(const diagram::DiagramGraph& graph, std::uint32_t id, std::uint32_t outer) {
    // Tests the start id and up to 32 parents. An id of 0 means there is no parent, which ends the
    // walk with false.
    for (std::int32_t level = 0; level <= kMaxSubgraphDepth && id != 0; ++level) {
        if (id == outer) return true;
        const diagram::DiagramSubgraph* subgraph = graph.find_subgraph(id);
        if (subgraph == nullptr) return false;
        id = subgraph->parent_id;
    }
    return false;
}

// The box holds x, y, width and height in that order, and points on its border count as inside.
bool box_holds(const glm::vec4& box, glm::vec2 point) {
    return point.x >= box.x && point.y >= box.y && point.x <= box.x + box.z && point.y <= box.y + box.w;
}

void update_connect_drag(AppState& app, const ui2::input::Input& input, const CanvasPointer& pointer,
                         glm::vec2 world) {
    ConnectDragState& connect = app.canvas.connect;
    arm_gesture_past_threshold(connect.armed, connect.active, connect.press_position, input, pointer.pointer);
    if (!connect.active || !input.mouse_down(kPrimaryButton)) return;
    connect.pointer = world;
    // An empty id records that nothing connectable is under the pointer, which also clears a
    // target found earlier in the drag.
    connect.target_id =
        connect_target_under_pointer(app, pointer.local(), canvas_pointer_viewport(app, pointer)).value_or("");
    bump_view_generation(app);
}

void update_drop_target(AppState& app, const ui2::input::Input& input, glm::vec2 world) {
    NodeDragState& drag = app.canvas.node_drag;
    DropTarget target;
    // Without Ctrl, a model or write access the target stays at its default, so releasing Ctrl
    // during a drag clears the stored one below.
    if (drag.active && input.ctrl_down() && app.canonical.has_model && !active_document_in_read_only_area(app)) {
        target = drop_target_at(app, world);
    }
    const DropTarget stored{drag.drop_target_kind, drag.drop_target_subgraph, drag.drop_target_node,
                            static_cast<std::uint32_t>(drag.drop_target_lane)};
    if (target == stored) return;
    drag.drop_target_kind = target.kind;
    drag.drop_target_subgraph = target.subgraph;
    drag.drop_target_node = target.node;
    drag.drop_target_lane = static_cast<std::int32_t>(target.lane);
    // Makes move_dragged_nodes see a changed pointer on its next run. Otherwise pressing or
    // releasing Ctrl with the pointer at rest would change the target without moving the nodes or
    // refreshing the view.
    drag.last_pointer = kNoDragPointer;
}

std::unordered_set<std::string> moving_ids(const NodeDragState& drag) {
    std::unordered_set<std::string> ids;
    if (drag.moves_several()) {
        for (const auto& entry : drag.origins) ids.insert(entry.first);
    } else {
        ids.insert(drag.anchor_id);
    }
    return ids;
}

void activate_node_drag(AppState& app, const ui2::input::Input& input, const CanvasPointer& pointer) {
    NodeDragState& drag = app.canvas.node_drag;
    if (!drag.is_pending() || !input.mouse_down(kPrimaryButton)) return;
    if (distance(pointer.pointer, drag.press_position) < kGestureThreshold) return;
    drag.active = true;
    const std::unordered_set<std::string> moving = moving_ids(drag);
    std::vector<std::string> raised(moving.begin(), moving.end());
    // The set has no defined order, so sorting makes the order of raising depend on the ids alone.
    std::sort(raised.begin(), raised.end());
    raise_nodes_to_front(app, raised);
    AnyViewBehavior holder = make_view_behavior_for_type(app);
    if (const IDiagramViewBehavior* behavior = holder.get()) {
        // The candidate lines are gathered once, when the drag starts, and snap_drag_delta reuses
        // them on later moves. The moving ids are passed along so the behavior can tell them from
        // the nodes that stay.
        app.alignment_guides.candidates = behavior->guide_lines(moving);
        app.alignment_guides.armed = true;
    }
}

void move_dragged_nodes(AppState& app, const ui2::input::Input& input, const CanvasPointer& pointer,
                        glm::vec2 world) {
    NodeDragState& drag = app.canvas.node_drag;
    // Skips the work when the pointer has not moved since the last applied step, unless
    // update_drop_target has cleared last_pointer.
    if (!drag.active || !input.mouse_down(kPrimaryButton) || pointer.pointer == drag.last_pointer) return;
    drag.last_pointer = pointer.pointer;
    AnyViewBehavior holder = make_view_behavior_for_type(app);
    IDiagramViewBehavior* behavior = holder.get();
    if (behavior == nullptr) return;
    // This is the full distance from the press, not the step since the last call. It is added to
    // the saved start positions below, so snapping and rounding do not add up over a long drag.
    const glm::vec2 raw = world - world_of_screen(app, pointer, drag.press_position);
    const glm::vec2 delta =
        snap_drag_delta(app, *behavior, raw, canvas_pointer_viewport(app, pointer), pointer.canvas_position);
    if (drag.moves_several()) {
        std::unordered_map<std::string, glm::vec2> positions;
        positions.reserve(drag.origins.size());
        for (const auto& [id, start] : drag.origins) positions.emplace(id, start + delta);
        behavior->set_node_positions(positions);
    } else {
        behavior->set_node_position(drag.anchor_id, drag.anchor_start + delta, drag.make_room);
    }
    bump_view_generation(app);
}

void update_marquee(AppState& app, const ui2::input::Input& input, const CanvasPointer& pointer, glm::vec2 world) {
    CanvasInteractionState& canvas = app.canvas;
    if (!input.mouse_down(kPrimaryButton)) return;
    if (canvas.marquee_pressed && !canvas.marquee_active &&
        distance(pointer.pointer, canvas.marquee_press) >= kGestureThreshold) {
        canvas.marquee_active = true;
        // Once the marquee is under way, the press must no longer count as a click.
        app.view.click_candidate = false;
    }
    if (canvas.marquee_active) canvas.marquee_end = world;
}

}  // namespace

// Returns true just on the call that switches the gesture on, so a caller can do one-time work
// there. A distance equal to the threshold is enough, and a gesture that is already active gives
// false.
bool arm_gesture_past_threshold(bool armed, bool& active, glm::vec2 press, const ui2::input::Input& input,
                                glm::vec2 pointer) {
    if (!armed || active || !input.mouse_down(kPrimaryButton)) return false;
    if (distance(pointer, press) < kGestureThreshold) return false;
    active = true;
    return true;
}

AlignmentSnap compute_alignment_snap(const AlignmentBox& box, glm::vec2 delta,
                                     const diagram::interaction::AlignmentLines& candidates, float threshold) {
    AlignmentSnap snap;
    snap.delta = delta;
    const AxisSnap x = snap_axis(box.min_x, box.max_x, candidates.vertical, threshold);
    const AxisSnap y = snap_axis(box.min_y, box.max_y, candidates.horizontal, threshold);
    snap.delta += glm::vec2{x.shift, y.shift};
    if (x.line != nullptr) {
        // The box also moves by the snap of the other axis, so that shift is added before the
        // guide is stretched to cover it. A line from 0 to 50 with a box from 80 to 120 and a y
        // shift of 4 gives a guide from 0 to 124.
        const float low = std::min(x.line->from, box.min_y + y.shift);
        const float high = std::max(x.line->to, box.max_y + y.shift);
        snap.guides.push_back(GuideLine{GuideKind::vertical, x.line->position, low, high, 0});
    }
    if (y.line != nullptr) {
        const float low = std::min(y.line->from, box.min_x + x.shift);
        const float high = std::max(y.line->to, box.max_x + x.shift);
        snap.guides.push_back(GuideLine{GuideKind::horizontal, y.line->position, low, high, 0});
    }
    return snap;
}

// Alignment comes before the grid: if one axis meets a candidate line, the aligned delta is
// returned as it is, and the grid applies just when no line matched or guides are off. The guide
// lines are replaced on both paths, so old ones do not linger.
glm::vec2 snap_drag_delta(AppState& app, const IDiagramViewBehavior& behavior, glm::vec2 delta,
                          const diagram::render::RenderViewport& viewport, glm::vec2 canvas_origin) {
    const NodeDragState& drag = app.canvas.node_drag;
    AlignmentGuides& guides = app.alignment_guides;
    const float cell = effective_snap_grid(app);
    const auto grid = [&](glm::vec2 d) {
        // Written as a negation so that NaN, like zero or a negative cell, turns the grid off.
        if (!(cell > 0.0f)) return d;
        // Snaps the anchor's final position and not the delta, so an anchor that began off the
        // grid lands on it. With the anchor at 13, a delta of 4 and 17 snapping to 20, the result
        // is 7. The other nodes shift by the same amount and keep their spacing.
        return diagram::interaction::snap_to_grid(drag.anchor_start + d, cell) - drag.anchor_start;
    };
    if (!app.settings.canvas.smart_guides_enabled || !guides.armed) {
        guides.lines.clear();
        return grid(delta);
    }
    const float zoom = viewport.zoom > 0.0f ? viewport.zoom : 1.0f;
    std::unordered_map<std::string, glm::vec2> starts = drag.origins;
    if (starts.empty()) starts.emplace(drag.anchor_id, drag.anchor_start);
    // Dividing by the zoom keeps the reach constant on screen: 8 pixels are 4 canvas units at zoom
    // 2 and 16 at zoom 0.5.
    const AlignmentSnap snap = compute_alignment_snap(behavior.alignment_candidates(starts, delta), delta,
                                                      guides.candidates, kGuideScreenThreshold / zoom);
    guides.lines = diagram::interaction::guides_to_screen(snap.guides, viewport);
    for (GuideLine& line : guides.lines) {
        const bool vertical = line.kind == GuideKind::vertical;
        // Adds the canvas origin to place the guides in the window. A vertical guide has its
        // position on x and its start and end on y; a horizontal one has them swapped.
        line.position += vertical ? canvas_origin.x : canvas_origin.y;
        line.start += vertical ? canvas_origin.y : canvas_origin.x;
        line.end += vertical ? canvas_origin.y : canvas_origin.x;
    }
    if (snap.guides.empty()) return grid(delta);
    return snap.delta;
}

// Looks for a target in order: a container node, then the innermost plain subgraph and its lane,
// then the top level. A default target means there is nowhere to drop.
DropTarget drop_target_at(const AppState& app, glm::vec2 world) {
    DropTarget target;
    const FlowchartState* state = graph_state_part(app.diagram_state);
    if (state == nullptr) return target;
    const NodeDragState& drag = app.canvas.node_drag;
    for (const diagram::DiagramNode& node : state->graph.nodes) {
        // Dragged nodes are skipped, since they lie under the pointer and would otherwise be found
        // as their own target. Among the rest the first hit in graph order wins.
        if (node.is_container() == 0 || node.name == drag.anchor_id || drag.origins.count(node.name) != 0) continue;
        const auto box = state->layout.nodes.find(node.id);
        if (box == state->layout.nodes.end()) continue;
        if (box_holds({box->second.x, box->second.y, box->second.width, box->second.height}, world)) {
            target.kind = DropTargetKind::node;
            target.node = node.id;
            return target;
        }
    }
    if (drag.start_bounds.empty()) return target;
    const diagram::DiagramSubgraph* best = nullptr;
    std::int32_t best_depth = -1;
    float best_area = 0.0f;
    bool in_other_frame = false;
    for (const auto& [name, box] : drag.start_bounds) {
        if (!box_holds(box, world)) continue;
        const diagram::DiagramSubgraph* subgraph = state->graph.find_subgraph_by_name(name);
        if (subgraph == nullptr || subgraph->is_concurrency_lane()) continue;
        if (!subgraph->is_plain()) {
            // A frame that is not plain cannot take the drop, but it is remembered so that a point
            // inside it is not mistaken for the top level.
            in_other_frame = true;
            continue;
        }
        const std::int32_t depth = subgraph->nesting_depth(state->graph);
        const float area = box.z * box.w;
        // Deeper nesting wins, then the smaller area, then the lower name, so the choice does not
        // depend on the order in which start_bounds is walked.
        const bool better = best == nullptr || depth > best_depth ||
                            (depth == best_depth && (area < best_area || (area == best_area && name < best->name)));
        if (!better) continue;
        best = subgraph;
        best_depth = depth;
        best_area = area;
    }
    if (best != nullptr) {
        if (const diagram::DiagramSubgraph* dragged = state->graph.find_subgraph_by_name(drag.dragged_subgraph)) {
            // A subgraph cannot be dropped into itself or one of its descendants, as that would
            // make it its own ancestor.
            if (subgraph_within(state->graph, best->id, dragged->id)) return target;
        }
        target.kind = DropTargetKind::subgraph;
        target.subgraph = best->id;
        // Lanes were passed over above; here the one under the pointer refines the chosen
        // subgraph. If none matches, the subgraph alone is the target.
        for (const diagram::DiagramSubgraph& lane : state->graph.subgraphs) {
            if (!lane.is_concurrency_lane() || lane.parent_id != best->id) continue;
            const auto box = state->layout.subgraph_boxes.find(lane.id);
            if (box == state->layout.subgraph_boxes.end()) continue;
            const ui2::Rect& r = box->second;
            if (box_holds({r.x, r.y, r.width, r.height}, world)) {
                target.lane = lane.id;
                break;
            }
        }
        return target;
    }
    if (!in_other_frame) target.kind = DropTargetKind::top_level;
    return target;
}

void update_resize_drag(AppState& app, const ui2::input::Input& input, const CanvasPointer& pointer) {
    ResizeDragState& resize = app.canvas.resize;
    arm_gesture_past_threshold(resize.armed, resize.active, resize.press_position, input, pointer.pointer);
    if (!resize.active || !input.mouse_down(kPrimaryButton)) return;
    // Starts from the saved rectangle on each call, so the result depends on the current pointer
    // and not on earlier steps.
    const auto [position, size] = diagram::interaction::resize_rect(
        static_cast<diagram::interaction::Corner>(resize.corner), resize.saved_position, resize.saved_size,
        canvas_world_point(app, pointer), resize.min_size);
    if (FlowchartState* state = graph_state_part(app.diagram_state)) {
        set_rect_override(*state, resize.node_id, position, size);
        bump_view_generation(app);
    }
}

void update_gantt_bar_drag(AppState& app, const ui2::input::Input& input, const CanvasPointer& pointer) {
    GanttDragState& drag = app.canvas.gantt_drag;
    if (!drag.pending && !drag.active) return;
    // The mode is settled once, when the threshold is crossed, from the direction moved so far.
    // Later movement does not change it.
    if (arm_gesture_past_threshold(drag.pending, drag.active, drag.press_pointer, input, pointer.pointer)) {
        drag.mode = diagram::interaction::gantt_drag_mode(drag.mode, pointer.pointer - drag.press_pointer,
                                                          app.gantt_layout_toggle);
    }
    auto* gantt = std::get_if<GanttState>(&app.diagram_state);
    if (!drag.active || !input.mouse_down(kPrimaryButton) || gantt == nullptr) return;
    diagram::layout::gantt::GanttLayoutResult& chart = gantt->layout;
    // px_per_day is a divisor below, so a chart without a positive scale is left alone.
    if (!(chart.px_per_day > 0.0f)) return;
    const glm::vec2 world = canvas_world_point(app, pointer);
    const glm::vec2 press = world_of_screen(app, pointer, drag.press_pointer);
    if (drag.mode == diagram::interaction::GanttDragMode::reorder) {
        drag.y_offset = world.y - press.y;
        const diagram::interaction::GanttSlot slot = diagram::interaction::gantt_slot_at(chart, world.y);
        drag.slot_section = slot.section;
        drag.slot_task_index = slot.task;
        drag.slot_model_index = diagram::interaction::gantt_model_index(gantt->model, chart, slot);
    } else {
        // Rounds to whole days, halves away from zero: at 20 units per day, moving 50 units gives
        // 2.5 and so 3 days, and -50 gives -3.
        const auto days = static_cast<std::int32_t>(std::lroundf((world.x - press.x) / chart.px_per_day));
        if (drag.mode == diagram::interaction::GanttDragMode::resize_end) {
            drag.end_delta = days;
        } else {
            drag.day_delta = days;
        }
    }
    drag.apply_preview(chart);
    bump_view_generation(app);
}

void handle_canvas_pointer_drag(AppState& app, ui2::UIContext&, const ui2::input::Input& input,
                                const CanvasPointer& pointer) {
    const glm::vec2 world = canvas_world_point(app, pointer);
    update_resize_drag(app, input, pointer);
    update_connect_drag(app, input, pointer, world);
    update_drop_target(app, input, world);
    activate_node_drag(app, input, pointer);
    move_dragged_nodes(app, input, pointer, world);
    update_gantt_bar_drag(app, input, pointer);
    update_marquee(app, input, pointer, world);
}

}  // namespace app
