#include "app/canvas/active_state.hpp"

namespace app {

const std::string& active_view_id_ref(const AppState& app) {
    const CanonicalSlot& slot = app.canonical;
    if (!slot.active_view_id.empty() || !slot.document || slot.document->views().empty()) return slot.active_view_id;
    return slot.document->views().front().id;
}

FlowchartState* active_graph_diagram_state(AppState& app) { return graph_state_part(app.diagram_state); }

const EdgeRelationIndex* active_edge_relation_index(const AppState& app) {
    const FlowchartState* state = graph_state_part(app.diagram_state);
    return state != nullptr ? &state->edge_index : nullptr;
}

const diagram::layout::LayoutResult* active_layout_result(const AppState& app) {
    const FlowchartState* state = graph_state_part(app.diagram_state);
    return state != nullptr ? &state->layout : nullptr;
}

std::uint32_t selected_edge_index(const AppState& app) {
    const EdgeRelationIndex* index = active_edge_relation_index(app);
    if (index == nullptr || !app.canvas.selection.edge) return 0;
    return index->edge_for_relationship(*app.canvas.selection.edge).value_or(0);
}

std::uint64_t* bump_view_generation(AppState& app) {
    ++app.view.view_generation;
    return &app.view.view_generation;
}

}  // namespace app
