#pragma once

#include <cstdint>

#include "layout/pipeline/pipeline_step.hpp"

namespace diagram::layout {

// Spreads route ends that share a node side along it, then squares the
// routes of the edges touching the moved nodes again. option is the
// spreading's tidy flag.
void spread_moved_terminals(const DiagramGraph& graph, LayoutResult& layout, const NodeIdSet& moved,
                            const NodeBoxMap& boxes, std::uint8_t option);

class TerminalSpreadStep final : public IPipelineStep {
public:
    explicit TerminalSpreadStep(std::uint8_t option) : option_(option) {}
    StepStatus run(RoutingInput& input) override;

private:
    std::uint8_t option_;
};

}  // namespace diagram::layout
