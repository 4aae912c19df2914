/*
 * Turns a finished canvas gesture into document commands and keeps the drawn layout in step with
 * them. finalize_layout_commit captures node layouts, runs the edit, captures them again and
 * builds one composite command from the difference. A pure geometry move may be applied directly
 * and only its edges rerouted; other changes go through apply_canonical_change. When a move
 * without accompanying commands is applied, the routes at the moved nodes are read back from the
 * layout and recorded as edge waypoints. The order matters: before layouts must be taken ahead of
 * the edit, and routes can be read only after rerouting.
 */
#include "app/views/layout_commit.hpp"

#include <new>
#include <variant>

#include "app/bootstrap/canvas_frame.hpp"
#include "app/canvas/active_state.hpp"
#include "app/edits/active_document.hpp"
#include "app/pipeline/build_context.hpp"
#include "app/pipeline/document_status.hpp"
#include "app/pipeline/status_location.hpp"
#include "app/edits/active_view_rebuild.hpp"
#include "app/edits/move_capture.hpp"
#include "app/edits/node_identity.hpp"
#include "app/log_message.hpp"
#include "app/pipeline/view_navigation.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/render/render_cache.hpp"
#include "layout/pipeline/routing_pipeline.hpp"
#include "layout/routing/apply_overrides_and_reroute.hpp"
#include "model/command/command_history.hpp"
#include "util/format_placeholder.hpp"

namespace app {

namespace {

using model::command::EdgeEntries;
using model::command::NodeEntries;

// Takes ownership of the commands in order, drops null entries and leaves the caller's list empty.
// For example, {a, null, b} becomes a composite of a and b. The result is never null, even if
// there was nothing to wrap.
std::unique_ptr<model::command::ICanonicalCommand> composite_of(CommitCommands& commands) {
    std::vector<std::unique_ptr<model::command::ICanonicalCommand>> children;
    children.reserve(commands.size());
    for (auto& command : commands) {
        if (command) children.push_back(std::move(command));
    }
    commands.clear();
    return std::make_unique<model::command::CompositeCanonicalCommand>(std::move(children));
}

// A missing route and an empty one both give nullopt, so callers never record an edge without
// points.
std::optional<model::EdgeLayout> route_record(const diagram::layout::LayoutResult& layout, std::uint32_t edge_id) {
    const auto route = layout.edge_routes.find(edge_id);
    if (route == layout.edge_routes.end() || route->second.empty()) return std::nullopt;
    model::EdgeLayout record;
    record.waypoints.reserve(route->second.size());
    for (const glm::vec2& point : route->second) record.waypoints.push_back({point.x, point.y});
    // Marks the points as router output. capture_drag_routed_edge_entries leaves alone only edges
    // whose layout in the view has origin Stored.
    record.origin = model::GeometryOrigin::NotPersisted;
    return record;
}

// The relationships drawn by an edge at one of the elements' nodes.
std::unordered_set<std::string> relationships_at(const FlowchartState& state,
                                                 const std::unordered_set<std::string>& element_ids) {
    // The state maps nodes to elements, so the map is inverted once here for lookup by element. If
    // two nodes show the same element, emplace keeps the first one met.
    std::unordered_map<std::string, std::string> node_of_element;
    for (const auto& [node, element] : state.node_elements) node_of_element.emplace(element, node);
    std::unordered_set<std::uint32_t> nodes;
    for (const std::string& element : element_ids) {
        const auto node = node_of_element.find(element);
        if (node == node_of_element.end()) continue;
        if (const diagram::DiagramNode* found = state.graph.find_node_by_name(node->second)) nodes.insert(found->id);
    }
    std::unordered_set<std::string> relationships;
    for (const diagram::DiagramEdge& edge : state.graph.edges) {
        // One touched end is enough: with nodes {3}, an edge 3 to 7 is kept and an edge 5 to 7 is
        // skipped. Edges hold numeric ids, which is why names were resolved to node ids above.
        if (nodes.count(edge.from) == 0 && nodes.count(edge.to) == 0) continue;
        if (std::optional<std::string> relationship = state.edge_index.relationship_for_edge(edge.id)) {
            relationships.insert(std::move(*relationship));
        }
    }
    return relationships;
}

// Fills after with the current routes, keyed by relationship. With moved_only it first tries just
// the edges at the given elements.
void capture_routes(const FlowchartState& state, const std::unordered_set<std::string>& element_ids, bool moved_only,
                    EdgeEntries& after) {
    if (moved_only && !element_ids.empty()) {
        for (const std::string& relationship : relationships_at(state, element_ids)) {
            const std::optional<std::uint32_t> edge = state.edge_index.edge_for_relationship(relationship);
            if (!edge) continue;
            if (std::optional<model::EdgeLayout> record = route_record(state.layout, *edge)) {
                after.emplace(relationship, std::move(*record));
            }
        }
        // If no route was found at the moved elements, control falls through and the routes of the
        // whole diagram are captured instead.
        if (!after.empty()) return;
    }
    for (const auto& [relationship, edge] : state.edge_index.edge_by_relationship) {
        if (std::optional<model::EdgeLayout> record = route_record(state.layout, edge)) {
            after.emplace(relationship, std::move(*record));
        }
    }
}

// The live drag has moved the laid-out boxes the before layouts fall back
// on; a dragged node the view stores nothing for was at its drag origin.
void restore_drag_origins(const AppState& app, NodeEntries& before) {
    const model::View* view = app.canonical.document->find_view(active_view_id(app));
    for (const auto& [node_id, origin] : app.canvas.node_drag.origins) {
        const std::string* element_id = element_ref_for_node(app, node_id);
        // A layout stored in the view takes precedence over the drag origin. Without a view
        // nothing counts as stored, so the origin is used.
        if (element_id == nullptr || (view != nullptr && view->layout.nodes.count(*element_id) != 0)) continue;
        const auto entry = before.find(*element_id);
        // Only entries already captured are corrected; none are added. Size and the other fields
        // keep their captured values.
        if (entry == before.end()) continue;
        entry->second.x = origin.x;
        entry->second.y = origin.y;
    }
}

// Raising alone, or storing a box where it was laid out, moves nothing.
bool moves_anything(const NodeEntries& before, const NodeEntries& after) {
    for (const auto& [element_id, now] : after) {
        // An element with no earlier entry counts as moved. Positions are compared exactly, so any
        // difference in x or y is a move.
        const auto was = before.find(element_id);
        if (was == before.end() || was->second.has_position != now.has_position || was->second.x != now.x ||
            was->second.y != now.y) {
            return true;
        }
        // Size matters only when the new entry carries one: a box still at (40, 10) whose width
        // goes from 100 to 120 counts as a change.
        if (now.has_size && (was->second.w != now.w || was->second.h != now.h)) return true;
    }
    return false;
}

// A layout-only change of a text document needs no rebuild: the canvas
// already shows it, and only the edges are routed again around it.
bool applies_in_place(const AppState& app, const model::command::ICanonicalCommand& command) {
    // The graph state test comes last but matters most to apply_move_in_place, which dereferences
    // that pointer without checking it again.
    return !command.edits_model() && command.layout_impact() == model::command::LayoutImpact::Geometry &&
           !document_mutation_busy(app) && !app.previewing_local_history && !active_document_is_yaml(app) &&
           has_active_view(app) && graph_state_part(app.diagram_state) != nullptr;
}

// The laid-out boxes of the moved nodes as they were before the gesture, so
// that the router sees them move.
diagram::layout::LayoutResult layout_before_move(const AppState& app, const FlowchartState& state,
                                                 const std::vector<std::string>& node_ids, const NodeEntries& before) {
    // Works on a copy, so the live layout keeps the new positions. If a node went from x 40 to 90,
    // the copy says 40 while state.layout still says 90. Only x and y are put back; sizes stay as
    // they are now.
    diagram::layout::LayoutResult base = state.layout;
    for (const std::string& node_id : node_ids) {
        const std::string* element_id = element_ref_for_node(app, node_id);
        const diagram::DiagramNode* node = state.graph.find_node_by_name(node_id);
        if (element_id == nullptr || node == nullptr) continue;
        const auto was = before.find(*element_id);
        const auto box = base.nodes.find(node->id);
        // Without an earlier recorded position there is nothing to go back to, so the box stays
        // where the current layout has it.
        if (was == before.end() || box == base.nodes.end() || !was->second.has_position) continue;
        box->second.x = was->second.x;
        box->second.y = was->second.y;
    }
    return base;
}

// Applies the command to the document and records it in history before routing starts. From then
// on the edit stands, which is why a routing failure is logged and handled but still reported as
// Applied. The caller must have checked applies_in_place first.
EditResult apply_move_in_place(AppState& app, std::unique_ptr<model::command::ICanonicalCommand> command,
                               const diagram::layout::LayoutResult& base) {
    model::command::CommandHistory::apply_command(*command, *app.canonical.document);
    app.history.push(command);
    app.last_edit_target = 0;
    FlowchartState& state = *graph_state_part(app.diagram_state);
    try {
        const pipeline::BuildContext build = pipeline::make_active_build_context(app, 0);
        const diagram::layout::LayoutConfig config = pipeline::layout_config_for(build);
        diagram::layout::DragRoutingContext routing;
        // routing only points at config, so config has to stay alive until the reroute below has
        // finished.
        routing.config = &config;
        app.prepare_drag_routing(state.kind, state.graph, base, true, routing);
        diagram::layout::apply_overrides_and_reroute(state.layout, base, state.overrides, state.graph, config,
                                                     *routing.pipeline);
    } catch (const std::exception& error) {
        handle_routing_failure(app, log_layout_failure("router", LayoutStage::edge_routing, error));
        return EditResult::Applied;
    }
    // The changed marks are cleared only after the reroute, which is handed these overrides. The
    // failure path returns earlier and leaves both the marks and the view generation untouched
    // here.
    state.overrides.clear_changed();
    ++app.view.view_generation;
    return EditResult::Applied;
}

bool is_graph_state(const DiagramState& state) {
    // A variant left without a value by a failed assignment raises an exception here instead of
    // passing for a non-graph diagram.
    if (state.valueless_by_exception()) throw std::bad_variant_access();
    return graph_state_part(state) != nullptr;
}

}  // namespace

// The list is emptied whatever the result, so a caller cannot retry with the same vector.
EditResult apply_commit_commands(AppState& app, ui2::UIContext* ui, CommitCommands& commands, ReadBackRule rule) {
    return apply_canonical_change(app, ui, composite_of(commands), rule);
}

// Tries to join the waypoints to the current history entry first, and submits them as a change of
// their own only if that is declined. This relies on attach_to_current leaving the pointer intact
// when it returns false. A null command is rejected.
EditResult record_edge_waypoints(AppState& app, ui2::UIContext* ui,
                                 std::unique_ptr<model::command::ICanonicalCommand> waypoints) {
    if (!waypoints) return EditResult::Rejected;
    if (app.history.attach_to_current(waypoints, *app.canonical.document)) return EditResult::Applied;
    return apply_canonical_change(app, ui, std::move(waypoints));
}

// Sorts the captured routes by what the view holds for each edge. No entry puts the edge in
// unstored, an entry with origin Stored removes it from the capture, and any other entry is copied
// to before. So each edge left in after is also in exactly one of before and unstored.
DragEdgeCapture capture_drag_routed_edge_entries(AppState& app, const std::string& view_id,
                                                 const std::unordered_set<std::string>& element_ids, bool moved_only) {
    DragEdgeCapture capture;
    try {
        const FlowchartState* state = active_graph_diagram_state(app);
        if (state == nullptr || !app.canonical.document) return capture;
        const model::View* view = app.canonical.document->find_view(view_id);
        if (view == nullptr) return capture;
        capture_routes(*state, element_ids, moved_only, capture.after);
        for (auto entry = capture.after.begin(); entry != capture.after.end();) {
            const auto stored = view->layout.edges.find(entry->first);
            if (stored == view->layout.edges.end()) {
                capture.unstored.insert(entry->first);
            } else if (stored->second.origin == model::GeometryOrigin::Stored) {
                // erase already returns the next entry, so the increment at the end of the loop
                // must be skipped.
                entry = capture.after.erase(entry);
                continue;
            } else {
                capture.before.emplace(entry->first, stored->second);
            }
            ++entry;
        }
    } catch (const std::bad_alloc& error) {
        if (log_enabled(kLogError)) {
            const std::string line = util::format_placeholder(
                "capture_drag_routed_edge_entries: allocation failed ({}) \xE2\x80\x94 drag geometry capture dropped "
                "for view {}",
                error.what());
            log_message(kLogError, util::format_placeholder(line, view_id));
        }
        // Returns a fresh empty result rather than the half-filled capture, whose sets might not
        // match each other. finalize_layout_commit then records no waypoints, while the move
        // itself stays applied.
        return {};
    }
    return capture;
}

void finalize_layout_commit(AppState& app, ui2::UIContext* ui, const std::vector<std::string>& node_ids,
                            const std::function<void()>& edit, bool bring_to_front, CommitCommands commands) {
    // Checked before any state is captured, so a missing edit leaves everything untouched.
    if (!edit) throw std::bad_function_call();
    const bool has_model = app.canonical.has_model && app.canonical.document.has_value();
    PositionSnapshot positions;
    NodeEntries before;
    // Must run before edit(), because afterwards the old positions can no longer be read from the
    // canvas.
    if (has_model) {
        positions = snapshot_position_overrides(app);
        before = capture_layout_before(app, node_ids);
        restore_drag_origins(app, before);
    }
    edit();
    // The culled draw keeps box geometry between frames; the edit moved boxes.
    diagram::render::forget_layout_geometry(app.render_cache);
    if (!has_model || (before.empty() && commands.empty())) return;

    if (is_graph_state(app.diagram_state)) graph_state_part(app.diagram_state)->overrides.clear_changed();
    std::vector<std::string> after_ids = node_ids;
    for (std::string& side : collect_side_moved_nodes(app, positions, before)) after_ids.push_back(std::move(side));
    // Repeated because before was passed to the side-node collection in between, so entries it may
    // have added get their drag origins too.
    restore_drag_origins(app, before);
    NodeEntries after = capture_layout_after(app, after_ids, bring_to_front);
    clear_stale_lock_seeds(before, after);
    const bool moved = moves_anything(before, after);
    // Without movement, accompanying commands alone still go on to be committed, just without a
    // move command.
    if (!moved && commands.empty()) return;

    const std::string view_id = active_view_id(app);
    std::unordered_set<std::string> element_ids;
    for (const auto& entry : after) element_ids.insert(entry.first);

    CommitCommands all;
    all.reserve(commands.size() + 1);
    // The move command consumes before, yet layout_before_move needs it later. The copy is made
    // only when no other commands ride along, since that path never reroutes in place.
    const NodeEntries before_copy = commands.empty() ? before : NodeEntries{};
    if (moved) {
        all.push_back(std::make_unique<model::command::MoveNodesCommand>(view_id, std::move(before), after));
    }
    const bool rides_along = !commands.empty();
    for (auto& command : commands) all.push_back(std::move(command));

    if (rides_along) {
        // The move and its accompanying commands go in as one composite. If that is blocked, the
        // canvas already shows the edit but the document did not take it, so the view is rebuilt.
        // No waypoints are captured on this path.
        if (apply_commit_commands(app, ui, all, ReadBackRule::Strict) == EditResult::Blocked) {
            rebuild_after_canvas_commit(app);
        }
        return;
    }
    std::unique_ptr<model::command::ICanonicalCommand> move = composite_of(all);
    const EditResult result =
        applies_in_place(app, *move)
            ? apply_move_in_place(app, std::move(move),
                                  layout_before_move(app, *graph_state_part(app.diagram_state), after_ids, before_copy))
            : apply_canonical_change(app, ui, std::move(move));
    diagram::render::forget_layout_geometry(app.render_cache);
    if (result == EditResult::Blocked) rebuild_after_canvas_commit(app);
    if (result != EditResult::Applied) return;
    // Reached only once the move is applied, so the layout is read after any in-place reroute.
    // Passing true prefers the edges at the moved elements.
    DragEdgeCapture capture = capture_drag_routed_edge_entries(app, view_id, element_ids, true);
    if (capture.after.empty()) return;
    record_edge_waypoints(app, ui,
                          std::make_unique<model::command::SetEdgeWaypointsCommand>(
                              view_id, capture.before, capture.after, std::move(capture.unstored),
                              *app.canonical.document));
}

}  // namespace app
