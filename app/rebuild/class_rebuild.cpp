/*
 * Turns a resolved class view into a drawable state through a full engine layout, an update of an
 * earlier state's geometry, or a restore from the stored layout. The view first becomes a model, a
 * graph and a table from graph edges to relations; a layout request is measured from these, and
 * they are then moved into the state. Names tie the steps together, since the graph, the measured
 * sizes and the stored elements meet through the same node key. Texts at the relation ends are
 * placed last, because they depend on the final boxes and routes.
 */
#include "app/rebuild/class_rebuild.hpp"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/rebuild/debug_dumps.hpp"
#include "app/rebuild/rebuild_frame.hpp"
#include "app/rebuild/route_pass.hpp"
#include "app/rebuild/seeding.hpp"
#include "diagram/classdiag/class_styles.hpp"
#include "diagram/layout/fallback_routes.hpp"
#include "layout/flowchart/initial_edge_router.hpp"
#include "layout/flowchart/orphan_arrangement.hpp"
#include "layout/routing/class_layout.hpp"
#include "layout/routing/relation_end_labels.hpp"
#include "layout/routing/routing_options.hpp"
#include "model/bridge/class_bridge.hpp"
#include "model/bridge/class_properties.hpp"
#include "model/structure/class_names.hpp"

namespace app::detail {

namespace {

namespace cd = diagram::classdiag;
namespace lc = diagram::layout::classdiag;

// Routing around every box grows faster than the edge count: past this
// many edges a diagram is routed box to box instead.
constexpr std::size_t kRoutedEdgeLimit = 2000;

// What one conversion of the view yields. The table is written while the graph is built and refers
// to its edges, so the three parts belong together and are moved on together.
struct ClassBuild {
    cd::ClassDiagramModel model;
    diagram::DiagramGraph graph;
    cd::RelationByEdge relation_by_edge;
};

ClassBuild convert_class_view(const ViewRebuild& rebuild) {
    ClassBuild out;
    out.model = model_bridge::class_diagram_of_view(*rebuild.view);
    out.graph = model_bridge::build_class_graph(out.model, &out.relation_by_edge);
    return out;
}

// Without a relation table, graph edge r stands for relation r.
lc::ClassLayoutRequest make_request(const cd::ClassDiagramModel& model, const diagram::DiagramGraph& graph,
                                    const cd::RelationByEdge* relation_by_edge, diagram::DiagramType kind,
                                    const diagram::layout::LayoutConfig& config, layout::LayoutEngineKind engine) {
    // Measures the boxes from the model; the lines below add what depends on the configuration,
    // the engine and the graph.
    lc::ClassLayoutRequest request =
        lc::build_class_layout_request(model, graph, class_layout_config(kind, config), relation_by_edge);
    diagram::layout::flowchart::arrange_orphans(request.input, diagram::layout::orphan_arrangement_for_kind(kind));
    for (const diagram::DiagramSubgraph& subgraph : graph.subgraphs)
        request.subgraph_ids.insert_or_assign(subgraph.name, subgraph.id);
    request.input.edge_node_spacing = config.edge_node_spacing;
    request.input.group_side_padding = config.subgraph_margin;
    // Takes the tuning that belongs to the engine kind, so the request has to be built for the
    // kind that will run it.
    request.input.tuning = diagram::layout::routing_options_for_engine(engine).tuning;
    request.config = config;
    // Keeps a plain pointer, so the graph must neither move nor go away while the request is in
    // use.
    request.graph = &graph;
    return request;
}

lc::ClassLayoutRequest make_request(const ClassBuild& build, diagram::DiagramType kind,
                                    const diagram::layout::LayoutConfig& config, layout::LayoutEngineKind engine) {
    return make_request(build.model, build.graph, &build.relation_by_edge, kind, config, engine);
}

// The tables drawn from the model and graph alone; nothing placed.
ClassState class_state_of(ClassBuild&& build, diagram::DiagramType kind) {
    ClassState state;
    state.flowchart.kind = kind;
    // Junctions, note names and styles are read from the build while it is whole; the moves
    // follow, with the model last.
    state.junctions = class_junctions(build.model, build.graph);
    state.note_node_ids = cd::note_node_names(build.model.notes);
    state.styles = cd::class_render_styles(build.model);
    state.relation_by_edge = std::move(build.relation_by_edge);
    state.flowchart.graph = std::move(build.graph);
    // Indexes the graph after it has reached the state, since the one in the build has been moved
    // from by then.
    index_nodes_by_key(state.flowchart.node_index, state.flowchart.graph);
    state.model = std::move(build.model);
    return state;
}

// The layout run; context names the engine for a failure.
void lay_out(ClassState& out, ClassBuild&& build, const ViewRebuild& rebuild, std::string& context) {
    const pipeline::BuildContext& settings = *rebuild.build;
    const diagram::layout::LayoutConfig config = pipeline::layout_config_for(settings);
    pipeline::EngineSelection selection;
    if (settings.engine_provider != nullptr) selection = settings.engine_provider->engine_for(engine_request_of(settings));
    const layout::ILayoutEngine* engine = selection.engine_ptr();
    // Without a provider the selection stays empty and also ends here. The exception is raised
    // inside the guarded stage that rebuild_class_state sets up.
    if (engine == nullptr) throw std::runtime_error("no layout engine for the diagram");
    context = std::string(engine->name());

    std::unique_ptr<diagram::layout::IEdgeRouter> router;
    // A diagram with exactly 2000 edges still gets the router; with 2001 it stays null.
    if (build.graph.edges.size() <= kRoutedEdgeLimit) router = make_edge_router(rebuild.diagram_kind, settings);
    std::optional<diagram::layout::FixedPositionInitialEdgeRouter> initial_router;
    // Used in place of the full router when there is none, provided the engine provider has a
    // router for fixed positions. With neither, the request carries two null pointers.
    if (router == nullptr && settings.engine_provider != nullptr) {
        if (const layout::IFixedPositionRouter* fixed = settings.engine_provider->fixed_position_router(settings.engine_kind))
            initial_router.emplace(fixed);
    }
    lc::ClassLayoutRequest request = make_request(build, rebuild.diagram_kind, config, settings.engine_kind);
    // The request borrows both routers, so they are declared outside it and outlive the run.
    request.router = router.get();
    request.initial_router = initial_router ? &*initial_router : nullptr;
    lc::ClassLayoutResult result = lc::run_class_layout(request, *engine);
    // Fills the gaps while the build still owns the graph; the next step moves it into the state.
    diagram::layout::fill_missing_edge_routes(result.layout, build.graph);

    ClassState state = class_state_of(std::move(build), rebuild.diagram_kind);
    state.qualifier_sizes = std::move(result.render_data.qualifier_sizes);
    state.flowchart.base_layout = std::move(result.layout);
    state.flowchart.layout = state.flowchart.base_layout;
    if (settings.layout_debug) state.flowchart.debug_report = layout_debug_report_of(state.flowchart);
    // Needs the layout, the node index, the edge table and the qualifier sizes, so it comes after
    // these have been set.
    state.place_relation_end_labels();
    retain_router_session(router, settings);
    if (rebuild.usage != nullptr) rebuild.usage->record(selection, *engine);
    // Assigned at the very end, so an exception on the way leaves the caller's state untouched.
    out = std::move(state);
}

// The graph's names over the view's qualified names.
ElementKeyFn class_key_of(const model::ResolvedView& view) {
    // The key function can be copied and outlive this call; the shared pointer keeps the name map
    // alive and spares a copy of it with each function.
    auto names = std::make_shared<const model::ElementNameMap>(model::class_diagram_names(view));
    return [names](const model::Element& element) { return class_node_key(element, *names); };
}

// The view's classes from the stored layout alone: boxes where they were
// stored, measured where no size was, frames fitted around their members.
// No engine runs.
DiagramState rebuild_restored(const ViewRebuild& rebuild, const ElementKeyFn& key_of) {
    ClassBuild build = convert_class_view(rebuild);
    std::unordered_map<std::string, glm::vec2> sizes;
    std::vector<lc::QualifierSizes> qualifier_sizes;
    {
        // Built for its measurements alone. The block ends its life before the build is moved,
        // because it points at the build's graph.
        lc::ClassLayoutRequest request =
            make_request(build, rebuild.diagram_kind, *rebuild.layout_config, rebuild.build->engine_kind);
        for (const ::layout::LayoutNode& node : request.input.nodes) sizes.insert_or_assign(node.id, node.size);
        qualifier_sizes = std::move(request.render_data.qualifier_sizes);
    }
    ClassState state = class_state_of(std::move(build), rebuild.diagram_kind);
    state.qualifier_sizes = std::move(qualifier_sizes);
    FlowchartState& part = state.flowchart;
    part.node_elements = index_elements_by_key(*rebuild.view, key_of);
    part.edge_index = EdgeRelationIndex(part.graph);
    const auto size_boxes = [&part, &sizes](diagram::layout::LayoutResult& layout) {
        for (const auto& [name, id] : part.node_index) {
            const auto box = layout.nodes.find(id);
            // A stored size is kept when both sides are positive; otherwise both sides come from
            // the measurement, so a stored width does not pair with a measured height.
            if (box == layout.nodes.end() || (box->second.width > 0.0f && box->second.height > 0.0f)) continue;
            const auto size = sizes.find(name);
            // A box whose name was not measured stays without a size.
            if (size == sizes.end()) continue;
            box->second.width = size->second.x;
            box->second.height = size->second.y;
        }
    };
    restore_graph_layout(state, rebuild, class_frame_config(*rebuild.layout_config), nullptr, size_boxes);
    // Copied before the route pass, so routes made there reach the drawn layout and not the base.
    part.base_layout = part.layout;
    diagram::layout::drop_routes_of_flagged_edges(part.graph, part.base_layout);
    if (wants_route_pass(*rebuild.build, part.graph)) run_route_pass(part, *rebuild.build);
    // Ends the restore when a failure has been recorded, before labels are placed on its routes.
    if (build_has_failure(*rebuild.build)) return std::monostate{};
    state.place_relation_end_labels();
    // Runs on the routed layout; when it reports that it could not finish, the whole restore is
    // dropped.
    if (!reroute_broken_pins(state, rebuild, key_of)) return std::monostate{};
    return state;
}

}  // namespace

// Builds the key by which an element finds its node. Notes go by id and skip the name map, other
// elements take the mapped name or, without one, their own. Groups get a prefix, so a package and
// a class that share a name keep separate keys.
std::string class_node_key(const model::Element& element, const model::ElementNameMap& names) {
    if (element.kind == model::ElementKind::Note) return cd::note_node_id(element.id);
    const auto name = names.find(element.id);
    std::string base = name != names.end() ? name->second : element.name;
    if (!model::is_group_element(element)) return base;
    std::string key(cd::kPackageGroupPrefix);
    key += base;
    return key;
}

// Sets the same frame padding and label band for a restore and for stored geometry applied later,
// so a package frame does not change size between the two. The caller's configuration is copied,
// not altered.
diagram::layout::LayoutConfig class_frame_config(const diagram::layout::LayoutConfig& config) {
    diagram::layout::LayoutConfig framed = config;
    framed.subgraph_padding = 16.0f;
    framed.subgraph_label_band = 20.0f;
    return framed;
}

lc::ClassLayoutConfig class_layout_config(diagram::DiagramType kind, const diagram::layout::LayoutConfig& layout) {
    lc::ClassLayoutConfig config;
    // The values are matched by position: node spacing, layer spacing, grid snap, label padding.
    // Two swapped entries could still compile.
    config.base = {layout.node_spacing, layout.layer_spacing, layout.grid_snap, layout.edge_label_pad};
    config.text_metrics = diagram::layout::thread_metrics_fn(ui2::text::FontRole::ui);
    config.notation = diagram::is_plantuml_grammar_kind(kind) ? diagram::LabelTextFormat::Creole
                                                             : diagram::LabelTextFormat::MermaidClass;
    return config;
}

std::vector<diagram::render::AssociationJunction> class_junctions(const cd::ClassDiagramModel& model,
                                                                  const diagram::DiagramGraph& graph) {
    std::vector<diagram::render::AssociationJunction> out;
    // Without association bindings there are no junctions, which saves the search through the
    // graph.
    if (model.assoc_bindings.empty()) return out;
    for (const cd::AssociationPointEdges& point : cd::association_point_edges(model, graph)) {
        diagram::render::AssociationJunction junction;
        junction.node_id = point.junction;
        junction.relation = static_cast<std::size_t>(point.relation_index);
        junction.through = point.bound;
        junction.edge_a = point.in_edge;
        junction.edge_b = point.out_edge;
        junction.edge_c = point.class_edge;
        junction.dashed = point.class_link_style;
        out.push_back(junction);
    }
    return out;
}

// Runs the structure stage alone. The output is emptied first, so it holds nothing from an earlier
// run if the stage stops early.
diagram::layout::StructureLayout& run_class_structure_layout(diagram::layout::StructureLayout& out,
                                                             const cd::ClassDiagramModel& model,
                                                             const diagram::DiagramGraph& graph,
                                                             const pipeline::BuildContext& build) {
    out = {};
    const diagram::layout::LayoutConfig config = pipeline::layout_config_for(build);
    run_structure_stage(build, engine_request_of(build), [&](const layout::ILayoutEngine& engine) {
        const lc::ClassLayoutRequest request =
            make_request(model, graph, nullptr, build.diagram_type, config, build.engine_kind);
        out = lc::run_class_structure_request(request, engine);
    });
    return out;
}

// The restore is checked first, then a geometry update on an earlier class state; without a usable
// base the view is laid out in full.
DiagramState rebuild_class_state(const ViewRebuild& rebuild) {
    const ElementKeyFn key_of = class_key_of(*rebuild.view);
    if (rebuild.mode == ViewRebuildMode::restore) return rebuild_restored(rebuild, key_of);
    if (const ClassState* previous = geometry_update_base<ClassState>(rebuild))
        return update_graph_geometry(*previous, rebuild, key_of);
    ClassBuild build = convert_class_view(rebuild);
    ClassState state;
    // Starts as the id of the engine kind, for a failure that comes before an engine is chosen;
    // lay_out replaces it with the engine's own name.
    std::string context(layout::engine_id(rebuild.build->engine_kind));
    if (!run_guarded_stage(rebuild.build->layout_failure, context, LayoutStage::engine_layout,
                           [&] { lay_out(state, std::move(build), rebuild, context); }))
        return std::monostate{};
    return finish_laid_out_state(std::move(state), rebuild, key_of);
}

}  // namespace app::detail

namespace app {

// Places the end labels again after the overlay, since boxes and routes may have moved under them.
diagram::layout::StepStatus ClassState::apply_stored_geometry(const diagram::interaction::GenericOverrides& stored,
                                                              const diagram::layout::DragRoutingContext& routing) {
    static const diagram::layout::LayoutConfig kDefaults;
    const diagram::layout::LayoutConfig config =
        detail::class_frame_config(routing.config != nullptr ? *routing.config : kDefaults);
    const diagram::layout::StepStatus status = detail::overlay_graph_geometry(flowchart, stored, routing, config);
    place_relation_end_labels();
    return status;
}

// Computes the qualifier boxes from the present layout. It replaces the earlier boxes, so it can
// be called again after a change of geometry.
void ClassState::place_relation_end_labels() {
    // Has one entry per model relation at the same index, because relation_by_edge and the
    // junctions refer to relations by that index.
    std::vector<diagram::layout::RelationEndTexts> relations(model.relations.size());
    for (std::size_t i = 0; i < relations.size(); ++i) {
        const diagram::classdiag::ClassRelation& r = model.relations[i];
        relations[i].source_class = r.from;
        relations[i].target_class = r.to;
        relations[i].source_text = r.qualifier_from;
        relations[i].target_text = r.qualifier_to;
    }
    // A relation that runs through a junction has its target end marked there; a junction with an
    // index beyond the model is passed over.
    for (const diagram::render::AssociationJunction& junction : junctions)
        if (junction.through && junction.relation < relations.size())
            relations[junction.relation].target_at_junction = true;
    std::vector<diagram::layout::RelationEndLabel> placed;
    diagram::layout::place_relation_end_labels(flowchart.layout, flowchart.node_index, relation_by_edge, relations,
                                               qualifier_sizes, placed);
    qualifier_boxes.clear();
    qualifier_boxes.reserve(placed.size());
    for (const diagram::layout::RelationEndLabel& label : placed)
        qualifier_boxes.push_back(
            {label.edge_id, static_cast<std::size_t>(label.relation_index), label.is_source, label.box});
}

}  // namespace app
