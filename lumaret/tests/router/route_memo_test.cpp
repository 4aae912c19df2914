/*
 * Checks a cache that lets routing reuse earlier channel solutions and extracted route segments.
 * Entries are filed under a channel index or an edge id, and within such a list the full key must
 * match, by value for channels and bit for bit for route points. Each list holds two entries; a
 * store beyond that drops the one used longest ago, and a successful find counts as use. A miss is
 * a null pointer.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "lumaret/router/route_memo.hpp"

namespace lumaret::router {
namespace {

// The tip is absent by default, so keys built from a coordinate alone differ only in that
// coordinate.
ChannelKey key_of(double coordinate, bool tip_present = false, double tip = 0) {
    ChannelKey key;
    key.segments = {ChannelSegment{1, 1, coordinate, 0, 10, {{0, 0}}, false}};
    key.tips = {TipConstraint{tip, 14, tip_present}};
    return key;
}

// The moved count serves as a mark that tells which stored solution a lookup returned.
ChannelSolution solution_of(std::int32_t moved) {
    ChannelSolution s;
    s.report.moved = moved;
    return s;
}

TEST(RouteMemoTest, ChannelListsKeepTwoMostRecentlyUsed) {
    RouteMemo memo;
    EXPECT_EQ(memo.find_channel_solution(3, key_of(1)), nullptr);
    memo.store_channel_solution(3, key_of(1), solution_of(1));
    memo.store_channel_solution(3, key_of(2), solution_of(2));
    // Storing under channel 3 grows the outer list to indices 0 to 3.
    ASSERT_EQ(memo.channel_solutions.size(), 4u);

    // Finding the older entry raises it; the next store evicts the other.
    const ChannelSolution* a = memo.find_channel_solution(3, key_of(1));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->report.moved, 1);
    memo.store_channel_solution(3, key_of(3), solution_of(3));
    EXPECT_EQ(memo.find_channel_solution(3, key_of(2)), nullptr);
    EXPECT_NE(memo.find_channel_solution(3, key_of(1)), nullptr);
    EXPECT_NE(memo.find_channel_solution(3, key_of(3)), nullptr);
    EXPECT_EQ(memo.find_channel_solution(9, key_of(3)), nullptr);
    // Channel 2 has a slot because the list grew past it, but nothing was stored there; channel 9
    // lies beyond the list. Both miss.
    EXPECT_EQ(memo.find_channel_solution(2, key_of(3)), nullptr);
}

TEST(RouteMemoTest, ChannelKeyEquality) {
    struct Case {
        const char* name;
        ChannelKey a, b;
        bool equal;
    };
    // NaN compares unequal to itself, so a key that holds one cannot be found again, even by the
    // very same key.
    ChannelKey nan = key_of(std::numeric_limits<double>::quiet_NaN());
    ChannelKey pins = key_of(1);
    pins.segments[0].pins[0].side = 1;
    ChannelKey longer = key_of(1);
    // The longer key is tested on both sides, since a comparison that walks only the left key's
    // segments would accept the shorter one as a match.
    longer.segments.push_back(longer.segments[0]);
    longer.tips.push_back(longer.tips[0]);
    const std::vector<Case> cases = {
        {"same", key_of(1), key_of(1), true},
        {"coordinate differs", key_of(1), key_of(2), false},
        {"a NaN never matches", nan, nan, false},
        {"a pin side differs", key_of(1), pins, false},
        {"a tip moved", key_of(1, true, 100), key_of(1, true, 101), false},
        {"absent tips ignore their values", key_of(1, false, 100), key_of(1, false, 101), true},
        {"presence differs", key_of(1, true, 0), key_of(1, false, 0), false},
        {"one more segment", key_of(1), longer, false},
        {"one more segment, the other way", longer, key_of(1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        // The lookup by segments held elsewhere answers as the key does.
        std::vector<const ChannelSegment*> held;
        // The pointers refer to the segments inside the case, which outlives the lookups below.
        for (const ChannelSegment& s : c.b.segments) held.push_back(&s);
        EXPECT_EQ(c.a.matches(held, c.b.tips), c.equal) << c.name;
        RouteMemo memo;
        memo.store_channel_solution(0, c.a, solution_of(7));
        // This lookup takes segment pointers and tips without building a key, and has to hit
        // exactly when the keys are equal.
        EXPECT_EQ(memo.find_channel_solution(0, held, c.b.tips) != nullptr, c.equal) << c.name;
    }
}

TEST(RouteMemoTest, RouteListsCompareBitForBit) {
    RouteMemo memo;
    const std::vector<PointD> points = {{0, 0}, {0, 10}};
    const std::vector<ExtractedSegment> segments = {{2, ChannelSegment{4, 0, 0, 0, 10, {}, true}}};
    EXPECT_EQ(memo.store_route_segments(4, points, segments), segments);
    const auto* found = memo.find_route_segments(4, points);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, segments);
    // -0.0 equals 0.0 under ==, but its sign bit differs, so this lookup misses where a plain
    // comparison would hit.
    EXPECT_EQ(memo.find_route_segments(4, {{-0.0, 0}, {0, 10}}), nullptr);
    EXPECT_EQ(memo.find_route_segments(5, points), nullptr);

    memo.store_route_segments(4, {{1, 1}}, {});
    memo.store_route_segments(4, {{2, 2}}, {});
    // Two further stores for edge 4 push out the first entry, as in the channel lists.
    EXPECT_EQ(memo.find_route_segments(4, points), nullptr);
    EXPECT_EQ(memo.route_segments.at(4).size(), 2u);
}

}  // namespace
}  // namespace lumaret::router
