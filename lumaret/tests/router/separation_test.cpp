/*
 * Checks how parallel route segments that run too close are found and pushed apart. Routes are
 * first turned into sorted segment refs, close overlapping refs are paired into conflicts, and
 * each conflict is resolved by moving one movable end by a track spacing. Resolving also writes to
 * two objects that live across calls: the usage, which counts moves per end, and the state, which
 * keeps the ranges left for later moves. Several tests therefore call it repeatedly, and the order
 * of those calls is part of what they check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lumaret/router/separation.hpp"

namespace lumaret::router {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// These codes say which end of the edge a segment touches; an empty optional marks one that cannot
// move. The keys of seat_ranges count differently: there 1 is the source and 0 the target.
constexpr std::uint8_t kBoth = 0, kTarget = 1, kSource = 2;

// The edge comes first here but fourth in SegmentRef, so the arguments are reordered.
SegmentRef ref(std::uint32_t edge, double coordinate, double lo, double hi, std::optional<std::uint8_t> end) {
    return SegmentRef{coordinate, lo, hi, edge, end};
}

// With these values a probe lies 8 from the other segment, and a node's span loses 6 at each end.
Config separation_config() {
    Config config;
    config.track_spacing = 8;
    config.seat_corner_margin = 6;
    config.seat_close_distance = 5;
    return config;
}

TEST(SeparationTest, CollectsSortedRefsWithTerminalEnds) {
    const std::vector<RoutePath> routes = {
        {7, {{0, 50}, {40, 50}, {40, 90}, {80, 90}}},
        {3, {{10, 20}, {60, 20}}},
        {9, {{5, 5}, {5, 5}, {30, 5}}},  // a repeated point
        {4, {{0, 0}}},
    };
    // Pass 0 collects horizontal segments, with y as the coordinate, whereas axis 0 of
    // segment_crosses_box means vertical. Edge 3 has a single segment, so it holds both ends. Edge
    // 9's repeated point counts as a segment of length zero and takes the source end, and edge 4
    // with its one point yields nothing.
    EXPECT_EQ(collect_segment_refs(routes, {3, 7, 9}, 0),
              (std::vector<SegmentRef>{ref(9, 5, 5, 5, kSource), ref(9, 5, 5, 30, kTarget), ref(3, 20, 10, 60, kBoth),
                                       ref(7, 50, 0, 40, kSource), ref(7, 90, 40, 80, kTarget)}));
    // Unlisted edges cannot move; the vertical pass sees the middle leg and
    // the repeated point.
    EXPECT_EQ(collect_segment_refs(routes, {}, 1),
              (std::vector<SegmentRef>{ref(9, 5, 5, 5, std::nullopt), ref(7, 40, 50, 90, std::nullopt)}));
}

TEST(SeparationTest, SortsRefsByCoordinateValueWithBothZerosAsOne) {
    // Negative coordinates, huge ones, and a -0 that ties with 0 so that the
    // segments' starts decide.
    const std::vector<RoutePath> routes = {
        {1, {{0, 3}, {10, 3}}},       {2, {{0, -7}, {10, -7}}},         {3, {{0, 0.0}, {10, 0.0}}},
        {4, {{5, -0.0}, {10, -0.0}}}, {5, {{0, -1e300}, {10, -1e300}}}, {6, {{0, -0.5}, {10, -0.5}}},
        {7, {{0, 1e300}, {10, 1e300}}}, {8, {{-2, -0.0}, {10, -0.0}}},
    };
    std::vector<std::uint32_t> edges;
    for (const SegmentRef& r : collect_segment_refs(routes, {}, 0)) edges.push_back(r.edge);
    // Edges 8, 3 and 4 all lie at zero and follow their starts -2, 0 and 5. An order that put -0
    // before 0 would move edge 4 ahead of edge 3.
    EXPECT_EQ(edges, (std::vector<std::uint32_t>{5, 2, 6, 8, 3, 4, 1, 7}));
}

TEST(SeparationTest, FindsConflictsOfCloseOverlappingSegments) {
    struct Case {
        std::string name;
        std::vector<SegmentRef> refs;
        std::size_t conflicts;
    };
    // The refs are listed by rising coordinate, as collect_segment_refs returns them. The distance
    // must be below the threshold, so 5 apart is no conflict, and an edge never conflicts with
    // itself. Three close segments give the pairs 1-2, 1-3 and 2-3.
    const std::vector<Case> cases = {
        {"2 apart, overlapping by 10", {ref(1, 100, 0, 20, kSource), ref(2, 102, 10, 40, kSource)}, 1},
        {"overlapping by 1e-7", {ref(1, 100, 0, 20, kSource), ref(2, 102, 20 - 1e-7, 40, kSource)}, 0},
        {"one edge", {ref(1, 100, 0, 20, kSource), ref(1, 102, 10, 40, kTarget)}, 0},
        {"as far apart as the threshold", {ref(1, 100, 0, 20, kSource), ref(2, 105, 10, 40, kSource)}, 0},
        {"three close", {ref(1, 100, 0, 20, {}), ref(2, 101, 0, 20, {}), ref(3, 102, 0, 20, {})}, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(find_segment_conflicts(c.refs, 5).size(), c.conflicts) << c.name;
    const auto got = find_segment_conflicts({ref(1, 100, 0, 20, kSource), ref(2, 102, 10, 40, kTarget)}, 5);
    ASSERT_EQ(got.size(), 1u);
    // The first of a pair is the one with the lower coordinate.
    EXPECT_EQ(got[0].first.edge, 1u);
}

TEST(SeparationTest, ResolveChoosesTheCheapestProbe) {
    const Config config = separation_config();
    struct Case {
        std::string name;
        SegmentRef a, b;
        std::vector<std::pair<std::uint32_t, std::uint8_t>> used;
        std::uint32_t edge;
        double coordinate;
        std::int32_t direction;
    };
    // Each end can go 8 to either side of the other segment: A at 100 to 96 or 112, B at 104 to
    // 108 or 92. The near probes are both 4 away, so the edge id has to break the tie.
    const std::vector<Case> cases = {
        {"B to 108 or A to 96: the smaller edge id (B) wins",
         ref(5, 100, 0, 50, kSource), ref(2, 104, 0, 50, kSource), {}, 2, 108, +1},
        {"B to 108 or A to 96: the smaller edge id (A) wins",
         ref(1, 100, 0, 50, kSource), ref(2, 104, 0, 50, kSource), {}, 1, 96, -1},
        {"a moved end loses to an unmoved one farther away",
         ref(1, 100, 0, 50, kSource), ref(2, 104, 0, 50, {}), {{1, kSource}}, 1, 96, -1},
        {"the only movable end takes its nearer probe",
         ref(1, 100, 0, 50, {}), ref(2, 104, 0, 50, kTarget), {}, 2, 108, +1},
    };
    for (const Case& c : cases) {
        SeparationState state;
        SeparationUsage usage;
        for (const auto& [edge, end] : c.used) usage.count_move(edge, end);
        // No spans are passed, so no probe can be blocked. State and usage are new for each case,
        // because the call changes them.
        const SeparationMove m = resolve_segment_conflict({c.a, c.b}, {}, state, usage, config);
        EXPECT_TRUE(m.moved) << c.name;
        EXPECT_EQ(m.edge, c.edge) << c.name;
        EXPECT_EQ(m.coordinate, c.coordinate) << c.name;
        EXPECT_EQ(m.direction, c.direction) << c.name;
        EXPECT_EQ(m.blocked, 0) << c.name;
    }

    // Usage counts: a moved end is preferred less next time.
    SeparationState state;
    SeparationUsage usage;
    const SegmentConflict both_movable{ref(1, 100, 0, 50, kSource), ref(2, 104, 0, 50, kSource)};
    EXPECT_EQ(resolve_segment_conflict(both_movable, {}, state, usage, config).edge, 1u);
    EXPECT_EQ(usage.moves.at({1, kSource}), 1);
    // The conflict is the same as before, but edge 1 now has one move counted, which outweighs its
    // smaller id.
    EXPECT_EQ(resolve_segment_conflict(both_movable, {}, state, usage, config).edge, 2u);
}

TEST(SeparationTest, ResolveWithoutMovableEndMovesNothing) {
    SeparationState state;
    SeparationUsage usage;
    const SeparationMove m = resolve_segment_conflict({ref(1, 100, 0, 50, {}), ref(2, 104, 0, 50, {})}, {}, state,
                                                      usage, separation_config());
    EXPECT_FALSE(m.moved);
    EXPECT_TRUE(usage.moves.empty());
    // With nothing to move, the call must leave no trace that could sway a later conflict.
    EXPECT_EQ(state, SeparationState{});
}

TEST(SeparationTest, ResolveRecordsSeatRangesWithinTheEndSpans) {
    const Config config = separation_config();
    // Edge 2's source node spans 90..120 along y: pulled in by 6, 96..114.
    const std::vector<EdgeEndSpans> spans = {{2, 90, 120, 0, 300}};
    SeparationState state;
    SeparationUsage usage;
    const SeparationMove m =
        resolve_segment_conflict({ref(1, 100, 0, 50, {}), ref(2, 104, 0, 50, kSource)}, spans, state, usage, config);
    EXPECT_EQ(m.coordinate, 108);
    EXPECT_EQ(m.allowed_lo, 96);
    EXPECT_EQ(m.allowed_hi, 114);
    // A move upward sets only the lower bound, so the seat may still go higher later.
    EXPECT_EQ(state.seat_ranges.at({2, 1}), (SeatRange{108, kInf}));

    // A later move down to 110 intersects; one to 104 is disjoint and replaces it.
    resolve_segment_conflict({ref(3, 118, 0, 50, {}), ref(2, 120, 0, 50, kSource)}, spans, state, usage, config);
    EXPECT_EQ(state.seat_ranges.at({2, 1}), (SeatRange{108, 110}));
    // Here 120 is outside the span and 104 is taken. A bound of at most 104 shares nothing with
    // 108..110, so the old range is dropped instead of being left empty.
    resolve_segment_conflict({ref(2, 110, 0, 50, kSource), ref(3, 112, 0, 50, {})}, spans, state, usage, config);
    EXPECT_EQ(state.seat_ranges.at({2, 1}), (SeatRange{-kInf, 104}));

    // A one-segment edge narrows both seat ends.
    SeparationState one;
    SeparationUsage fresh;
    // The edge is straight, so both its ends shift together and 108 has to be recorded for each.
    resolve_segment_conflict({ref(1, 100, 0, 50, {}), ref(4, 104, 0, 50, kBoth)}, {{4, 0, 200, 50, 150}}, one, fresh,
                             config);
    EXPECT_EQ(one.seat_ranges.at({4, 1}), (SeatRange{108, kInf}));
    EXPECT_EQ(one.seat_ranges.at({4, 0}), (SeatRange{108, kInf}));
}

TEST(SeparationTest, NarrowSpanBlocksEveryProbeButOneIsStillRecorded) {
    const Config config = separation_config();
    // 10 wide, less 2 x 6: empty.
    const std::vector<EdgeEndSpans> spans = {{2, 0, 0, 100, 110}};
    SeparationState state;
    SeparationUsage usage;
    // Pulling in 100..110 by 6 leaves 106..104, which admits neither 108 nor 92. The nearer probe
    // is used all the same, with blocked set to tell the caller.
    const SeparationMove m =
        resolve_segment_conflict({ref(1, 100, 0, 50, {}), ref(2, 104, 0, 50, kTarget)}, spans, state, usage, config);
    EXPECT_TRUE(m.moved);
    EXPECT_EQ(m.blocked, 1);
    EXPECT_EQ(m.coordinate, 108);
    EXPECT_EQ(state.seat_ranges.count({2, 0}), 1u);
}

TEST(SeparationTest, SingleSegmentSpanNarrowsUntilExhausted) {
    const Config config = separation_config();
    SeparationState state;
    // An entry here takes the place of the seat ranges for this edge, which is why seat_ranges is
    // still empty at the end.
    state.single_segment_spans[4] = {0, 52, true};
    SeparationUsage usage;
    // Moved up to 50 (direction +1), then down to 40: lo 50 above hi 40.
    SeparationMove m =
        resolve_segment_conflict({ref(1, 42, 0, 50, {}), ref(4, 44, 0, 50, kBoth)}, {}, state, usage, config);
    EXPECT_EQ(m.coordinate, 50);
    // The upward move raised the lower bound from 0 to 50 and left 52 alone.
    EXPECT_EQ(state.single_segment_spans.at(4), (SingleSegmentSpan{50, 52, true}));
    // The probes 40 and 56 both miss 50..52. The nearer one, 40, is taken and becomes the upper
    // bound, so the span turns invalid and the edge is listed as exhausted.
    m = resolve_segment_conflict({ref(4, 46, 0, 50, kBoth), ref(1, 48, 0, 50, {})}, {}, state, usage, config);
    EXPECT_EQ(m.blocked, 1);
    EXPECT_EQ(m.coordinate, 40);
    EXPECT_FALSE(state.single_segment_spans.at(4).valid);
    EXPECT_EQ(state.exhausted_edges, (std::set<std::uint32_t>{4}));
    EXPECT_TRUE(state.seat_ranges.empty());
}

}  // namespace
}  // namespace lumaret::router
