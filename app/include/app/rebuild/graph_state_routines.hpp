#pragma once

// What the graph rebuilds of one shape share: restoring a whole layout from
// the view's stored layout, laying the stored geometry over a copied state
// again, seeding new nodes beside their neighbours and finishing a fully
// built state. Each state type gives its hooks in GraphStateHooks.

#include <functional>
#include <string>
#include <variant>

#include "app/edits/diagram_state.hpp"
#include "app/pipeline/layout_context.hpp"
#include "app/rebuild/c4_scene.hpp"
#include "app/rebuild/flowchart_rebuild.hpp"
#include "app/rebuild/seeding.hpp"
#include "app/rebuild/stored_geometry.hpp"
#include "app/rebuild/view_rebuild.hpp"
#include "diagram/interaction/generic_overrides.hpp"
#include "layout/pipeline/route_fallback.hpp"
#include "layout/pipeline/self_loops.hpp"
#include "layout/routing/apply_overrides_and_reroute.hpp"
#include "layout/routing/subgraph_fit.hpp"
#include "model/bridge/flow_import_names.hpp"
#include "model/bridge/flow_layout.hpp"

namespace app::detail {

// Per state type:
//   static FlowchartState& graph_part(T&);  static const FlowchartState& graph_part(const T&);
//   static void route_overrides(T&, const GenericOverrides&, const LayoutRunOptions&);  may throw
//   static void after_layout(T&, const ViewRebuild&);  the type's pass once a state is routed
template <class T>
struct GraphStateHooks;

// Node key to element id over the view's elements; the first element with
// a key keeps it, empty keys are left out.
model_bridge::ImportNameMap index_elements_by_key(const model::ResolvedView& view, const ElementKeyFn& key_of);

// Sizes the boxes that the stored layout placed without one.
using StoredBoxSizer = std::function<void(diagram::layout::LayoutResult&)>;

// Node ids by key, the stored node geometry and subgraph boxes (boxes
// without a stored size sized by the sizer, when given), the other frames
// fitted around their members, stored waypoints, and box-to-box routes for
// the edges still without one. No engine runs.
void restore_graph_part(FlowchartState& state, const ViewRebuild& rebuild, const diagram::layout::LayoutConfig& config,
                        const diagram::layout::StoredSubgraphBoxes* boxes, const StoredBoxSizer& sizer = {});

// The stored positions of the view's elements, by key; with boxes false,
// none of the names the graph has a subgraph of.
diagram::interaction::GenericOverrides collect_view_overrides(const model::ResolvedView& view,
                                                              const diagram::DiagramGraph& graph,
                                                              const ElementKeyFn& key_of, bool boxes);

// The drawing's routing context for the run options' router.
diagram::layout::DragRoutingContext routing_context_of(const LayoutRunOptions& options);

// The stored geometry laid over the part's engine layout with the given
// configuration, through the context's pipeline (or the one it describes);
// no type's finishing step. The routing status; exceptions pass.
inline diagram::layout::StepStatus overlay_graph_geometry(FlowchartState& part,
                                                          const diagram::interaction::GenericOverrides& stored,
                                                          const diagram::layout::DragRoutingContext& routing,
                                                          const diagram::layout::LayoutConfig& config) {
    const diagram::layout::LayoutOverrides overrides = to_layout_overrides(stored, part.node_index, part.graph);
    diagram::layout::RoutingPipeline own;
    const diagram::layout::RoutingPipeline& pipeline = routing.resolve_pipeline(own);
    return diagram::layout::apply_overrides_and_reroute(part.layout, part.base_layout, overrides, part.graph, config,
                                                        pipeline);
}

// A flowchart state is its own graph part; its stored geometry goes through
// the overlay.
template <>
struct GraphStateHooks<FlowchartState> {
    static FlowchartState& graph_part(FlowchartState& state) { return state; }
    static const FlowchartState& graph_part(const FlowchartState& state) { return state; }
    static void route_overrides(FlowchartState& state, const diagram::interaction::GenericOverrides& overrides,
                                const LayoutRunOptions& options) {
        overlay_stored_geometry(state, overrides, routing_context_of(options));
    }
    static void after_layout(FlowchartState&, const ViewRebuild&) {}
};

template <class T>
void restore_graph_layout(T& state, const ViewRebuild& rebuild, const diagram::layout::LayoutConfig& config,
                          const diagram::layout::StoredSubgraphBoxes* boxes = nullptr,
                          const StoredBoxSizer& sizer = {}) {
    restore_graph_part(GraphStateHooks<T>::graph_part(state), rebuild, config, boxes, sizer);
}

// The type's override routing as a guarded stage ("router", override-apply):
// false only when it failed and the build has a failure slot.
template <class T>
bool route_with_overrides(T& state, const diagram::interaction::GenericOverrides& overrides,
                          const ViewRebuild& rebuild) {
    return run_guarded_stage(rebuild.build->layout_failure, "router", LayoutStage::override_apply, [&] {
        const FlowchartState& part = GraphStateHooks<T>::graph_part(state);
        const LayoutRunOptions options = make_layout_run_options(rebuild, part.graph, part.layout);
        GraphStateHooks<T>::route_overrides(state, overrides, options);
    });
}

namespace graph_state {

template <class T>
void keep_overrides(T& state, const diagram::interaction::GenericOverrides& overrides) {
    FlowchartState& part = GraphStateHooks<T>::graph_part(state);
    part.overrides = to_layout_overrides(overrides, part.node_index, part.graph);
    if (!overrides.changed()) part.overrides.clear_changed();
}

}  // namespace graph_state

// A geometry-only rebuild: the view's stored positions laid over a copied
// state again. True without stored positions; false when routing failed.
template <class T>
bool reapply_stored_geometry(T& state, const ViewRebuild& rebuild, const ElementKeyFn& key_of) {
    const model::ResolvedView& view = *rebuild.view;
    if (view.layout == nullptr) return true;
    FlowchartState& part = GraphStateHooks<T>::graph_part(state);
    const diagram::interaction::GenericOverrides collected = collect_view_overrides(view, part.graph, key_of, true);
    if (collected.positions().empty()) return true;
    if (!route_with_overrides(state, collected, rebuild)) return false;
    restore_node_z_order(part.layout.nodes, view, part.node_index, key_of);
    graph_state::keep_overrides(state, collected);
    return true;
}

// A restored state whose pinned edge ends no longer fit their pins (an
// edge without a route, or an end off its pinned side and offset) is routed
// again from its restored layout, with the view's stored positions, and the
// type's pass runs on the new routes. True when nothing needed it; false
// only when that routing failed.
template <class T>
bool reroute_broken_pins(T& state, const ViewRebuild& rebuild, const ElementKeyFn& key_of) {
    FlowchartState& part = GraphStateHooks<T>::graph_part(state);
    if (!diagram::layout::any_pinned_edge_needs_reroute(part.graph, part.layout)) return true;
    const diagram::interaction::GenericOverrides stored = collect_view_overrides(*rebuild.view, part.graph, key_of, true);
    part.base_layout = part.layout;
    diagram::layout::drop_routes_of_flagged_edges(part.graph, part.base_layout);
    if (!route_with_overrides(state, stored, rebuild)) return false;
    GraphStateHooks<T>::after_layout(state, rebuild);
    part.base_layout = part.layout;
    diagram::layout::drop_routes_of_flagged_edges(part.graph, part.base_layout);
    return true;
}

// Positions, into overrides, for the nodes new since the previous state of
// the same type, beside their neighbours.
template <class T>
void seed_new_node_positions(const T& state, const ViewRebuild& rebuild,
                             diagram::interaction::GenericOverrides& overrides) {
    const T* previous = rebuild.previous != nullptr ? std::get_if<T>(rebuild.previous) : nullptr;
    if (previous == nullptr) return;
    const FlowchartState& part = GraphStateHooks<T>::graph_part(state);
    SeedCallbacks callbacks;
    callbacks.known_position = [&overrides](const diagram::DiagramNode& node) -> std::optional<glm::vec2> {
        if (!overrides.has_position(node.name)) return std::nullopt;
        return overrides.position(node.name);
    };
    callbacks.known_size = [&overrides, &part](const diagram::DiagramNode& node) -> std::optional<glm::vec2> {
        if (overrides.has_size(node.name)) return overrides.size(node.name);
        const auto box = part.layout.nodes.find(node.id);
        if (box == part.layout.nodes.end()) return std::nullopt;
        return glm::vec2(box->second.width, box->second.height);
    };
    callbacks.set_position = [&overrides](const diagram::DiagramNode& node, glm::vec2 position) {
        overrides.set_position(node.name, position);
    };
    const FlowchartState& before = GraphStateHooks<T>::graph_part(*previous);
    seed_new_nodes(part.graph, before.graph, callbacks, rebuild.layout_config->node_spacing);
}

// The stored positions (not boxes), seeded ones for new nodes, routed; a
// state routed without any stored position starts the router afresh.
template <class T>
bool seed_and_route(T& state, const ViewRebuild& rebuild, const ElementKeyFn& key_of) {
    const model::ResolvedView& view = *rebuild.view;
    FlowchartState& part = GraphStateHooks<T>::graph_part(state);
    diagram::interaction::GenericOverrides overrides;
    if (view.layout != nullptr) overrides = collect_view_overrides(view, part.graph, key_of, false);
    if (!overrides.positions().empty()) {
        seed_new_node_positions(state, rebuild, overrides);
        if (!route_with_overrides(state, overrides, rebuild)) return false;
    } else {
        if (!route_with_overrides(state, overrides, rebuild)) return false;
        if (rebuild.build->layout_context != nullptr) rebuild.build->layout_context->reset_router();
    }
    graph_state::keep_overrides(state, overrides);
    return true;
}

// A fully built state: key tables, stored and seeded positions routed, the
// stored waypoints (unless skipped), missing routes, the type's pass, and
// the base layout without the routes of flagged edges.
template <class T>
bool finish_graph_state(T& state, const ViewRebuild& rebuild, const ElementKeyFn& key_of, bool skip_waypoints) {
    FlowchartState& part = GraphStateHooks<T>::graph_part(state);
    part.edge_index = EdgeRelationIndex(part.graph);
    part.node_elements = index_elements_by_key(*rebuild.view, key_of);
    if (!seed_and_route(state, rebuild, key_of)) return false;
    if (!skip_waypoints) {
        model_bridge::collect_edge_overrides_into_layout(*rebuild.view, part.edge_index, part.layout, false);
    }
    route_missing_edges(part.graph, *rebuild.layout_config, part.layout);
    GraphStateHooks<T>::after_layout(state, rebuild);
    // The drawn layout's C4 tables stay out of the base.
    with_c4_tables_aside(part.layout, [&part] { part.base_layout = part.layout; });
    diagram::layout::drop_routes_of_flagged_edges(part.graph, part.base_layout);
    return true;
}

// The previous state a geometry-only rebuild updates: of type T, with a
// layout context to route in. Null when the view is laid out otherwise.
template <class T>
const T* geometry_update_base(const ViewRebuild& rebuild) {
    if (rebuild.mode != ViewRebuildMode::geometry_only || rebuild.build->layout_context == nullptr) return nullptr;
    return rebuild.previous != nullptr ? std::get_if<T>(rebuild.previous) : nullptr;
}

// A geometry-only rebuild: a copy of the previous state with the stored
// geometry laid over it again, the stored waypoints of edges between
// unmoved nodes, routes for the edges still without one, the type's pass
// and a new base layout. The empty state when routing failed.
template <class T>
DiagramState update_graph_geometry(const T& previous, const ViewRebuild& rebuild, const ElementKeyFn& key_of) {
    T state = previous;
    if (!reapply_stored_geometry(state, rebuild, key_of)) return std::monostate{};
    FlowchartState& part = GraphStateHooks<T>::graph_part(state);
    model_bridge::collect_non_incident_edge_overrides_into_layout(*rebuild.view, part.edge_index, part.layout);
    route_missing_edges(part.graph, *rebuild.layout_config, part.layout);
    GraphStateHooks<T>::after_layout(state, rebuild);
    with_c4_tables_aside(part.layout, [&part] { part.base_layout = part.layout; });
    diagram::layout::drop_routes_of_flagged_edges(part.graph, part.base_layout);
    return state;
}

// A state the type's layout has just laid out, finished with the view's
// stored and seeded positions; the empty state when the layout or the
// routing failed in this build.
template <class T>
DiagramState finish_laid_out_state(T&& state, const ViewRebuild& rebuild, const ElementKeyFn& key_of) {
    if (build_has_failure(*rebuild.build)) return std::monostate{};
    if (!finish_graph_state(state, rebuild, key_of, true)) return std::monostate{};
    return std::move(state);
}

}  // namespace app::detail
