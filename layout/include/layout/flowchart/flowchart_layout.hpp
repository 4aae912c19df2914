#pragma once

#include <optional>

#include "diagram/layout/layout_result.hpp"
#include "layout/engines/layout_engine.hpp"
#include "layout/flowchart/orphan_arrangement.hpp"
#include "diagram/layout/router_tuning.hpp"

namespace diagram {
class DiagramGraph;
}

namespace diagram::layout {

class IEdgeRouter;
class IInitialEdgeRouter;
class LayoutOverrides;
struct LayoutConfig;

namespace flowchart {

// A flowchart-like graph laid out end to end: the engine places the nodes,
// frames are fitted around their members, free notes go beside their anchors,
// then the edge router, else the initial router, else box-to-box routing
// draws the edges, and repeated route points are dropped.
LayoutResult compute_flowchart_layout_full(const ::layout::ILayoutEngine& engine, const DiagramGraph& graph,
                                           const LayoutConfig& config, const LayoutOverrides& overrides,
                                           IEdgeRouter* router, bool debug_report,
                                           const IInitialEdgeRouter* initial_router,
                                           const std::optional<RouterTuning>& track_reserve,
                                           OrphanArrangement orphans);

// Box-to-box routes for every routable edge whose ends have boxes, loops
// beside their node; edges to subgraphs end on their frames.
void route_edges_box_to_box(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result);

}  // namespace flowchart
}  // namespace diagram::layout
