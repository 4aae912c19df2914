#pragma once

#include <cstdint>
#include <memory>

#include "layout/pipeline/pipeline_step.hpp"

namespace diagram::layout {

// Wraps a routing step. After an applied run it remembers the result's boxes
// and routes in the snapshot; after a throttled or failed run it puts the
// remembered routes back, so edges keep a route during a drag. The snapshot
// is the caller's and must outlive the step.
class RouteCarryOverStep final : public IPipelineStep {
public:
    RouteCarryOverStep(std::unique_ptr<IPipelineStep> inner, LayoutResult& snapshot);

    StepStatus run(RoutingInput& input) override;

private:
    std::unique_ptr<IPipelineStep> inner_;
    LayoutResult* snapshot_;
};

// Copies the snapshot's routes into the result: an end on a node whose box
// changed moves onto its outline, interior points stay; self-loops of changed
// nodes are built again around the new box.
void carry_over_routes(const DiagramGraph& graph, const LayoutResult& snapshot, LayoutResult& result,
                          float loop_size);

// Whether the snapshot lacks the node's box or holds a different one; exact,
// a NaN on either side counts as a change.
bool node_box_changed(const LayoutResult& snapshot, std::uint32_t node_id, const NodeBox& box) noexcept;

}  // namespace diagram::layout
