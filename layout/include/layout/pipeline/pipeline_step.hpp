#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "layout/routing/routing_input.hpp"

namespace diagram::layout {

// The outcome of one routing step, and of a whole pipeline.
enum class StepStatus : std::uint8_t {
    Applied = 0,    // routes changed
    Skipped = 1,    // nothing to do
    Throttled = 2,  // not run: its least interval has not passed
    Failed = 3,     // the router was asked and did not succeed
};

// One step of a routing pipeline; every step of a run gets the same input.
class IPipelineStep {
public:
    virtual ~IPipelineStep() = default;
    virtual StepStatus run(RoutingInput& input) = 0;
};

using RoutingPipeline = std::vector<std::unique_ptr<IPipelineStep>>;

// Which router a drag-routing pipeline calls.
enum class DragRoutingMode : std::uint8_t {
    Injected = 0,       // the edge router the caller supplied
    FixedPosition = 1,  // the engine's fixed-position router
    Steps = 2,          // neither: the built-in step list
};

}  // namespace diagram::layout
