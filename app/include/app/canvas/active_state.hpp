#pragma once

// The parts of the active document and diagram state the canvas and the
// edit paths reach for, and the per-frame steps that keep the canvas's
// highlight and its repaint decision current. A valueless diagram state
// reads as one without a graph.

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "model/fields/resolved_view.hpp"

namespace app {

// The document's current view id when set, else its first view's id, else
// the empty current id (as a copy: active_view_id of the view navigation).
const std::string& active_view_id_ref(const AppState& app);

// Where the active document's ids resolve beyond the document itself.
model::ResolveScope active_registry_scope(const AppState& app);
// The view of the active document in its scope; empty without a document.
void resolve_active_view(model::ResolvedView& out, const AppState& app, const std::string& view_id);

// The graph part of a flowchart, class, state, ER or C4 state; null otherwise.
FlowchartState* active_graph_diagram_state(AppState& app);
const EdgeRelationIndex* active_edge_relation_index(const AppState& app);
const diagram::layout::LayoutResult* active_layout_result(const AppState& app);

// The relationship a numeric graph edge draws; empty outside the graph
// diagrams or for an edge without one.
std::string hovered_edge_relationship(const AppState& app, std::uint32_t edge_id);
// The graph edge of the selected relationship; 0 without a selected edge,
// a graph, or an edge drawing it.
std::uint32_t selected_edge_index(const AppState& app);

// Everything the canvas draws is to be drawn again.
std::uint64_t* bump_view_generation(AppState& app);
// Also drops the paint's per-frame tables and the selection highlight.
void invalidate_canvas_highlights(AppState& app);

// The highlight around the selection, computed again only when the
// selection changed since; empty without a graph.
const SelectionHighlight& selection_highlight_sets(AppState& app);

// Copies the selection, the hover and the editor's link into the theme's
// interaction highlight. Once a frame.
void sync_interaction_highlight(AppState& app);

// What the canvas picture depends on, beside the texts of the key.
struct CanvasRedrawInputs {
    std::uint64_t view_generation = 0;
    std::uint64_t selection_revision = 0;
    DiagramStateIndex state_index = DiagramStateIndex::empty;
    glm::vec2 canvas_size{0.0f, 0.0f};
    float zoom = 0.0f;
    float grid_cell_size = 0.0f;
    std::int32_t grid_subdivisions = 0;
    bool label_placement = false;
    float label_padding = 0.0f;
    std::int32_t label_max_iterations = 0;
    float label_convergence = 0.0f;
    std::int32_t hovered_edge_index = 0;
    std::int32_t editor_edge_index = 0;
    std::int32_t layout_progress = 0;
    bool grid_visible = false;
    bool previewing = false;
    bool connect_armed = false;
    // A gesture is running or the highlight is not yet in step: the
    // picture changes from frame to frame.
    bool busy = false;

    bool operator==(const CanvasRedrawInputs&) const = default;
};

// The canvas as last decided on; the revision moves with every change.
struct CanvasRedrawKey {
    CanvasRedrawInputs inputs;
    std::string active_path;
    std::string hovered_node_id;
    std::string editor_node_id;
    bool valid = false;
    std::uint64_t revision = 0;
};

// True when anything the canvas shows changed since the last call.
bool update_canvas_redraw_key(CanvasRedrawKey& key, const AppState& app, glm::vec2 canvas_size);
// The revision the canvas paint may reuse its cached picture for; none
// before the first update and while the key is busy.
std::optional<std::uint64_t> canvas_cache_revision(const CanvasRedrawKey& key);

}  // namespace app
