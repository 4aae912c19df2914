/*
 * Merges step statuses by rank, Throttled above Failed above Applied above Skipped, so the outcome
 * does not depend on the order of the steps.
 */
#include "layout/routing/step_status.hpp"

namespace diagram::layout {

namespace {

int rank_of(StepStatus status) noexcept {
    switch (status) {
        case StepStatus::Throttled: return 3;
        case StepStatus::Failed: return 2;
        case StepStatus::Applied: return 1;
        case StepStatus::Skipped: break;
    }
    return 0;
}

}  // namespace

StepStatus combine_step_status(StepStatus so_far, StepStatus next) noexcept {
    return rank_of(next) > rank_of(so_far) ? next : so_far;
}

}  // namespace diagram::layout
