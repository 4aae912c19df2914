/*
 * Checks how the statuses of several steps fold into one: the higher-ranked status wins, whatever
 * the order. Statuses are written as numbers so that unknown values can be tried as well.
 */
#include "layout/routing/step_status.hpp"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using diagram::layout::combine_step_status;
using diagram::layout::StepStatus;

StepStatus combine_all(std::initializer_list<int> statuses) {
    // Skipped has the lowest rank, so a higher-ranked status replaces it, and an empty list stays
    // Skipped, which is 1.
    StepStatus status = StepStatus::Skipped;
    for (const int s : statuses) status = combine_step_status(status, static_cast<StepStatus>(s));
    return status;
}

TEST(CombineStepStatus, ThrottledOverFailedOverAppliedOverSkipped) {
    struct Case {
        std::initializer_list<int> steps;
        int combined;
    };
    const Case cases[] = {
        {{}, 1},
        {{1, 1}, 1},
        {{0, 3}, 3},
        {{3, 2}, 2},
        {{2, 3}, 2},
        {{0, 2, 3}, 2},
        {{0, 1}, 0},
        {{3, 0}, 3},
        {{7}, 1},     // an unknown value ranks with Skipped
        {{0, 7}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(combine_all(c.steps), static_cast<StepStatus>(c.combined)) << "case ending in " << c.combined;
    }
    // A tie keeps the status so far.
    EXPECT_EQ(combine_step_status(static_cast<StepStatus>(9), StepStatus::Skipped), static_cast<StepStatus>(9));
}

}  // namespace
