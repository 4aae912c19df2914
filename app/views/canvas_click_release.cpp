/*
 * Carries out a click on the canvas when the primary button is released. handle_canvas_release
 * drops drags, commits an open inline editor and sends flowcharts to flowchart_click and other
 * diagrams to general_click. Both try the targets in a fixed order, fold icons first and empty
 * canvas last, and stop at the first that takes the click. Double clicks are found by the trackers
 * in app.click_trackers, which share app.ui_clock, so the first click has already had its
 * single-click effect when the second arrives.
 */
#include <cmath>

#include "app/canvas/active_state.hpp"
#include "app/canvas/element_properties.hpp"
#include "app/canvas/inline_edit.hpp"
#include "app/desktop/browser.hpp"
#include "app/editor/source_reveal.hpp"
#include "app/edits/move_capture.hpp"
#include "app/explorer/collapsed_containers.hpp"
#include "app/pipeline/link_navigation.hpp"
#include "app/views/canvas_click.hpp"
#include "app/views/canvas_press.hpp"
#include "app/views/view_factory.hpp"
#include "diagram/interaction/hit_test.hpp"
#include "diagram/render/render_config.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace app {

namespace {

constexpr std::string_view kNotePrefix = "__note_";

// The bare prefix is not a note id; at least one character must follow it.
bool is_note_canvas_id(const std::string& id) { return id.size() > kNotePrefix.size() && id.starts_with(kNotePrefix); }

// Gives "A->B" for an edge from A to B, so parallel edges between the same nodes share a key. The
// result is empty when the edge or one of its ends is not in the graph.
std::string edge_key(const FlowchartState& state, std::uint32_t edge_id) {
    const diagram::DiagramEdge* edge = state.graph.find_edge(edge_id);
    if (edge == nullptr) return {};
    const diagram::DiagramNode* from = state.graph.find_node(edge->from);
    const diagram::DiagramNode* to = state.graph.find_node(edge->to);
    if (from == nullptr || to == nullptr) return {};
    return from->name + "->" + to->name;
}

// The tracker's key of the edge; a statement key to reveal in the source.
void click_edge(AppState& app, ui2::UIContext& ui, std::uint32_t edge_id, const std::string& key,
                const std::string& statement) {
    const std::string relationship = hovered_edge_relationship(app, edge_id);
    // The second click asks for the label editor and stops; selecting was done by the first. An
    // edge without a relationship takes the click but neither selects nor opens anything.
    if (app.click_trackers.edges.register_click(key, app.ui_clock)) {
        if (!relationship.empty()) app.modals.canvas_edits.edge_label = EdgeLabelRequest{relationship, 0};
        return;
    }
    if (relationship.empty()) return;
    app.canvas.selection.select_edge(relationship);
    reveal_statement_in_source(app, ui, statement);
}

// Handles reach past the node's box, so a click on one can miss every shape. Without this check it
// would pass for a click on empty canvas and cancel the interaction or, when doubled, add a node.
// It applies to a single selected node whose bounds are known.
bool near_offered_handle(AppState& app, const IDiagramViewBehavior& behavior, glm::vec2 point) {
    if (!app.canvas.selection.has_single()) return false;
    const std::optional<NodeBox> box = behavior.node_bounds(app.canvas.selection.single_id());
    if (!box) return false;
    if (behavior.supports_connect_handles() &&
        diagram::interaction::hit_side_handle(point, box->rect, kHandleMargin)) {
        return true;
    }
    return resize_handles_enabled(app, behavior) && diagram::interaction::hit_corner_handle(point, box->rect, kHandleMargin);
}

void click_empty_canvas(AppState& app, ui2::UIContext& ui, IDiagramViewBehavior& behavior, glm::vec2 point,
                        glm::vec2 local, bool shift) {
    // The tracker is asked first so that it records the click even while an inline edit is active;
    // swapping the operands would lose that click.
    if (app.click_trackers.empty_canvas.register_click(local, app.ui_clock) && !app.canvas.inline_edit.active) {
        if (behavior.can_add_nodes()) behavior.add_node_at(app, ui, point);
        return;
    }
    // The behaviour's own hit test still has a say here, as it may find a node where the earlier
    // tests did not.
    select_node_under_pointer(app, behavior, point, shift);
}

void flowchart_click(AppState& app, ui2::UIContext& ui, FlowchartState& state, const CanvasPointer& pointer,
                     bool shift) {
    const diagram::render::RenderViewport viewport = canvas_pointer_viewport(app, pointer);
    const diagram::interaction::HitOptions options = diagram::render::hit_options_from_config(app.render_config);
    const glm::vec2 local = pointer.local();
    // Two coordinate systems are in use below: local is in canvas pixels and goes with the
    // viewport, while point is already in diagram units. Mixing them up goes unnoticed at zoom 1
    // with no offset and fails elsewhere.
    const glm::vec2 point = diagram::interaction::screen_to_canvas(local, viewport);
    // Fold icons come before the shapes, so an icon lying on a node folds it instead of selecting
    // it.
    std::optional<std::string> toggle = diagram::interaction::hit_node_toggle(local, state.graph, state.layout, viewport, options);
    if (!toggle) toggle = diagram::interaction::hit_subgraph_toggle(local, state.graph, state.layout, viewport, options);
    if (toggle) {
        toggle_collapsed_and_relayout(app, &ui, *toggle, nullptr);
        return;
    }
    if (const diagram::DiagramNode* node = diagram::interaction::hit_node_shape(local, state.graph, state.layout, viewport)) {
        // A copy, so that the name does not hang on the graph while the calls below work on app.
        const std::string name = node->name;
        if (app.click_trackers.nodes.register_click(name, app.ui_clock)) {
            // A link to another view takes precedence over the properties, so a double click on a
            // linked element follows the link.
            if (const model::ViewDrilldown* link = view_element_link(app, name)) {
                follow_drilldown_link(app, ui, *link);
            } else {
                open_node_properties(app, name, 0, std::nullopt);
            }
            return;
        }
        if (shift) {
            app.canvas.selection.toggle_node(name);
            return;
        }
        app.canvas.selection.select_node(name);
        reveal_node_in_source(app, ui, name);
        raise_nodes_to_front(app, {name});
        return;
    }
    std::optional<std::uint32_t> edge = diagram::interaction::hit_edge(local, state.graph, state.layout, viewport, options);
    // Labels are tried only after every line has missed: where a label of one edge lies over the
    // line of another, the line wins.
    if (!edge) {
        edge = diagram::interaction::hit_edge_label(point, state.graph, state.layout, nullptr, options.label_font_size,
                                                    options.label_padding);
    }
    if (edge) {
        const std::string key = edge_key(state, *edge);
        click_edge(app, ui, *edge, key, key);
        return;
    }
    // A subgraph is hit by its title band alone; a click in its body goes on to the steps below.
    if (const std::optional<std::uint32_t> subgraph_id = diagram::interaction::hit_subgraph_title(
            local, state.graph, state.layout, viewport, options, options.title_band_height)) {
        const diagram::DiagramSubgraph* subgraph = state.graph.find_subgraph(*subgraph_id);
        if (subgraph != nullptr) {
            // When the properties do not open, a double click goes on as a single one and selects
            // the subgraph again.
            if (app.click_trackers.subgraphs.register_click(subgraph->name, app.ui_clock) &&
                try_open_node_properties(app, subgraph->name, 0, std::nullopt)) {
                return;
            }
            if (shift) {
                app.canvas.selection.toggle_node(subgraph->name);
            } else {
                app.canvas.selection.select_node(subgraph->name);
                reveal_node_in_source(app, ui, subgraph->name);
            }
            return;
        }
    }
    // The holder owns the behaviour, so it has to stay in scope as long as the pointer is used.
    AnyViewBehavior holder = make_view_behavior(app);
    IDiagramViewBehavior* behavior = holder.get();
    if (behavior == nullptr || near_offered_handle(app, *behavior, point)) return;
    click_empty_canvas(app, ui, *behavior, point, local, shift);
}

// A C4 boundary's fold icon under the point.
std::optional<std::string> c4_toggle_at(const AppState& app, glm::vec2 point) {
    const auto* c4 = std::get_if<C4State>(&app.diagram_state);
    if (c4 == nullptr || !c4->model) return std::nullopt;
    return diagram::interaction::hit_c4_toggle(point, c4->flowchart.layout, c4->boundary_index, *c4->model);
}

void general_click(AppState& app, ui2::UIContext& ui, const CanvasPointer& pointer, bool shift) {
    const diagram::render::RenderViewport viewport = canvas_pointer_viewport(app, pointer);
    const glm::vec2 local = pointer.local();
    const glm::vec2 point = diagram::interaction::screen_to_canvas(local, viewport);
    if (const std::optional<std::string> toggle = c4_toggle_at(app, point)) {
        toggle_collapsed(app, *toggle);
        return;
    }
    AnyViewBehavior holder = make_view_behavior(app);
    IDiagramViewBehavior* behavior = holder.get();
    if (behavior == nullptr) return;
    const std::optional<std::string> hit = behavior->hit_test(point);
    // A container's hit is held back until the edges have been tried; otherwise an edge running
    // inside the container could not be clicked. If no edge is there, the container gets the click
    // after all.
    if (hit && !behavior->is_container_node(*hit)) {
        handle_node_click(app, ui, *behavior, *hit, point, shift);
        return;
    }
    if (const std::optional<std::uint32_t> edge = edge_index_at_point(app, local, viewport)) {
        // The edge number serves as tracker key here, so edge 7 becomes "7" and parallel edges
        // stay apart; there is no statement to pass on.
        click_edge(app, ui, *edge, std::to_string(*edge), {});
        return;
    }
    if (hit) {
        handle_node_click(app, ui, *behavior, *hit, point, shift);
        return;
    }
    click_empty_canvas(app, ui, *behavior, point, local, shift);
}

}  // namespace

void handle_node_click(AppState& app, ui2::UIContext& ui, IDiagramViewBehavior& behavior, const std::string& id,
                       glm::vec2 point, bool shift) {
    // Breaks a run of empty clicks: empty, node, empty must not count as a double click on the
    // canvas.
    app.click_trackers.empty_canvas.reset();
    if (app.click_trackers.nodes.register_click(id, app.ui_clock)) {
        if (is_note_canvas_id(id)) {
            app.modals.canvas_edits.class_note = id;
            return;
        }
        // A double click tries the note editor, then a linked view, then the properties, and ends
        // at the first that applies.
        if (behavior.open_linked_view(app, ui, id)) return;
        if (behavior.supports_node_properties()) open_node_properties(app, id, 0, point);
        return;
    }
    if (shift) {
        app.canvas.selection.toggle_node(id);
        return;
    }
    // Only http and https links open.
    if (const std::optional<std::string> link = behavior.link_target_of(id)) open_external_url(*link);
    app.canvas.selection.select_node(id);
    if (const FlowchartState* state = graph_state_part(app.diagram_state)) {
        // Nodes and subgraphs found in the graph end here without being raised. The call below is
        // left for ids the graph does not know and for diagrams that have no graph.
        if (state->graph.find_node_by_name(id) != nullptr || state->graph.find_subgraph_by_name(id) != nullptr) return;
    }
    raise_nodes_to_front(app, {id});
}

void select_node_under_pointer(AppState& app, IDiagramViewBehavior& behavior, glm::vec2 point, bool additive) {
    const std::optional<std::string> hit = behavior.hit_test(point);
    if (hit) {
        if (additive) {
            app.canvas.selection.toggle_node(*hit);
        } else {
            app.canvas.selection.select_node(*hit);
        }
        return;
    }
    // A miss with shift held leaves the selection alone, so a slip while picking several nodes
    // does not lose them.
    if (!additive) behavior.cancel_interaction(app);
}

std::optional<std::uint32_t> edge_index_at_point(const AppState& app, glm::vec2 local,
                                                 const diagram::render::RenderViewport& viewport) {
    const DiagramStateIndex kind = diagram_state_index(app.diagram_state);
    // Four graph kinds have edges to hit here; flowcharts test theirs in flowchart_click, and
    // other kinds return nothing.
    if (kind != DiagramStateIndex::class_diagram && kind != DiagramStateIndex::state_diagram &&
        kind != DiagramStateIndex::er && kind != DiagramStateIndex::c4) {
        return std::nullopt;
    }
    const FlowchartState* state = graph_state_part(app.diagram_state);
    if (state == nullptr) return std::nullopt;
    return diagram::interaction::hit_edge(local, state->graph, state->layout, viewport,
                                          diagram::render::hit_options_from_config(app.render_config));
}

void handle_canvas_release(AppState& app, ui2::UIContext& ui, ui2::UIInput&, const ui2::input::Input& input,
                           const CanvasPointer& pointer) {
    CanvasViewport& view = app.view;
    if (!view.click_candidate || !input.mouse_released(kPrimaryButton)) return;
    // Cleared before the distance test, so a release that turns out to be a drag uses up the
    // candidate too.
    view.click_candidate = false;
    if (!is_canvas_click(view.click_press_position, pointer.pointer, input.key_down(ui2::input::Key::Space))) return;
    // Comes before the diagram state is looked at, because a commit may change it and the hit
    // tests must see the result.
    commit_open_inline_editor(app, ui);
    const bool shift = input.shift_down();
    if (auto* family = std::get_if<FlowchartFamilyState>(&app.diagram_state)) {
        flowchart_click(app, ui, family->flowchart, pointer, shift);
    } else {
        general_click(app, ui, pointer, shift);
    }
    // Runs after each accepted click, even one that hit nothing; a drag has returned earlier and
    // leaves the generation as it was.
    bump_view_generation(app);
}

}  // namespace app
