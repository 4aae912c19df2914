/*
 * Builds the diagram state of an entity-relationship view, going from the view to an ER model,
 * then to a graph and a layout. rebuild_er_state chooses between restoring stored geometry,
 * updating the geometry of a previous state and running a full layout. The full layout runs inside
 * a guarded stage, which turns a failure into an empty state. A separate entry computes just the
 * structure layout, with the same request settings but no router. Box measuring shares one style,
 * so restored and freshly laid out entities are sized alike.
 */
#include "app/rebuild/er_rebuild.hpp"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/rebuild/debug_dumps.hpp"
#include "app/rebuild/flowchart_rebuild.hpp"
#include "app/rebuild/rebuild_frame.hpp"
#include "app/rebuild/route_pass.hpp"
#include "app/rebuild/seeding.hpp"
#include "layout/er/er_layout.hpp"
#include "layout/flowchart/initial_edge_router.hpp"
#include "layout/routing/routing_options.hpp"
#include "model/bridge/er_bridge.hpp"
#include "model/bridge/er_relationship.hpp"

namespace app::detail {

namespace {

using diagram::layout::LayoutResult;

// Graph edge i stands for the i-th relationship whose two ends are nodes of
// the graph.
void fill_relationship_of_edge(const ErState& state, LayoutResult& layout) {
    const diagram::DiagramGraph& graph = state.flowchart.graph;
    layout.relationship_of_edge.clear();
    std::size_t edge = 0;
    const auto& relationships = state.model.relationships;
    // Walks relationships and graph edges in step, so it relies on er_diagram_graph adding edges
    // in model order and leaving out the same relationships. With A-B, A-X and B-C, where X is not
    // a node, edge 0 maps to relationship 0 and edge 1 to relationship 2.
    for (std::size_t r = 0; r < relationships.size() && edge < graph.edges.size(); ++r) {
        if (graph.find_node_by_name(relationships[r].first) == nullptr ||
            graph.find_node_by_name(relationships[r].second) == nullptr)
            continue;
        // The edge counter advances here alone, so a skipped relationship uses up no edge.
        layout.relationship_of_edge[graph.edges[edge++].id] = static_cast<std::uint32_t>(r);
    }
}

// Column widths of every entity, as the layout measures them.
void measure_column_widths(const ErState& state, const diagram::layout::erdiag::ErBoxStyle& style,
                           LayoutResult& layout) {
    // Cleared first so that entities gone from the model leave no widths behind. If two entities
    // share a name, the later one wins.
    layout.er_column_widths.clear();
    for (const diagram::erdiag::ErEntity& entity : state.model.entities)
        layout.er_column_widths.insert_or_assign(entity.name, diagram::layout::erdiag::measure_entity_box(entity, style).columns);
}

// The request of the ER layout over the model and graph, with the build's
// settings; no router.
diagram::layout::erdiag::ErLayoutRequest make_er_request(const diagram::erdiag::ErDiagramModel& model,
                                                         const diagram::DiagramGraph& graph,
                                                         const pipeline::BuildContext& build,
                                                         const diagram::layout::LayoutConfig& config) {
    diagram::layout::erdiag::ErLayoutRequest request =
        diagram::layout::erdiag::build_er_layout_request(model, graph, er_box_style(config));
    request.config = config;
    request.input.edge_node_spacing = config.edge_node_spacing;
    request.input.graph_padding = config.margin;
    request.input.tuning = diagram::layout::routing_options_for_engine(build.engine_kind).tuning;
    // The request keeps a pointer, so the graph must outlive it.
    request.graph = &graph;
    return request;
}

// Runs the engine and fills the state's layouts. context is replaced by the engine's own name once
// one is found, so later errors are reported under that name.
void lay_out(ErState& state, const ViewRebuild& rebuild, std::string& context) {
    const pipeline::BuildContext& build = *rebuild.build;
    pipeline::EngineSelection selection;
    if (build.engine_provider != nullptr) selection = build.engine_provider->engine_for(engine_request_of(build));
    const layout::ILayoutEngine* engine = selection.engine_ptr();
    if (engine == nullptr) throw std::runtime_error("no layout engine for the diagram");
    context = std::string(engine->name());

    const diagram::layout::LayoutConfig config = pipeline::layout_config_for(build);
    std::unique_ptr<diagram::layout::IEdgeRouter> router = make_edge_router(state.flowchart.kind, build);
    // Fallback for when there is no edge router: the provider may offer a fixed-position router
    // instead. It is declared at this level because the request points to it until the layout has
    // run.
    std::optional<diagram::layout::FixedPositionInitialEdgeRouter> initial_router;
    if (router == nullptr && build.engine_provider != nullptr) {
        if (const layout::IFixedPositionRouter* fixed = build.engine_provider->fixed_position_router(build.engine_kind))
            initial_router.emplace(fixed);
    }
    diagram::layout::erdiag::ErLayoutRequest request = make_er_request(state.model, state.flowchart.graph, build, config);
    request.debug_report = build.layout_debug;
    request.router = router.get();
    request.initial_router = initial_router ? &*initial_router : nullptr;
    LayoutResult result = diagram::layout::erdiag::run_er_layout(request, *engine);

    // Comes after the run, because the request uses the router through a raw pointer.
    retain_router_session(router, build);
    fill_relationship_of_edge(state, result);
    // The node index and the edge mapping must be taken care of before result is moved away on the
    // next step.
    state.flowchart.node_index = result.node_ids_by_name;
    state.flowchart.base_layout = std::move(result);
    // The working layout starts as a copy of the base.
    state.flowchart.layout = state.flowchart.base_layout;
    if (build.layout_debug) state.flowchart.debug_report = layout_debug_report_of(state.flowchart);
    // Reached just when the layout did not throw, so failed runs are not recorded.
    if (rebuild.usage != nullptr) rebuild.usage->record(selection, *engine);
}

// Rebuilds the state from stored geometry without a full engine layout. An empty variant is
// returned if the build holds a failure or broken pins cannot be rerouted.
DiagramState rebuild_restored(const ViewRebuild& rebuild, const ElementKeyFn& key_of) {
    ErState state = er_state_from_view(*rebuild.view, rebuild.diagram_kind);
    FlowchartState& part = state.flowchart;
    part.node_elements = index_elements_by_key(*rebuild.view, key_of);
    part.edge_index = EdgeRelationIndex(part.graph);
    index_nodes_by_key(part.node_index, part.graph);
    const diagram::layout::erdiag::ErBoxStyle style = er_box_style(*rebuild.layout_config);
    // Gives a measured size to boxes lacking a positive width or height. A stored 120 by 40 box is
    // kept, while 0 by 40 has both sides measured again. Entities without a node or a box are
    // skipped.
    const auto size_boxes = [&](LayoutResult& layout) {
        for (const diagram::erdiag::ErEntity& entity : state.model.entities) {
            const auto id = part.node_index.find(entity.name);
            if (id == part.node_index.end()) continue;
            const auto box = layout.nodes.find(id->second);
            if (box == layout.nodes.end() || (box->second.width > 0.0f && box->second.height > 0.0f)) continue;
            const auto size = diagram::layout::erdiag::measure_entity_box(entity, style);
            box->second.width = size.width;
            box->second.height = size.height;
        }
    };
    restore_graph_layout(state, rebuild, *rebuild.layout_config, nullptr, size_boxes);
    // Needs the restored layout in place, since the widths and the edge mapping are written into
    // it.
    measure_column_widths(state, style, part.layout);
    fill_relationship_of_edge(state, part.layout);
    // Copied before the route pass. The base then loses the routes of flagged edges, while the
    // working layout still has them at this point.
    part.base_layout = part.layout;
    diagram::layout::drop_routes_of_flagged_edges(part.graph, part.base_layout);
    if (wants_route_pass(*rebuild.build, part.graph)) run_route_pass(part, *rebuild.build);
    if (build_has_failure(*rebuild.build)) return std::monostate{};
    if (!reroute_broken_pins(state, rebuild, key_of)) return std::monostate{};
    return state;
}

}  // namespace

diagram::layout::erdiag::ErBoxStyle er_box_style(const diagram::layout::LayoutConfig& config) {
    diagram::layout::erdiag::ErBoxStyle style;
    // Filled by position, so the order of node spacing, layer spacing, grid snap and label padding
    // must match the struct.
    style.engine_spacing = {config.node_spacing, config.layer_spacing, config.grid_snap, config.edge_label_pad};
    style.metrics = diagram::layout::erdiag::er_text_metrics_fn();
    return style;
}

ErState er_state_from_view(const model::ResolvedView& view, diagram::DiagramType kind) {
    ErState state;
    state.flowchart.kind = kind;
    state.model = model_bridge::view_to_er_state(view);
    // The graph is derived from the model, so the model has to be set first.
    state.flowchart.graph = model_bridge::er_diagram_graph(state.model);
    return state;
}

// Consumes the given state. If the stage fails, the partly filled state is dropped and a default
// one returned, so callers must expect an empty result.
ErState run_er_layout_of_state(ErState&& state, const ViewRebuild& rebuild) {
    const pipeline::BuildContext& build = *rebuild.build;
    // The run names the engine once it has one; the failure reports that name.
    std::string context(layout::engine_id(build.engine_kind));
    if (!run_guarded_stage(build.layout_failure, context, LayoutStage::engine_layout,
                           [&] { lay_out(state, rebuild, context); }))
        return ErState{};
    // A named rvalue reference is an lvalue in expressions; the explicit move avoids copying the
    // whole state.
    return std::move(state);
}

diagram::layout::StructureLayout& run_er_structure_layout(diagram::layout::StructureLayout& out,
                                                          const diagram::erdiag::ErDiagramModel& model,
                                                          const diagram::DiagramGraph& graph,
                                                          const pipeline::BuildContext& build) {
    // Reset first, so a stage that stops before the assignment below leaves an empty layout and
    // not an old one.
    out = {};
    const diagram::layout::LayoutConfig config = pipeline::layout_config_for(build);
    run_structure_stage(build, engine_request_of(build), [&](const layout::ILayoutEngine& engine) {
        const diagram::layout::erdiag::ErLayoutRequest request = make_er_request(model, graph, build, config);
        out = diagram::layout::erdiag::run_er_structure_request(request, engine);
    });
    return out;
}

DiagramState rebuild_er_state(const ViewRebuild& rebuild) {
    // One key function serves all three paths, so elements are matched in the same way whichever
    // is taken.
    const ElementKeyFn key_of = element_name_key;
    if (rebuild.mode == ViewRebuildMode::restore) return rebuild_restored(rebuild, key_of);
    // A null base means there is no previous state to update, and control falls through to the
    // full layout.
    if (const ErState* previous = geometry_update_base<ErState>(rebuild))
        return update_graph_geometry(*previous, rebuild, key_of);
    // An empty state from a failed layout is also passed on to finish_laid_out_state.
    return finish_laid_out_state(run_er_layout_of_state(er_state_from_view(*rebuild.view, rebuild.diagram_kind), rebuild),
                                 rebuild, key_of);
}

}  // namespace app::detail
