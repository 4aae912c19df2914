#pragma once

#include "layout/pipeline/pipeline_step.hpp"

namespace diagram::layout {

// Replaces each route of a moved node's edge that cuts through another
// box (obstacles, keyed by node id) by an orthogonal one with the same ends:
// a Z through the middle, else through a clear channel, else a detour.
void avoid_nodes_on_moved_edges(const DiagramGraph& graph, LayoutResult& layout, const NodeIdSet& moved,
                                const NodeBoxMap& obstacles);

class NodeAvoidanceStep final : public IPipelineStep {
public:
    StepStatus run(RoutingInput& input) override;
};

}  // namespace diagram::layout
