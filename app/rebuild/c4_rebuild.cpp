/*
 * Turns a resolved C4 view into a drawable state, by a full layout, by putting stored geometry
 * over an earlier state, or by restoring the stored layout alone. The state carries two layouts:
 * the base layout holds geometry without the C4 tables, and the drawn layout holds the same kind
 * of geometry with them. Several steps move the tables aside and back to keep that split. A failed
 * build ends as an empty state, so a half built one does not reach the caller.
 */
#include "app/rebuild/c4_rebuild.hpp"

#include <memory>
#include <utility>

#include "app/pipeline/status_line.hpp"
#include "app/rebuild/c4_engine.hpp"
#include "app/rebuild/c4_scene.hpp"
#include "app/rebuild/rebuild_frame.hpp"
#include "app/rebuild/route_pass.hpp"
#include "diagram/c4/c4_graph.hpp"
#include "diagram/c4/c4_legend.hpp"
#include "diagram/layout/c4_measure.hpp"
#include "diagram/layout/c4_text_layouts.hpp"
#include "diagram/layout/class_box.hpp"
#include "layout/c4/c4_layout.hpp"
#include "layout/routing/c4_kernel.hpp"
#include "layout/routing/apply_overrides_and_reroute.hpp"
#include "layout/routing/routing_options.hpp"
#include "model/bridge/c4_bridge.hpp"

namespace app::detail {

namespace {

using diagram::c4::C4DiagramModel;
using diagram::layout::LayoutResult;
using ChildTable = std::unordered_map<std::string, std::vector<std::string>>;

// Appends the alias under its parent; "" is the top level.
void add_child(ChildTable& children, const std::string& parent, const std::string& alias) {
    children[parent].push_back(alias);
}

// The walk up from the boundary comes back to it.
bool in_parent_cycle(const C4DiagramModel& model, const diagram::c4::C4Boundary& boundary) {
    // A chain without a circle runs out of parents within the number of boundaries, so the step
    // limit matters for a walk caught in a circle further up. With A in B, B in C and C in B, the
    // walk from B comes back to B after two steps, while the walk from A goes round B and C until
    // the limit ends it. The comparison is by address, so the boundary has to be an entry of the
    // model itself.
    const diagram::c4::C4Boundary* at = &boundary;
    for (std::size_t step = 0; step <= model.boundaries.size(); ++step) {
        at = model.find_boundary(at->parent);
        if (at == nullptr) return false;
        if (at == &boundary) return true;
    }
    return false;  // a circle above it, not through it
}

// The parent an item is drawn in: "" when it names no boundary, or names
// one whose parents circle.
std::string drawn_parent(const C4DiagramModel& model, const std::string& parent) {
    if (parent.empty()) return parent;
    const diagram::c4::C4Boundary* boundary = model.find_boundary(parent);
    // An item inside a boundary that is part of a circle moves to the top level, so following the
    // drawn parents upwards comes to an end.
    if (boundary == nullptr || in_parent_cycle(model, *boundary)) return {};
    return parent;
}

// Reads the model and the settings and writes into the graph, so it has to run after these three
// are filled in.
void measure_boundary_headers(C4State& state, const diagram::layout::MetricsFn& metrics) {
    diagram::layout::c4::detail::apply_boundary_headers(state.flowchart.graph, *state.model, state.settings, metrics);
}

// The result's id maps move into the state; its geometry becomes the base
// layout, and the drawn layout is that geometry with the result's tables.
void take_c4_result(C4State& state, LayoutResult&& result) {
    LayoutResult tables;
    // Takes the tables out before the result becomes the base layout; the copy made for the drawn
    // layout below then does not duplicate them.
    swap_c4_tables(tables, result);
    state.flowchart.node_index = std::move(result.node_ids_by_name);
    state.boundary_index = std::move(result.subgraph_ids_by_name);
    state.relationship_of_edge = std::move(result.relationship_of_edge);
    // A container that was moved from is valid but has unspecified contents, so these are emptied
    // before the result is stored as the base layout.
    result.node_ids_by_name.clear();
    result.subgraph_ids_by_name.clear();
    result.relationship_of_edge.clear();
    state.flowchart.base_layout = std::move(result);
    state.flowchart.layout = state.flowchart.base_layout;
    swap_c4_tables(state.flowchart.layout, tables);
}

// The texts of every element and boundary header at their natural sizes.
void measure_natural_texts(const C4State& state, const diagram::layout::MetricsFn& metrics, LayoutResult& tables) {
    diagram::layout::c4::measure_text_layouts(tables.c4_element_layouts, tables.c4_boundary_layouts, *state.model,
                                              state.settings, metrics);
}

// An element placed without a stored size takes its measured size.
void size_unsized_boxes(const C4State& state, const LayoutResult& tables, LayoutResult& layout) {
    for (const diagram::DiagramNode& node : state.flowchart.graph.nodes) {
        const auto box = layout.nodes.find(node.id);
        // A stored size counts when both sides are positive. A box with width 120 and height 0
        // gets both sides from the measured text, so the two belong together.
        if (box == layout.nodes.end() || (box->second.width > 0.0f && box->second.height > 0.0f)) continue;
        const auto text = tables.c4_element_layouts.find(node.name);
        // An element without a measured text keeps the box as it is.
        if (text == tables.c4_element_layouts.end()) continue;
        box->second.width = text->second.size.x;
        box->second.height = text->second.size.y;
    }
}

// Texts of every element laid out again in its box, and one label per
// relationship edge.
void fit_texts_to_boxes(C4State& state, const diagram::layout::MetricsFn& metrics) {
    const C4DiagramModel& model = *state.model;
    LayoutResult& drawn = state.flowchart.layout;
    diagram::layout::c4::refresh_element_layouts(drawn.nodes, state.flowchart.node_index, model, state.settings,
                                                 metrics, drawn.c4_element_layouts);
    // The labels are measured in model terms and then copied to graph edges through
    // relationship_of_edge, so that map has to match the present graph.
    const std::vector<diagram::c4::C4RelationshipLabel> labels = diagram::layout::c4::measure_relationship_labels(
        model, metrics, state.settings.label_format, state.settings.rich_text_cache);
    // Emptied first so that labels of edges from an earlier graph do not stay behind.
    drawn.c4_relationship_labels.clear();
    diagram::layout::c4::copy_labels_by_edge(state.relationship_of_edge, labels.data(), labels.size(),
                                             drawn.c4_relationship_labels);
}

// Boundaries that are not deployment nodes get no entry, so a missing alias means there is no
// depth, not depth zero.
void fill_deployment_depths(C4State& state) {
    std::unordered_map<std::string, std::int32_t>& depths = state.flowchart.layout.c4_deployment_depth;
    depths.clear();
    for (const diagram::c4::C4Boundary& boundary : state.model->boundaries) {
        if (!diagram::c4::is_deployment_node_kind(boundary.kind)) continue;
        depths[boundary.alias] = diagram::c4::deployment_depth(*state.model, boundary);
    }
}

DiagramState& rebuild_full(DiagramState& result, const ViewRebuild& rebuild, const ElementKeyFn& key_of) {
    C4State laid_out = run_c4_layout(c4_state_from_view(*rebuild.view), rebuild);
    // run_c4_layout returns its state even when the layout failed, so the recorded failure has to
    // be checked before the state is finished.
    if (build_has_failure(*rebuild.build)) {
        result = std::monostate{};
        return result;
    }
    if (!finish_graph_state(laid_out, rebuild, key_of, true)) {
        result = std::monostate{};
        return result;
    }
    result = std::move(laid_out);
    return result;
}

DiagramState& rebuild_geometry(DiagramState& result, const ViewRebuild& rebuild, const C4State& previous,
                               const ElementKeyFn& key_of) {
    // Works on a copy, so the previous state stays usable when the stored geometry cannot be
    // applied.
    C4State state = previous;
    if (!reapply_stored_geometry(state, rebuild, key_of)) {
        result = std::monostate{};
        return result;
    }
    FlowchartState& part = state.flowchart;
    model_bridge::collect_non_incident_edge_overrides_into_layout(*rebuild.view, part.edge_index, part.layout);
    // Runs after the stored edge overrides have been collected into the layout, so the gaps are
    // filled in the layout that already has them.
    route_missing_edges(part.graph, *rebuild.layout_config, part.layout);
    // The base layout is copied while the tables are out of the drawn one, which keeps it free of
    // them as after a full layout.
    with_c4_tables_aside(part.layout, [&part] { part.base_layout = part.layout; });
    // Applies to the base layout; the drawn layout keeps its routes.
    diagram::layout::drop_routes_of_flagged_edges(part.graph, part.base_layout);
    result = std::move(state);
    return result;
}

// Rebuilds from the stored layout without running the C4 kernel. The graph indexes come first,
// then the measured texts, then the stored boxes, and last the tables and texts that depend on
// those boxes.
DiagramState& rebuild_restored(DiagramState& result, const ViewRebuild& rebuild, const ElementKeyFn& key_of) {
    C4State state = c4_state_from_view(*rebuild.view);
    FlowchartState& part = state.flowchart;
    part.node_elements = index_elements_by_key(*rebuild.view, key_of);
    // Names and ids of the new graph replace what was there, since graph ids are the keys into the
    // layout.
    part.node_index.clear();
    fill_subgraph_ids(state);
    state.relationship_of_edge.clear();
    for (const auto& [edge, relationship] : diagram::c4::edge_relationship_index(part.graph, *state.model)) {
        state.relationship_of_edge.emplace(edge, static_cast<std::uint32_t>(relationship));
    }
    part.edge_index = EdgeRelationIndex(part.graph);
    const diagram::layout::MetricsFn metrics = diagram::layout::default_metrics_fn();
    // Measured into a separate result because the sizes are needed while the layout is being
    // restored, yet the tables may enter the drawn layout after the base copy has been taken.
    LayoutResult tables;
    measure_natural_texts(state, metrics, tables);
    const diagram::layout::LayoutConfig config =
        diagram::c4::layout_config_with_c4_spacing(*rebuild.layout_config, state.settings);
    // The callback gives boxes without a stored size their measured one while the layout is being
    // restored, so the steps after it find sizes in place.
    restore_graph_layout(state, rebuild, config, nullptr,
                         [&](LayoutResult& layout) { size_unsized_boxes(state, tables, layout); });
    // Has to come before the table swap below, or the base layout would receive the tables too.
    part.base_layout = part.layout;
    diagram::layout::drop_routes_of_flagged_edges(part.graph, part.base_layout);
    // Exchanges the whole set of tables, so the fill steps have to follow it; tables filled
    // earlier would be swapped away into the local result.
    swap_c4_tables(part.layout, tables);
    fill_c4_parent_tables(state);
    fill_edges_of_relationships(state);
    fill_deployment_depths(state);
    // The texts were measured at their natural sizes; a stored box can be wider or narrower, so
    // they are laid out again for the final boxes.
    fit_texts_to_boxes(state, metrics);
    if (wants_route_pass(*rebuild.build, part.graph)) {
        run_route_pass(part, *rebuild.build);
        // The route pass can record a failure of its own, and the state is then dropped although
        // its boxes were restored.
        if (build_has_failure(*rebuild.build)) {
            result = std::monostate{};
            return result;
        }
    }
    result = std::move(state);
    return result;
}

}  // namespace

void GraphStateHooks<C4State>::route_overrides(C4State& state, const diagram::interaction::GenericOverrides& overrides,
                                               const LayoutRunOptions& options) {
    overlay_c4_stored_geometry(state, overrides, routing_context_of(options));
}

C4Kind c4_kind_of_view(const model::ResolvedView& view) { return c4_kind_of(diagram_kind_of_block(view)); }

// Creole markup belongs to PlantUML; the other C4 grammars have their label text taken as it
// stands.
diagram::LabelTextFormat c4_label_format(diagram::DiagramType kind) noexcept {
    return diagram::is_plantuml_c4_kind(kind) ? diagram::LabelTextFormat::Creole : diagram::LabelTextFormat::Plain;
}

diagram::DiagramType c4_layout_kind(C4Kind kind) noexcept {
    switch (kind) {
        case C4Kind::container: return diagram::DiagramType::C4Container;
        case C4Kind::component: return diagram::DiagramType::C4Component;
        case C4Kind::dynamic: return diagram::DiagramType::C4Dynamic;
        case C4Kind::deployment: return diagram::DiagramType::C4Deployment;
        // Shares the return after the switch, which also covers a value outside the enumerators.
        case C4Kind::context: break;
    }
    return diagram::DiagramType::C4Context;
}

// Starts from empty tables and leaves them empty without a model. Children are appended in model
// order, and items drawn at the top level are listed under the empty alias.
void fill_c4_parent_tables(C4State& state) {
    LayoutResult& drawn = state.flowchart.layout;
    drawn.c4_boundary_parent.clear();
    drawn.c4_element_parent.clear();
    drawn.c4_boundary_children.clear();
    drawn.c4_boundary_elements.clear();
    if (!state.model) return;
    const C4DiagramModel& model = *state.model;
    drawn.c4_boundary_parent.reserve(model.boundaries.size());
    drawn.c4_boundary_children.reserve(model.boundaries.size());
    for (const diagram::c4::C4Boundary& boundary : model.boundaries) {
        // With A in B and B in A, both are entered under the empty alias, which breaks the circle.
        const std::string parent = in_parent_cycle(model, boundary) ? std::string() : drawn_parent(model, boundary.parent);
        drawn.c4_boundary_parent[boundary.alias] = parent;
        add_child(drawn.c4_boundary_children, parent, boundary.alias);
    }
    drawn.c4_element_parent.reserve(model.elements.size());
    drawn.c4_boundary_elements.reserve(model.elements.size());
    for (const diagram::c4::C4Element& element : model.elements) {
        const std::string parent = drawn_parent(model, element.parent);
        drawn.c4_element_parent[element.alias] = parent;
        add_child(drawn.c4_boundary_elements, parent, element.alias);
    }
}

// Inverts relationship_of_edge into a list indexed by relationship. A relationship without an edge
// stays 0, an index beyond the model is skipped, and when two edges name the same relationship the
// one visited last remains.
void fill_edges_of_relationships(C4State& state) {
    const std::size_t count = state.model ? state.model->relationships.size() : 0;
    std::vector<std::uint32_t>& edges = state.flowchart.layout.c4_edge_of_relationship;
    edges.assign(count, 0);
    for (const auto& [edge, relationship] : state.relationship_of_edge) {
        if (relationship < count) edges[relationship] = edge;
    }
}

void fill_subgraph_ids(C4State& state) {
    state.boundary_index.clear();
    for (const diagram::DiagramSubgraph& subgraph : state.flowchart.graph.subgraphs) {
        // Subgraphs without a name cannot be looked up and are skipped; of two with the same name
        // the later id stays.
        if (!subgraph.name.empty()) state.boundary_index[subgraph.name] = subgraph.id;
    }
}

C4State c4_state_from_view(const model::ResolvedView& view) {
    C4State state;
    state.c4_kind = c4_kind_of_view(view);
    state.flowchart.kind = c4_layout_kind(state.c4_kind);
    state.model = model_bridge::view_to_c4_diagram(view);
    state.style_tables = diagram::c4::collect_render_styles(*state.model);
    state.settings = state.model->layout;
    // Set after the model's settings were copied, which would overwrite it, and before the headers
    // are measured, which read it.
    state.settings.label_format = c4_label_format(diagram_kind_of_block(view));
    state.flowchart.graph = diagram::c4::build_c4_graph(*state.model);
    measure_boundary_headers(state, diagram::layout::default_metrics_fn());
    return state;
}

// Takes the state over and hands it back whether or not the layout worked. After a failure it
// still has no layout, and the caller learns of it from the build context.
C4State run_c4_layout(C4State&& state, const ViewRebuild& rebuild) {
    const pipeline::BuildContext& build = *rebuild.build;
    std::unique_ptr<diagram::layout::IEdgeRouter> router = make_edge_router(c4_layout_kind(state.c4_kind), build);
    // The request and the kernel work through plain pointers and references to the router, the
    // state and this holder's engine, so these locals have to live until the layout call returns.
    const C4EngineHolder holder(build);
    diagram::layout::c4::C4LayoutRequest request;
    request.graph = &state.flowchart.graph;
    request.model = &*state.model;
    request.config = state.settings;
    request.metrics = diagram::layout::default_metrics_fn();
    request.router = router.get();
    request.layout_config = *rebuild.layout_config;
    // The kernel gets an engine reference in either case; this flag tells it whether that engine
    // is meant to place anything.
    request.use_engine = holder.engine_class() != diagram::layout::C4EngineMode::NullEngine;
    request.engine_routing = diagram::layout::routing_options_for_engine(build.engine_kind);
    const layout::ILayoutEngine& engine = *holder.engine();
    // A kernel supplied by the build context takes precedence over the built-in one.
    const diagram::layout::IC4LayoutKernel* supplied =
        build.kernels != nullptr ? build.kernels->c4_kernel.get() : nullptr;
    diagram::layout::LayoutResult result;
    const bool laid_out = run_guarded_stage(build.layout_failure, std::string(engine.name()), LayoutStage::c4_kernel, [&] {
        result = supplied != nullptr ? supplied->layout(std::move(request), engine)
                                     : diagram::layout::C4LayoutKernel{}.layout(std::move(request), engine);
    });
    if (!laid_out) return std::move(state);
    take_c4_result(state, std::move(result));
    // Reads the engine flags from the base layout because the result has been moved there.
    if (rebuild.usage != nullptr) record_c4_engine_usage(*rebuild.usage, holder, state.flowchart.base_layout);
    return std::move(state);
}

DiagramState rebuild_c4_state(const ViewRebuild& rebuild) {
    DiagramState result;
    const ElementKeyFn key_of = element_import_name_or_name;
    rebuild_c4_view(result, rebuild, key_of);
    return result;
}

// Geometry alone is updated when the mode asks for it, a layout context is present and the
// previous state is a C4 state. If one of these is lacking, the view gets a full layout, so the
// mode is a request and not a promise.
DiagramState& rebuild_c4_view(DiagramState& result, const ViewRebuild& rebuild, const ElementKeyFn& key_of) {
    if (rebuild.mode == ViewRebuildMode::restore) return rebuild_restored(result, rebuild, key_of);
    if (rebuild.mode == ViewRebuildMode::geometry_only && rebuild.build->layout_context != nullptr) {
        const C4State* previous = rebuild.previous != nullptr ? std::get_if<C4State>(rebuild.previous) : nullptr;
        if (previous != nullptr) return rebuild_geometry(result, rebuild, *previous, key_of);
    }
    return rebuild_full(result, rebuild, key_of);
}

// Puts stored positions over the base layout and reroutes, then fits the element texts to the
// boxes that result. It reads the node index, the graph and the base layout, so the state has to
// be laid out or restored beforehand.
diagram::layout::StepStatus overlay_c4_stored_geometry(C4State& state,
                                                       const diagram::interaction::GenericOverrides& stored,
                                                       const diagram::layout::DragRoutingContext& routing) {
    // Stands in when the drag context carries no configuration; the C4 spacing is applied on top
    // in both cases.
    static const diagram::layout::LayoutConfig kDefaults;
    const diagram::layout::LayoutConfig config =
        diagram::c4::layout_config_with_c4_spacing(routing.config != nullptr ? *routing.config : kDefaults,
                                                   state.settings);
    FlowchartState& part = state.flowchart;
    const diagram::layout::LayoutOverrides overrides = to_layout_overrides(stored, part.node_index, part.graph);
    // Declared here because the resolved pipeline may refer to it and is used until the reroute is
    // done.
    diagram::layout::RoutingPipeline own;
    const diagram::layout::RoutingPipeline& pipeline = routing.resolve_pipeline(own);
    diagram::layout::StepStatus status = diagram::layout::StepStatus::Skipped;
    // The reroute starts from the base layout, which holds no tables, so the drawn tables are kept
    // out of its way and put back afterwards.
    with_c4_tables_aside(part.layout, [&] {
        status = diagram::layout::apply_overrides_and_reroute(part.layout, part.base_layout, overrides, part.graph,
                                                              config, pipeline);
    });
    // Stored geometry can change the size of a box, and the text laid out for the old size would
    // no longer fit it.
    if (state.model) {
        diagram::layout::c4::refresh_element_layouts(part.layout.nodes, part.node_index, *state.model, state.settings,
                                                     diagram::layout::default_metrics_fn(),
                                                     part.layout.c4_element_layouts);
    }
    return status;
}

}  // namespace app::detail

namespace app {

diagram::layout::StepStatus C4State::apply_stored_geometry(const diagram::interaction::GenericOverrides& stored,
                                                           const diagram::layout::DragRoutingContext& routing) {
    return detail::overlay_c4_stored_geometry(*this, stored, routing);
}

}  // namespace app
