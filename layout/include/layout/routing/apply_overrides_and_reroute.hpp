#pragma once

#include "diagram/layout/layout_overrides.hpp"
#include "layout/pipeline/pipeline_step.hpp"
#include "layout/routing/subgraph_fit.hpp"

namespace diagram::layout {

struct LayoutConfig;

// Makes output the base with the user's overrides laid over it: node
// positions and sizes, subgraph boxes and the container nodes standing for
// them, then runs the steps over the nodes that moved (a position change of
// more than 0.5, any size override, the ends of ported edges whose routes
// miss their ports) and lays the finite waypoint overrides over the routes.
// Output may be base itself. fit holds the caller's subgraph fitting
// settings; the overrides' group boxes are added to them. Returns the steps'
// combined status, Skipped for no steps.
StepStatus apply_overrides_and_reroute(LayoutResult& output, const LayoutResult& base, const LayoutOverrides& overrides,
                            const DiagramGraph& graph, const LayoutConfig& config, const RoutingPipeline& steps,
                            const SubgraphFitOptions& fit = {});

// apply_overrides_and_reroute into a fresh result.
LayoutResult make_overridden_layout(const LayoutResult& base, const LayoutOverrides& overrides,
                                    const DiagramGraph& graph, const LayoutConfig& config,
                                    const RoutingPipeline& steps);

// Fits the subgraph boxes, then gives every container node its subgraph's
// box (a zero box when there is none) and adds it to moved.
void sync_container_nodes(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result,
                          NodeIdSet& moved, const SubgraphFitOptions& fit);
// sync_container_nodes when the graph has a subgraph.
void sync_container_nodes_if_subgraphs(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result,
                                       NodeIdSet& moved, const SubgraphFitOptions& fit);

}  // namespace diagram::layout
