#pragma once

#include "layout/pipeline/pipeline_step.hpp"

namespace diagram::layout {

// The status to keep when a step reports next after so_far: throttled ranks
// over failed, failed over applied, applied over skipped (and any unknown
// value); a tie keeps so_far. A pipeline starts from Skipped.
StepStatus combine_step_status(StepStatus so_far, StepStatus next) noexcept;

}  // namespace diagram::layout
