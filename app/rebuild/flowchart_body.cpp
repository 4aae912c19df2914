#include "app/rebuild/flowchart_body.hpp"

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/rebuild/rebuild_frame.hpp"
#include "app/rebuild/seeding.hpp"
#include "diagram/layout/layout_config.hpp"
#include "layout/flowchart/initial_edge_router.hpp"
#include "layout/flowchart/layout_entries.hpp"
#include "layout/flowchart/orphan_arrangement.hpp"
#include "layout/pipeline/routing_pipeline.hpp"
#include "layout/routing/apply_overrides_and_reroute.hpp"
#include "layout/routing/routing_options.hpp"

namespace app::detail {

namespace {

// Routing around every box grows faster than the edge count (the in-house
// router's passes most of all): past this many edges a graph is routed box
// to box rather than hold the window for seconds or minutes.
constexpr std::size_t kRoutedEdgeLimit = 2000;

std::unique_ptr<diagram::layout::IEdgeRouter> edge_router_for(const diagram::DiagramGraph& graph,
                                                              const pipeline::BuildContext& build) {
    if (graph.edges.size() > kRoutedEdgeLimit) return nullptr;
    return make_edge_router(build.diagram_type, build);
}

// The layout run itself; context names the engine for a failure.
void lay_out(FlowchartState& out, diagram::DiagramGraph&& graph, const diagram::layout::LayoutOverrides& stored,
             const pipeline::BuildContext& build, pipeline::EngineReport* usage, std::string& context) {
    const diagram::layout::LayoutConfig config = pipeline::layout_config_for(build);
    pipeline::EngineSelection selection;
    if (build.engine_provider != nullptr) selection = build.engine_provider->engine_for(engine_request_of(build, &graph));
    const layout::ILayoutEngine* engine = selection.engine_ptr();
    if (engine == nullptr) throw std::runtime_error("no layout engine for the diagram");
    context = std::string(engine->name());

    std::unique_ptr<diagram::layout::IEdgeRouter> router = edge_router_for(graph, build);
    std::optional<diagram::layout::FixedPositionInitialEdgeRouter> initial_router;
    if (router == nullptr && build.engine_provider != nullptr) {
        if (const layout::IFixedPositionRouter* fixed = build.engine_provider->fixed_position_router(build.engine_kind)) {
            initial_router.emplace(fixed);
        }
    }
    diagram::layout::flowchart::FlowchartLayoutRequest request;
    request.graph = &graph;
    request.config = &config;
    request.overrides = &stored;
    request.router = router.get();
    request.initial_router = initial_router ? &*initial_router : nullptr;
    request.track_reserve = diagram::layout::routing_options_for_engine(build.engine_kind).tuning;
    request.orphan_arrangement = diagram::layout::orphan_arrangement_for_kind(build.diagram_type);
    diagram::layout::LayoutResult engine_layout = diagram::layout::flowchart::run_flowchart_layout(request, *engine);

    FlowchartState state;
    state.kind = build.diagram_type;
    state.graph = std::move(graph);
    state.base_layout = std::move(engine_layout);
    state.overrides = stored;
    state.overrides.clear_changed();
    if (stored.empty()) {
        state.layout = state.base_layout;
    } else if (stored.group_overrides().empty()) {
        // The engine placed the stored nodes and the router routed around
        // them: what is left to lay over needs no routing.
        diagram::layout::apply_overrides_and_reroute(state.layout, state.base_layout, stored, state.graph, config, {});
    } else {
        // Stored frames reach the drawing only here: the edges at the frames
        // they moved are routed again, by the layout's own router when it
        // keeps a session, else by the in-house steps.
        diagram::layout::DragRoutingContext routing;
        routing.config = &config;
        if (router != nullptr && router->has_session()) {
            routing.router = router.get();
            routing.mode = diagram::layout::DragRoutingMode::Injected;
        }
        diagram::layout::RoutingPipeline steps;
        diagram::layout::apply_overrides_and_reroute(state.layout, state.base_layout, stored, state.graph, config,
                                                     routing.resolve_pipeline(steps));
    }
    retain_router_session(router, build);
    index_nodes_by_key(state.node_index, state.graph);
    if (usage != nullptr) usage->record(selection, *engine);
    out = std::move(state);
}

}  // namespace

FlowchartState& rebuild_flowchart_layout(FlowchartState& out, diagram::DiagramGraph&& graph,
                                         const diagram::layout::LayoutOverrides& stored,
                                         const pipeline::BuildContext& build, pipeline::EngineReport* usage) {
    std::string context(layout::engine_id(build.engine_kind));
    if (!run_guarded_stage(build.layout_failure, context, LayoutStage::engine_layout,
                           [&] { lay_out(out, std::move(graph), stored, build, usage, context); }))
        out = FlowchartState{};
    return out;
}

}  // namespace app::detail
