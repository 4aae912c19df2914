/*
 * Checks that a collector keeps headers and points in append order and adds up the header counts
 * without overflowing.
 */
#include "lumaret/router/outcome_collector.hpp"

#include <limits>

#include <gtest/gtest.h>

namespace lumaret::router {
namespace {

TEST(OutcomeCollector, KeepsHeadersAndPointsInAppendOrder) {
    OutcomeCollector collector;
    collector.append({{2}, {{{1, 2, 3, 4}}, {{5, 6, 7, 8}}}});
    collector.append({{0}, {}});  // no points: header and count only
    collector.append({{3}, {{{9, 9, 9, 9}}}});
    // The total is the sum of the header values, 2 + 0 + 3, and not the number of points, which is
    // 3.
    EXPECT_EQ(collector.total, 5);
    EXPECT_EQ(collector.outcomes, (std::vector<OutcomeHeader>{{2}, {0}, {3}}));
    ASSERT_EQ(collector.points.size(), 3u);
    EXPECT_EQ(collector.points[1].words[0], 5u);
    EXPECT_EQ(collector.points[2].words[3], 9u);
}

// Adding 1 to the largest 32-bit value must leave the total there, since a signed overflow would
// be undefined behaviour.
TEST(OutcomeCollector, TotalStopsAtTheIntRange) {
    OutcomeCollector collector;
    collector.append({{std::numeric_limits<std::int32_t>::max()}, {}});
    collector.append({{1}, {}});
    EXPECT_EQ(collector.total, std::numeric_limits<std::int32_t>::max());
}

}  // namespace
}  // namespace lumaret::router
