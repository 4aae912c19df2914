#pragma once

#include "layout/pipeline/pipeline_step.hpp"

namespace diagram {
struct DiagramNode;
}

namespace diagram::layout {

// Straight vertical struts for the edges of fork and join bars, drawn top
// to bottom. True when a route changed. Structural bars and the "no" exit of
// a while condition are left alone.
bool strut_bar_edges(const DiagramGraph& graph, LayoutResult& layout);
// From the bottom of the source box to the top of the target box, at the
// centre of the end that is not a bar (the mean of both when both are).
RoutePoints strut_route(const DiagramNode& source, const NodeBox& source_box, const DiagramNode& target,
                        const NodeBox& target_box);
// Stretches every non-structural bar across the nodes it links, 20 beyond
// them on both sides.
void fit_bars_to_neighbours(const DiagramGraph& graph, NodeBoxMap& boxes);

class BarEdgeStrutStep final : public IPipelineStep {
public:
    StepStatus run(RoutingInput& input) override;
};

}  // namespace diagram::layout
