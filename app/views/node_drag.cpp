/*
 * Carries a node drag from press to drop. At the press, begin_node_drag settles the selection,
 * collects the starting positions and returns the anchor id, while capture_drag_start_snapshot
 * keeps the subgraph bounds and the selection. At the drop, commit_node_drag reads that state from
 * app.canvas.node_drag, commits the snapped layout, offers a single dragged node to a group and
 * clears the drag. Containers need separate handling because their stored positions, and those of
 * subgraphs nested in them, have to travel with the members.
 */
#include "app/views/node_drag.hpp"

#include <algorithm>

#include "app/canvas/active_state.hpp"
#include "app/canvas/canvas_commands.hpp"
#include "app/edits/move_capture.hpp"
#include "app/edits/node_identity.hpp"
#include "app/rebuild/layout_tuning.hpp"
#include "app/views/graph_behaviors.hpp"
#include "app/views/layout_commit.hpp"
#include "app/views/view_factory.hpp"
#include "diagram/interaction/bounds_geometry.hpp"
#include "diagram/render/render_cache.hpp"

namespace app {

namespace {

const FlowchartState* graph_of(const AppState& app) { return graph_state_part(app.diagram_state); }

// The origin is the top left corner of the rectangle. An id without a rectangle is skipped, and a
// repeated id overwrites its earlier entry.
void record_origin(const NodeRects& rects, const std::string& id, DragOrigins& origins) {
    const auto rect = rects.find(id);
    if (rect != rects.end()) origins.insert_or_assign(id, glm::vec2{rect->second.rect.x, rect->second.rect.y});
}

// True when the press lands on one of several selected nodes, so that all of them move. A lone
// selected node does not count.
bool drags_selection(const AppState& app, const std::string& pressed) {
    const CanvasSelection& selection = app.canvas.selection;
    return selection.contains(pressed) && selection.has_multiple();
}

// Subgraphs nested under the container at any depth, lanes left out.
std::vector<const diagram::DiagramSubgraph*> framed_candidates(const diagram::DiagramGraph& graph,
                                                               std::uint32_t container) {
    std::vector<const diagram::DiagramSubgraph*> found;
    std::vector<std::uint32_t> open{container};
    std::unordered_set<std::uint32_t> seen{container};
    while (!open.empty()) {
        const std::uint32_t parent = open.back();
        open.pop_back();
        for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs) {
            // The seen set lets a subgraph be entered once, so the walk ends even if parent ids
            // form a loop.
            if (subgraph.parent_id != parent || !seen.insert(subgraph.id).second) continue;
            open.push_back(subgraph.id);
            // A lane is still put on the open list above, so a subgraph inside a lane is found
            // although the lane itself is left out.
            if (!subgraph.is_concurrency_lane()) found.push_back(&subgraph);
        }
    }
    return found;
}

}  // namespace

std::optional<glm::vec2> position_override_of(const std::string& id, const FlowchartState& state) {
    return GenericDragPolicy::stored_position(state, id);
}

bool is_lane_drop_target(const diagram::DiagramSubgraph& subgraph) noexcept { return subgraph.is_concurrency_lane(); }

bool is_plain_drop_target(const diagram::DiagramSubgraph& subgraph) noexcept {
    return !subgraph.is_concurrency_lane() && subgraph.is_plain();
}

// A subgraph counts as a container when it has members or when another subgraph names it as
// parent. Lanes and empty subgraphs do not.
bool is_drag_container(const AppState& app, const std::string& id) {
    const FlowchartState* state = graph_of(app);
    if (state == nullptr) return false;
    const diagram::DiagramSubgraph* subgraph = state->graph.find_subgraph_by_name(id);
    if (subgraph == nullptr || subgraph->is_concurrency_lane()) return false;
    if (!subgraph->members.empty()) return true;
    return std::any_of(state->graph.subgraphs.begin(), state->graph.subgraphs.end(),
                       [&](const diagram::DiagramSubgraph& child) { return child.parent_id == subgraph->id; });
}

void collect_container_origins(AppState& app, const IDiagramViewBehavior& behavior, const std::string& container,
                               DragOrigins& origins) {
    const FlowchartState* state = graph_of(app);
    if (state == nullptr) return;
    // Adds a position for a container that the behaviour frames and that has a stored override.
    // One without an override has no position to carry along.
    const auto take_stored = [&](const std::string& id) {
        if (!behavior.is_framed_container(app, id)) return;
        if (std::optional<glm::vec2> stored = position_override_of(id, *state)) origins.insert_or_assign(id, *stored);
    };
    take_stored(container);
    const diagram::DiagramSubgraph* subgraph = state->graph.find_subgraph_by_name(container);
    if (subgraph == nullptr) return;
    for (const diagram::DiagramSubgraph* nested : framed_candidates(state->graph, subgraph->id)) {
        take_stored(nested->name);
    }
}

void collect_selection_origins(AppState& app, const IDiagramViewBehavior& behavior, const NodeRects& rects,
                               DragOrigins& origins) {
    for (const std::string& selected : app.canvas.selection.nodes) {
        if (!is_drag_container(app, selected)) {
            record_origin(rects, selected, origins);
            continue;
        }
        for (const std::string& member : behavior.drag_set_for(selected)) {
            // The container's own rectangle is not used as an origin. Its stored position, if it
            // has one, is added by the call after this loop.
            if (member != selected) record_origin(rects, member, origins);
        }
        collect_container_origins(app, behavior, selected, origins);
    }
}

std::string begin_node_drag(AppState& app, const IDiagramViewBehavior& behavior, const std::string& pressed,
                            const NodeRects& rects, DragOrigins& origins) {
    const std::unordered_set<std::string> drag_set = behavior.drag_set_for(pressed);
    CanvasSelection& selection = app.canvas.selection;
    // A set of just the pressed id is a drag of a single node, unless that node is part of a
    // larger selection, which then moves as a whole.
    if (drag_set.size() == 1 && drag_set.count(pressed) == 1) {
        if (drags_selection(app, pressed)) {
            collect_selection_origins(app, behavior, rects, origins);
            return pressed;
        }
        if (!selection.contains(pressed)) selection.select_node(pressed);
        record_origin(rects, pressed, origins);
        return pressed;
    }
    if (drags_selection(app, pressed)) {
        collect_selection_origins(app, behavior, rects, origins);
    } else {
        selection.select_node(pressed);
        for (const std::string& id : drag_set) record_origin(rects, id, origins);
        collect_container_origins(app, behavior, pressed, origins);
    }
    // The anchor should be an id that has an origin. A pressed container without a stored position
    // has none, so the smallest dragged id stands in, chosen by name to be independent of the
    // map's order. With origins c and b and the container pressed, the anchor is b.
    if (origins.empty() || origins.count(pressed) != 0) return pressed;
    const std::string* smallest = nullptr;
    for (const auto& entry : origins) {
        if (smallest == nullptr || entry.first < *smallest) smallest = &entry.first;
    }
    return smallest->empty() ? pressed : *smallest;
}

// The old snapshot is cleared before the graph is looked up, so a view without a graph starts with
// no bounds and not with those of an earlier drag.
void capture_drag_start_snapshot(AppState& app) {
    NodeDragState& drag = app.canvas.node_drag;
    drag.start_bounds.clear();
    if (const FlowchartState* state = graph_of(app)) {
        for (auto& [name, rect] : diagram::interaction::subgraph_bounds_by_name(state->graph, state->layout.subgraph_boxes)) {
            drag.start_bounds.emplace(name, rect);
        }
    }
    drag.start_selection.clear();
    drag.start_selection.insert(app.canvas.selection.nodes.begin(), app.canvas.selection.nodes.end());
}

// Keeps first-seen order and drops duplicates, so ids reached through two dragged nodes are listed
// once. Without a behaviour the id is taken unexpanded.
void append_node_ids(const IDiagramViewBehavior* behavior, const std::string& node_id, std::vector<std::string>& ids) {
    const auto append = [&ids](const std::string& id) {
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    if (behavior == nullptr) {
        append(node_id);
        return;
    }
    for (const std::string& id : behavior->expand_node_ids(node_id)) append(id);
}

// An empty string stands for no target: a view without a graph, an unknown id, a node without an
// element, or a kind other than subgraph and node.
std::string drop_target_model_id(const AppState& app, DropTargetKind kind, std::uint32_t subgraph_id,
                                 std::uint32_t node_id) {
    const FlowchartState* state = graph_of(app);
    if (state == nullptr) return {};
    if (kind == DropTargetKind::subgraph) {
        const diagram::DiagramSubgraph* subgraph = state->graph.find_subgraph(subgraph_id);
        return subgraph != nullptr ? element_id_for_node(app, subgraph->name).value_or(std::string{}) : std::string{};
    }
    if (kind == DropTargetKind::node) {
        const diagram::DiagramNode* node = state->graph.find_node(node_id);
        return node != nullptr ? element_id_for_node(app, node->name).value_or(std::string{}) : std::string{};
    }
    return {};
}

void commit_node_drag(AppState& app, ui2::UIContext* ui, bool) {
    const float cell = effective_snap_grid(app);
    AnyViewBehavior holder = make_view_behavior(app);
    IDiagramViewBehavior* behavior = holder.get();
    NodeDragState& drag = app.canvas.node_drag;

    std::vector<std::string> ids;
    if (drag.moves_several()) {
        ids.reserve(drag.origins.size());
        // Sorted, so that the nodes raised last stack the same way every time.
        std::vector<std::string> keys;
        keys.reserve(drag.origins.size());
        for (const auto& entry : drag.origins) keys.push_back(entry.first);
        std::sort(keys.begin(), keys.end());
        for (const std::string& key : keys) append_node_ids(behavior, key, ids);
    } else {
        append_node_ids(behavior, drag.anchor_id, ids);
    }

    // Handed to finalize_layout_commit below. It holds a reference to the drag and a pointer to
    // the behaviour, so both must stay intact until that call is done.
    const auto snap = [behavior, &drag, cell] {
        if (behavior == nullptr) return;
        if (drag.moves_several()) {
            behavior->move_nodes_snapped(drag.origins, drag.make_room, drag.anchor_id, cell);
        } else {
            behavior->snap_dropped_node(drag.anchor_id, drag.make_room, cell);
        }
    };
    // Read before the commit, so that a changed revision afterwards shows that the commit made an
    // undo step.
    const std::uint64_t revision_before = app.history.revision();
    finalize_layout_commit(app, ui, ids, snap, true, {});
    // Without a canonical model the nodes are raised here directly, and the layout geometry held
    // in the render cache is dropped.
    if (!app.canonical.has_model) {
        raise_nodes_to_front(app, ids);
        diagram::render::forget_layout_geometry(app.render_cache);
    }
    if (!drag.moves_several()) {
        // The drop belongs to the drag's own undo step when the drag made one.
        const std::uint64_t revision = app.history.revision();
        std::optional<std::uint64_t> join;
        // If the revision goes from 7 to 8 and 8 is the tip, the group drop joins step 8. If it
        // stays at 7, join stays empty and the drop is not merged into an older step.
        if (revision != revision_before && app.history.is_tip_at_revision(revision)) join = revision;
        drop_node_into_group(app, ui, drag.anchor_id, join);
    }

    // Comes last because the snap and the group drop both read the anchor and the origins from the
    // drag.
    drag.reset();
    app.alignment_guides.lines.clear();
}

}  // namespace app
