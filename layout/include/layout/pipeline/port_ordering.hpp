#pragma once

#include "layout/pipeline/pipeline_step.hpp"

namespace diagram::layout {

// On every side of every node touched by a moved edge whose ends are out of
// the order of their far nodes, spreads the ends evenly in that order and
// redraws the moved edges from their new ports: port, a 10-long stub, then
// straight to the far node's outline. Self-loops and back edges take no part.
void order_ports(const DiagramGraph& graph, LayoutResult& layout, const NodeIdSet& moved);

class PortOrderingStep final : public IPipelineStep {
public:
    StepStatus run(RoutingInput& input) override;
};

}  // namespace diagram::layout
