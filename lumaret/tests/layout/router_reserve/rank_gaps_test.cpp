/*
 * Checks how much extra space is reserved between ranks so that edge tracks and the clearance at
 * edge ends fit. endClearance, countTracks and crossingCost are tested on plain values first, then
 * rankGaps on small graphs. A channel reaches from one rank with real nodes to the next such rank.
 * Its need is compared with what is there already, the rank separations plus the heights of the
 * dummy-only ranks between, and the shortfall is entered at the channel's upper rank. The result
 * has one entry per rank.
 */
#include "lumaret/layout/router_reserve/rank_gaps.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumaret/layout/router_reserve/corridors.hpp"
#include "lumaret/layout/router_reserve/end_placement.hpp"

namespace lumaret::layout::router_reserve {
namespace {

TEST(EndClearance, BaseSwitchesItOnAndANegativePadCountsAsNone) {
    struct Case {
        double base, min, pad, expected;
    };
    // With the clearance of 4 the expected value is max(base + 4, min) + max(pad, 0), provided
    // that base is positive and finite.
    const Case cases[] = {
        {8, 5, -3, 12},  // max(12, 5) + 0
        {1, 10, 0, 10},  // max(5, 10)
        {1, 2, 3, 8},    // max(5, 2) + 3
        {0, 10, 5, 0},   // off
        {-1, 10, 5, 0},
        {HUGE_VAL, 1, 1, 0},  // not finite: none
    };
    for (const Case& c : cases) {
        // The reserve takes min, pad and base in that order after clearance and pitch, while the
        // table lists base first.
        RouterTrackReserve reserve{4, 10, c.min, c.pad, c.base};
        EXPECT_EQ(endClearance(reserve), c.expected) << c.base << " " << c.min << " " << c.pad;
    }
}

TEST(CountTracks, ConflictsAndPreferences) {
    struct Case {
        const char* name;
        std::vector<TrackSegment> segments;
        double pitch;
        std::size_t tracks;
    };
    // Runs exactly one pitch apart still conflict: 50 and 60 need two tracks at pitch 10 and share
    // one at pitch 9.
    const Case cases[] = {
        {"none", {}, 10, 0},
        {"one", {{0, 50, 0}}, 10, 1},
        {"within a pitch", {{0, 50, 0}, {60, 100, 1}}, 10, 2},
        {"beyond a pitch", {{0, 50, 0}, {60, 100, 1}}, 9, 1},
        {"overlapping", {{0, 40, 0}, {20, 60, 1}}, 10, 2},
        {"three nested", {{0, 100, 0}, {10, 90, 1}, {20, 80, 2}}, 10, 3},
        {"apart", {{0, 10, 0}, {100, 110, 1}, {200, 210, 2}}, 10, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(countTracks(c.segments, c.pitch), c.tracks) << c.name;
}

// A crowded channel reserves the deepest overlap instead of ordering every pair.
TEST(CountTracks, ACrowdedChannelReservesItsDeepestOverlap) {
    // Makes n runs of length 40 whose starts are step apart, so step alone sets how many of them
    // overlap.
    const auto channel = [](std::size_t n, double step) {
        std::vector<TrackSegment> segments;
        for (std::size_t i = 0; i < n; ++i) {
            const double x = static_cast<double>(i) * step;
            segments.push_back({x, x + 40.0, i});
        }
        return segments;
    };
    EXPECT_EQ(countTracks(channel(2000, 0.0), 10), 2000u) << "all over one another";
    EXPECT_EQ(countTracks(channel(2000, 100.0), 10), 1u) << "far apart: one track";
    // Each run meets the next two: the first and the third touch within a pitch.
    EXPECT_EQ(countTracks(channel(2000, 25.0), 10), 3u);
}

TEST(CountTracks, CrossingCostOfTwoOverlappingRuns) {
    const TrackSegment a{0, 40, 0};
    const TrackSegment b{20, 60, 1};
    // The cost depends on the order of the arguments. It looks at the second x of the first run
    // and the first x of the second run. Swapped, these are 60 against 0..40 and 0 against 20..60,
    // both outside, so b before a costs nothing.
    EXPECT_EQ(crossingCost(a, b, 10), 2.0);  // 40 inside b, 20 inside a
    EXPECT_EQ(crossingCost(b, a, 10), 0.0);
    // 50 and 55 lie in neither other run, so the 16 comes from their distance of 5 alone and far
    // outweighs the 2 for the crossings above.
    EXPECT_EQ(crossingCost(TrackSegment{0, 50, 0}, TrackSegment{55, 90, 1}, 10), 16.0);  // ends closer than a pitch
}

// Ranks of ids r<rank>n<i>; real nodes unless a dummy kind is given.
struct RankedGraph {
    Graph g{GraphOptions{true, true, false}};
    std::vector<std::vector<std::string>> rows;

    // The rows are sized up front, so a rank that gets no node still exists as an empty row.
    RankedGraph(double ranksep, std::size_t ranks) {
        GraphLabel label;
        label.ranksep = ranksep;
        g.setGraph(label);
        rows.resize(ranks);
    }
    // No y is set, as the expected gaps follow from heights and rank separation.
    void add(const std::string& id, std::size_t rank, double x, double height, const std::string& dummy = "") {
        NodeLabel n;
        n.x = x;
        n.width = 40;
        n.height = height;
        n.rank = static_cast<std::int32_t>(rank);
        n.dummy = dummy;
        g.setNode(id, n);
        rows[rank].push_back(id);
    }
};

TEST(RankGaps, ClearanceAloneReservesTwiceItBelowEveryOccupiedRankButTheLast) {
    RankedGraph r(10, 4);
    r.add("a", 0, 0, 20);
    r.add("b", 2, 0, 20);
    r.add("c", 3, 0, 20);
    const RouterTrackReserve reserve{4, 10, 0, 0, 8};  // c = 12
    // Channel (0, 2): need 24, available 2 * 10; channel (2, 3): 24 - 10.
    EXPECT_EQ(rankGaps(r.g, r.rows, RouteRecord{}, reserve), (std::vector<double>{4, 0, 14, 0}));
    // A base of 0 switches the clearance off, and without edges there are no tracks to reserve for
    // either.
    const RouterTrackReserve off{4, 10, 0, 0, 0};
    EXPECT_EQ(rankGaps(r.g, r.rows, RouteRecord{}, off), (std::vector<double>{0, 0, 0, 0}));
}

// Three edges from rank 0 down to rank 3 through dummy-only ranks 1 and 2,
// each shifting sideways on the way, so that the channel needs three tracks.
struct ThreeTracks {
    RankedGraph r;
    RouteRecord structure;

    // The runs are 0..150, 100..250 and 200..350. The first and the third do not touch, yet two
    // tracks are not enough: each overlapping pair crosses twice in one order and not at all in
    // the other, so the preferred order puts run 2 before 1 and 1 before 0, a chain of three.
    explicit ThreeTracks(double ranksep, double dummyHeight) : r(ranksep, 4) {
        for (int e = 0; e < 3; ++e) {
            const std::string id = std::to_string(e);
            r.add("u" + id, 0, 100.0 * e, 20);
            r.add("w" + id, 3, 100.0 * e + 150, 20);
            r.add("d1_" + id, 1, 100.0 * e + 150, dummyHeight, "edge");
            r.add("d2_" + id, 2, 100.0 * e + 150, dummyHeight, "edge");
            NodeLabel& d1 = *r.g.node("d1_" + id);
            d1.edgeObj = EdgeObj{"u" + id, "w" + id, id};
            d1.edgeLabel = EdgeLabel{};
            *r.g.node("d2_" + id) = d1;
            // Copying the label of d1 also copied its rank, so the rank has to be set again.
            r.g.node("d2_" + id)->rank = 2;
            r.g.setEdge("u" + id, "d1_" + id, nullptr, id);
            r.g.setEdge("d1_" + id, "d2_" + id, nullptr, id);
            r.g.setEdge("d2_" + id, "w" + id, nullptr, id);
            // The upper end sits at the node's centre, the lower one at the lane.
            const std::size_t a = structure.ends.size();
            structure.ends.push_back({e, true, "u" + id, true, 100.0 * e, true});
            structure.ends.push_back({e, false, "w" + id, false, 100.0 * e + 150, true});
            structure.sides.push_back({"u" + id, true, 100.0 * e - 20, 100.0 * e + 20, {a}});
            structure.sides.push_back({"w" + id, false, 100.0 * e + 130, 100.0 * e + 170, {a + 1}});
            structure.edge_ends.emplace_back(a, a + 1);
            structure.corridors.emplace_back();
        }
    }
};

TEST(RankGaps, ThreeTracksAcrossDummyOnlyRanks) {
    const RouterTrackReserve reserve{4, 10, 0, 0, 0};
    {
        // need 2 * 4 + 2 * 10 + 2 = 30; available 3 * 25 + 30 + 30.
        ThreeTracks t(25, 30);
        EXPECT_EQ(rankGaps(t.r.g, t.r.rows, t.structure, reserve), (std::vector<double>{0, 0, 0, 0}));
    }
    {
        ThreeTracks t(2, 0);  // available 6
        // The need of 30 less the available 3 * 2 = 6 leaves 24, entered whole at rank 0 and not
        // shared with the dummy-only ranks.
        EXPECT_EQ(rankGaps(t.r.g, t.r.rows, t.structure, reserve), (std::vector<double>{24, 0, 0, 0}));
    }
}

TEST(RankGaps, EdgesWithoutUpperPortOrThroughABranchingDummyAreNotCounted) {
    const RouterTrackReserve reserve{4, 10, 0, 0, 0};
    {
        ThreeTracks t(2, 0);
        // Without ends in the record no edge has a port, so nothing is reserved although only 6 is
        // available.
        t.structure = RouteRecord{};
        EXPECT_EQ(rankGaps(t.r.g, t.r.rows, t.structure, reserve), (std::vector<double>{0, 0, 0, 0}));
    }
    {
        // Two of the three chains branch on rank 1: one track is left.
        ThreeTracks t(2, 0);
        for (const char* e : {"0", "1"}) t.r.g.setEdge(std::string("d1_") + e, "w2", nullptr, "x");
        // One track alone reserves nothing, even though 2 * 4 + 2 = 10 would exceed the available
        // 6.
        EXPECT_EQ(rankGaps(t.r.g, t.r.rows, t.structure, reserve), (std::vector<double>{0, 0, 0, 0}));
    }
    {
        // A lower port that is missing leaves the edge out instead of failing.
        ThreeTracks t(2, 0);
        // The end no longer matches the top side of w0, where edge 0 arrives. Two tracks remain: 2
        // * 4 + 10 + 2 = 20, less 6, gives 14.
        t.structure.ends[1].bottom = true;  // edge 0 keeps only its upper end
        EXPECT_EQ(rankGaps(t.r.g, t.r.rows, t.structure, reserve), (std::vector<double>{14, 0, 0, 0}));
    }
}

TEST(RankGaps, StraightEdgesNeedNoTrack) {
    RankedGraph r(2, 2);
    r.add("u", 0, 0, 20);
    r.add("v", 1, 0, 20);
    r.g.setEdge("u", "v", nullptr, "5");
    RouteRecord structure;
    structure.ends = {{5, true, "u", true, 0, false}, {5, false, "v", false, 0.0000005, false}};
    structure.sides = {{"u", true, -20, 20, {0}}, {"v", false, -20, 20, {1}}};
    structure.edge_ends = {{0, 1}};
    // Both nodes span -20..20, and the side margin of 6 leaves -14..14.
    structure.corridors = {Corridor{-14, 14}};
    const RouterTrackReserve reserve{4, 10, 0, 0, 0};
    EXPECT_EQ(rankGaps(r.g, r.rows, structure, reserve), (std::vector<double>{0, 0}));
}

}  // namespace
}  // namespace lumaret::layout::router_reserve
