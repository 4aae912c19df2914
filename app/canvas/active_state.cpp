/*
 * Finds the view, graph state and selected edge that the canvas works with, and keeps the
 * highlight and redraw state derived from them. sync_interaction_highlight copies hover, selection
 * and editor link into the render configuration. update_canvas_redraw_key compares the present
 * drawing inputs with the last ones, and canvas_cache_revision offers a revision only while the
 * canvas is not busy. A highlight that has not been synced counts as busy, so the sync belongs
 * before the key update.
 */
#include "app/canvas/active_state.hpp"

namespace app {

// Without a chosen view the first view of the document counts as active. The result is empty only
// if there is no document or view to fall back on, or the first view's id is empty. It refers into
// the app state, so it must not be held across a change of the document or the active view.
const std::string& active_view_id_ref(const AppState& app) {
    const CanonicalSlot& slot = app.canonical;
    if (!slot.active_view_id.empty() || !slot.document || slot.document->views().empty()) return slot.active_view_id;
    return slot.document->views().front().id;
}

model::ResolveScope active_registry_scope(const AppState&) {
    // This build keeps no shared model of a project, no registry of a
    // read-only workspace and no registry of a previewed snapshot: every
    // document resolves within itself.
    return {};
}

void resolve_active_view(model::ResolvedView& out, const AppState& app, const std::string& view_id) {
    if (!app.canonical.document) {
        // Resets the output so that nothing of a formerly resolved view remains in it.
        out = model::ResolvedView{};
        return;
    }
    out = model::resolve_view(*app.canonical.document, view_id, active_registry_scope(app));
}

FlowchartState* active_graph_diagram_state(AppState& app) { return graph_state_part(app.diagram_state); }

const EdgeRelationIndex* active_edge_relation_index(const AppState& app) {
    const FlowchartState* state = graph_state_part(app.diagram_state);
    // The pointer leads into app.diagram_state and is null when that holds no graph state, so
    // callers test it and do not keep it across a change of diagram.
    return state != nullptr ? &state->edge_index : nullptr;
}

const diagram::layout::LayoutResult* active_layout_result(const AppState& app) {
    const FlowchartState* state = graph_state_part(app.diagram_state);
    return state != nullptr ? &state->layout : nullptr;
}

std::string hovered_edge_relationship(const AppState& app, std::uint32_t edge_id) {
    const EdgeRelationIndex* index = active_edge_relation_index(app);
    if (index == nullptr) return {};
    // An edge without a relationship gives the same empty string as a diagram without a graph.
    return index->relationship_for_edge(edge_id).value_or(std::string());
}

// Zero means no selected edge. It covers a diagram without a graph, an empty selection and a
// relationship that has no edge in the present index.
std::uint32_t selected_edge_index(const AppState& app) {
    const EdgeRelationIndex* index = active_edge_relation_index(app);
    if (index == nullptr || !app.canvas.selection.edge) return 0;
    return index->edge_for_relationship(*app.canvas.selection.edge).value_or(0);
}

std::uint64_t* bump_view_generation(AppState& app) {
    // The generation is one of the redraw inputs, so raising it makes the next
    // update_canvas_redraw_key report a change.
    ++app.view.view_generation;
    return &app.view.view_generation;
}

void invalidate_canvas_highlights(AppState& app) {
    bump_view_generation(app);
    diagram::render::reset_label_cache(app.render_cache);
    app.canvas.highlight.clear();
}

const SelectionHighlight& selection_highlight_sets(AppState& app) {
    SelectionHighlight& highlight = app.canvas.highlight;
    const CanvasSelection& selection = app.canvas.selection;
    const FlowchartState* state = graph_state_part(app.diagram_state);
    if (state == nullptr) {
        highlight.clear();
        return highlight;
    }
    // The sets are cached by selection revision alone. A graph that changes under an unchanged
    // selection is not noticed here; invalidate_canvas_highlights clears the sets for that case.
    if (highlight.cached_revision != selection.revision) {
        compute_selection_highlight(state->graph, selection.nodes, selected_edge_index(app), highlight);
        highlight.cached_revision = selection.revision;
    }
    return highlight;
}

namespace {

// A theme value and a theme node exclude each other, so each case resets the field it does not
// use. Otherwise the former highlight would stay on beside the new one.
void sync_secondary_highlight(AppState& app, diagram::render::InteractionHighlight& highlight) {
    const SecondaryHighlight& secondary = app.canvas.secondary_highlight;
    switch (secondary.kind) {
        case SecondaryHighlightKind::theme_value:
            highlight.theme_value = static_cast<int>(secondary.value);
            highlight.theme_node_id.clear();
            return;
        case SecondaryHighlightKind::node: {
            highlight.theme_value = 0;
            const FlowchartState* state = graph_state_part(app.diagram_state);
            // The node may be missing from the present graph; then no node is highlighted.
            const diagram::DiagramNode* node = state != nullptr ? state->graph.find_node(secondary.node) : nullptr;
            if (node != nullptr) {
                highlight.theme_node_id = node->name;
            } else {
                highlight.theme_node_id.clear();
            }
            return;
        }
        case SecondaryHighlightKind::none:
            break;
    }
    highlight.theme_value = 0;
    highlight.theme_node_id.clear();
}

// The hover moved on without the highlight, or the editor's link did, or
// a second highlight is drawn.
bool highlight_stale(const AppState& app) {
    const diagram::render::InteractionHighlight& highlight = app.render_config.highlight;
    if (app.hovered_edge_index != highlight.hover_edge_index) return true;
    // A second highlight counts as stale even right after a sync, because the redraw inputs have
    // no field for it. The canvas therefore stays busy for as long as one is shown.
    return app.editor.linked_node_id != highlight.editor_node_id ||
           app.editor.linked_edge_index != highlight.editor_edge_index || !highlight.theme_node_id.empty() ||
           highlight.theme_value != 0;
}

bool gesture_running(const CanvasInteractionState& canvas) {
    return canvas.node_drag.active || canvas.resize.active || canvas.connect.active || canvas.marquee_active ||
           canvas.gantt_drag.active;
}

// Collects the values whose change calls for a redraw. Something new that affects the drawing has
// to be added here or compared in update_canvas_redraw_key, or a cached picture could outlive it.
// The path and the node ids are compared there and are not part of these inputs.
CanvasRedrawInputs redraw_inputs(const AppState& app, glm::vec2 canvas_size) {
    const LabelPlacementSettings& labels = app.settings.label_placement;
    CanvasRedrawInputs inputs;
    inputs.view_generation = app.view.view_generation;
    inputs.selection_revision = app.canvas.selection.revision;
    inputs.state_index = diagram_state_index(app.diagram_state);
    inputs.canvas_size = canvas_size;
    inputs.zoom = app.view.zoom;
    inputs.grid_cell_size = app.settings.canvas.grid_cell_size;
    inputs.grid_subdivisions = app.settings.canvas.grid_subdivisions;
    inputs.label_placement = labels.enabled;
    inputs.label_padding = labels.padding_px;
    inputs.label_max_iterations = labels.max_iterations;
    inputs.label_convergence = labels.convergence_threshold_px;
    inputs.hovered_edge_index = app.hovered_edge_index;
    inputs.editor_edge_index = app.editor.linked_edge_index;
    inputs.layout_progress = app.elk.fallback_code;
    inputs.grid_visible = app.settings.canvas.grid_visible;
    inputs.previewing = app.previewing_local_history;
    inputs.connect_armed = app.canvas.connect.armed;
    // Stands in for changes the key does not follow in detail, such as how far a running drag has
    // moved.
    inputs.busy = gesture_running(app.canvas) || highlight_stale(app);
    return inputs;
}

}  // namespace

void sync_interaction_highlight(AppState& app) {
    diagram::render::InteractionHighlight& highlight = app.render_config.highlight;
    highlight.editor_node_id = app.editor.linked_node_id;
    highlight.editor_edge_index = app.editor.linked_edge_index;
    highlight.selected_edge_index = static_cast<int>(selected_edge_index(app));
    sync_secondary_highlight(app, highlight);
    highlight.hover_edge_index = app.hovered_edge_index;
    highlight.hover_node_id = app.hovered_node_id;
    // The configuration receives pointers to the sets inside app.canvas.highlight, not copies, so
    // it sees later updates and must not outlive them.
    const SelectionHighlight& sets = selection_highlight_sets(app);
    highlight.highlighted_node_ids = &sets.node_names;
    highlight.highlighted_edge_indices = &sets.edge_ids;
}

// Returns true and raises the revision by one when something differs from the stored key. The
// first call always does so, because the key is not yet valid. Equal inputs leave the key
// untouched, so equal revisions stand for equal inputs.
bool update_canvas_redraw_key(CanvasRedrawKey& key, const AppState& app, glm::vec2 canvas_size) {
    const CanvasRedrawInputs inputs = redraw_inputs(app, canvas_size);
    if (key.valid && key.inputs == inputs && key.active_path == app.active_path &&
        key.hovered_node_id == app.hovered_node_id && key.editor_node_id == app.editor.linked_node_id) {
        return false;
    }
    key.inputs = inputs;
    key.active_path = app.active_path;
    key.hovered_node_id = app.hovered_node_id;
    key.editor_node_id = app.editor.linked_node_id;
    key.valid = true;
    ++key.revision;
    return true;
}

std::optional<std::uint64_t> canvas_cache_revision(const CanvasRedrawKey& key) {
    // Without a revision the caller has nothing to match a cached picture against. While busy, the
    // inputs can stay equal although the picture changes.
    if (!key.valid || key.inputs.busy) return std::nullopt;
    return key.revision;
}

}  // namespace app
