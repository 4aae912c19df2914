#pragma once

#include "diagram/graph.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/engines/layout_engine.hpp"
#include "layout/pipeline/pipeline_step.hpp"

// Fitting the engine's edge geometry to the node outlines when no edge
// router produced routes, chosen by the engine's class.
namespace diagram::layout {

std::unique_ptr<IPipelineStep> make_clip_edge_endpoints_step();
std::unique_ptr<IPipelineStep> make_end_routes_on_contours_step();
std::unique_ptr<IPipelineStep> make_clip_unrouted_edge_endpoints_step();

RoutingPipeline build_clip_edge_endpoints_pipeline();
// Local engines: clip the routes; outside programs: end the routes on the
// contours, then route the empty entries; the activity grid: only the empty
// entries; any other class: nothing.
RoutingPipeline build_clip_pipeline(::layout::EngineClass engine_class);

// Runs every step once on the layout, its own previous state, with no moved
// nodes; the step statuses are not combined.
void run_pipeline_in_place(const RoutingPipeline& pipeline, const DiagramGraph& graph, LayoutResult& layout,
                           const LayoutConfig& config);
void run_clip_pipeline(const DiagramGraph& graph, LayoutResult& layout, ::layout::EngineClass engine_class,
                       const LayoutConfig& config);

}  // namespace diagram::layout
