/*
 * Builds short pipelines that bring route ends to node outlines and runs them on a layout in
 * place. Plain functions over a graph and a layout are wrapped as pipeline steps, and the engine
 * class decides which steps are used and in what order. One RoutingInput is shared by the steps of
 * a run, so a later step sees what an earlier one changed.
 */
#include "layout/pipeline/clip_pipeline.hpp"

#include "layout/pipeline/routing_pipeline.hpp"
#include "layout/routing/route_ends.hpp"
#include "layout/routing/routing_input.hpp"

namespace diagram::layout {

namespace {

using Pass = void (*)(const DiagramGraph&, LayoutResult&);

// The wrapped function takes references, so a missing graph or result is reported as Failed before
// the pointers are dereferenced.
std::unique_ptr<IPipelineStep> make_pass_step(Pass pass) {
    return make_function_step([pass](RoutingInput& input) {
        if (input.graph == nullptr || input.result == nullptr) return StepStatus::Failed;
        pass(*input.graph, *input.result);
        return StepStatus::Applied;
    });
}

// Graph edges without an entry in edge_routes are skipped, and no entry is created for them.
void end_routes_on_contours(const DiagramGraph& graph, LayoutResult& layout) {
    for (const DiagramEdge& edge : graph.edges)
        if (const auto route = layout.edge_routes.find(edge.id); route != layout.edge_routes.end())
            end_route_on_contours(graph, layout, edge, route->second);
}

// The set is static because RoutingInput is handed its address, which must outlive this call.
const NodeIdSet& no_moved_nodes() {
    static const NodeIdSet empty;
    return empty;
}

}  // namespace

std::unique_ptr<IPipelineStep> make_clip_edge_endpoints_step() { return make_pass_step(&clip_edge_endpoints); }

std::unique_ptr<IPipelineStep> make_end_routes_on_contours_step() { return make_pass_step(&end_routes_on_contours); }

std::unique_ptr<IPipelineStep> make_clip_unrouted_edge_endpoints_step() {
    return make_pass_step(&clip_unrouted_edge_endpoints);
}

RoutingPipeline build_clip_edge_endpoints_pipeline() {
    RoutingPipeline pipeline;
    pipeline.push_back(make_clip_edge_endpoints_step());
    return pipeline;
}

// Routes from an outside program are first ended on the contours, then edges without a route are
// handled. The activity grid needs only the second step. A value matching no case yields an empty
// pipeline, which changes nothing.
RoutingPipeline build_clip_pipeline(::layout::EngineClass engine_class) {
    RoutingPipeline pipeline;
    switch (engine_class) {
        case ::layout::EngineClass::local:
            return build_clip_edge_endpoints_pipeline();
        case ::layout::EngineClass::outside_program:
            pipeline.push_back(make_end_routes_on_contours_step());
            pipeline.push_back(make_clip_unrouted_edge_endpoints_step());
            break;
        case ::layout::EngineClass::activity_grid:
            pipeline.push_back(make_clip_unrouted_edge_endpoints_step());
            break;
    }
    return pipeline;
}

// Null steps are skipped. The status a step returns is not examined, so the steps after a Failed
// one still run.
void run_pipeline_in_place(const RoutingPipeline& pipeline, const DiagramGraph& graph, LayoutResult& layout,
                           const LayoutConfig& config) {
    RoutingInput input(&graph, &layout, &layout, &no_moved_nodes(), config.loop_size);
    for (const auto& step : pipeline)
        if (step) step->run(input);
}

void run_clip_pipeline(const DiagramGraph& graph, LayoutResult& layout, ::layout::EngineClass engine_class,
                       const LayoutConfig& config) {
    run_pipeline_in_place(build_clip_pipeline(engine_class), graph, layout, config);
}

}  // namespace diagram::layout
