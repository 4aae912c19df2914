/*
 * Merges band outcomes, in the order they are appended, into one list of points, one list of
 * headers and a running total.
 */
#include "lumaret/router/outcome_collector.hpp"

#include <algorithm>
#include <limits>

namespace lumaret::router {

void OutcomeCollector::append(const BandOutcome& outcome) {
    points.insert(points.end(), outcome.points.begin(), outcome.points.end());
    // Adding in 64 bits and then clamping pins the total at the int32 limits instead of
    // overflowing.
    const std::int64_t sum = static_cast<std::int64_t>(total) + outcome.header.count;
    total = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
    outcomes.push_back(outcome.header);
}

}  // namespace lumaret::router
