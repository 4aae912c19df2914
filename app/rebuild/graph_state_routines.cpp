/*
 * Lays a view's stored boxes and routes over a graph without running a layout engine, and turns
 * views and run options into the key maps, override sets and routing contexts that other steps
 * take. The restore goes from nodes to subgraph frames to edges, and each stage reads what the
 * earlier ones left in the layout. The other functions return new values and share no state.
 */
#include "app/rebuild/graph_state_routines.hpp"

#include <algorithm>

namespace app::detail {

// Null elements and empty keys are skipped. When two elements share a key, the first in view order
// keeps it, because try_emplace does not overwrite.
model_bridge::ImportNameMap index_elements_by_key(const model::ResolvedView& view, const ElementKeyFn& key_of) {
    model_bridge::ImportNameMap keys;
    keys.reserve(std::max<std::size_t>(view.elements.size(), 1));
    for (const model::Element* element : view.elements) {
        if (element == nullptr) continue;
        std::string key = key_of(*element);
        if (key.empty()) continue;
        keys.try_emplace(std::move(key), element->id);
    }
    return keys;
}

// The order matters: the sizer may change boxes before the frames are fitted around them, and
// edges come last because routing needs the final boxes.
void restore_graph_part(FlowchartState& state, const ViewRebuild& rebuild, const diagram::layout::LayoutConfig& config,
                        const diagram::layout::StoredSubgraphBoxes* boxes, const StoredBoxSizer& sizer) {
    index_nodes_by_key(state.node_index, state.graph);
    apply_stored_geometry(state.layout, state.graph, state.node_elements, *rebuild.view);
    if (sizer) sizer(state.layout);
    diagram::layout::SubgraphIdSet kept;
    // The ids are gathered before the fit, so that frames which already have a box are pinned and
    // can be told apart from those still to be fitted.
    for (const auto& [id, box] : state.layout.subgraph_boxes) kept.insert(id);
    diagram::layout::SubgraphFitOptions fit;
    fit.pinned_subgraphs = &kept;
    fit.stored_boxes = boxes;
    diagram::layout::fit_subgraph_boxes(state.graph, config, state.layout, fit);
    model_bridge::collect_edge_overrides_into_layout(*rebuild.view, state.edge_index, state.layout, true);
    route_missing_edges(state.graph, config, state.layout);
    state.layout.laid_out = true;
    // The report is reset first, so nothing from an earlier engine run remains beside the restored
    // source.
    if (rebuild.usage != nullptr) {
        *rebuild.usage = pipeline::EngineReport{};
        rebuild.usage->engine = std::string(kRestoredLayoutSource);
    }
}

// When the options hold neither kind of router, only the configuration is set and the mode keeps
// its default.
diagram::layout::DragRoutingContext routing_context_of(const LayoutRunOptions& options) {
    diagram::layout::DragRoutingContext routing;
    routing.config = options.layout_config;
    if (const auto* session = std::get_if<SessionRouter>(&options.router)) {
        routing.router = session->router;
        routing.mode = diagram::layout::DragRoutingMode::Injected;
    } else if (const auto* fixed = std::get_if<FixedPositionRouter>(&options.router)) {
        routing.fixed_router = fixed->router;
        routing.mode = diagram::layout::DragRoutingMode::FixedPosition;
    }
    return routing;
}

diagram::interaction::GenericOverrides collect_view_overrides(const model::ResolvedView& view,
                                                              const diagram::DiagramGraph& graph,
                                                              const ElementKeyFn& key_of, bool boxes) {
    if (view.layout == nullptr) return {};
    diagram::interaction::GenericOverrides collected =
        model_bridge::collect_all_position_seeds(*view.layout, view.elements, key_of, graph);
    if (boxes) return collected;
    diagram::interaction::GenericOverrides nodes;
    for (const auto& [name, position] : collected.positions()) {
        // With boxes off, names that belong to a subgraph are dropped. Sizes are copied only
        // alongside a position, so a size on its own is lost here.
        if (graph.find_subgraph_by_name(name) != nullptr) continue;
        nodes.set_position(name, position);
        if (collected.has_size(name)) nodes.set_size(name, collected.size(name));
    }
    return nodes;
}

}  // namespace app::detail
