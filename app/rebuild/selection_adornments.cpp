/*
 * Chooses the resize and connect handles for the selected item; there are none unless exactly one
 * item is selected and no connection is armed or active.
 */
#include "app/rebuild/selection_adornments.hpp"

#include "app/views/view_behavior.hpp"

namespace app {

SelectionAdornments selection_adornments(const AppState& app, const IDiagramViewBehavior* behavior) {
    const CanvasInteractionState& canvas = app.canvas;
    if (behavior == nullptr || !canvas.selection.has_single() || canvas.connect.armed || canvas.connect.active)
        return {};
    const std::string id = canvas.selection.single_id();
    // A selectable subgraph can be resized only as a framed container and gets no connect handles.
    if (const FlowchartState* graph = graph_state_part(app.diagram_state)) {
        const diagram::DiagramSubgraph* subgraph = graph->graph.find_subgraph_by_name(id);
        if (subgraph != nullptr && !subgraph->is_concurrency_lane())
            return {behavior->is_framed_container(const_cast<AppState&>(app), id), false};
    }
    return {behavior->supports_node_resize(), behavior->supports_connect_handles()};
}

}  // namespace app
