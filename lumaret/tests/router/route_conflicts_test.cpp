/*
 * Checks how routes are compared for crossings and for running too close together. Polylines are
 * split into axis-aligned segments and collected in a table sorted by edge id; a segment index
 * over that table proposes candidate pairs, and classification sorts them into crossings, overlaps
 * and tights. The index must be built from the same table it is used with. Small hand-made cases
 * fix the tolerances, and a random scene compares the indexed path with a check of all pairs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "lumaret/router/route_conflicts.hpp"

namespace lumaret::router {
namespace {

// The distance reported when no two parallel segments run alongside each other.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Parallel runs closer than 2 count as overlaps and those from there up to, but not including, 6
// as tights.
Config conflict_config() {
    Config config;
    config.overlap_distance = 2.0;
    config.tight_distance = 6.0;
    return config;
}

TEST(RouteConflictsTest, PolylinesBecomeAxisSegments) {
    EXPECT_TRUE(segments_of_polyline({}).empty());
    EXPECT_TRUE(segments_of_polyline({{1, 1}}).empty());
    // A segment holds its axis, the fixed coordinate and then its range with the smaller end
    // first, so the downward step from y 10 to 0 becomes 0..10.
    EXPECT_EQ(segments_of_polyline({{0, 10}, {0, 0}, {5, 0}}),
              (std::vector<AxisSegment>{{0, 0, 0, 10}, {1, 0, 0, 5}}));
    // Collinear steps and zero steps merge before splitting.
    EXPECT_EQ(orthogonal_segments({{0, 0}, {0, 4}, {0, 4}, {0, 10}, {3, 10}}),
              (std::vector<AxisSegment>{{0, 0, 0, 10}, {1, 10, 0, 3}}));
    const EdgeSegmentTable table = segments_by_edge({{9, {{0, 0}, {1, 0}}}, {2, {}}, {5, {{0, 0}, {0, 1}}}});
    // Edge 2 has no points yet keeps its entry, and the entries come out as 2, 5, 9 whatever the
    // input order.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].edge, 2u);
    EXPECT_EQ(table[2].edge, 9u);
    EXPECT_EQ(segments_by_edge_f({{3, {{0, 0}, {0.5f, 0}}}})[0].segments, (std::vector<AxisSegment>{{1, 0, 0, 0.5}}));
}

// Two segments count as side by side only if their ranges share more than 1e-6. Ranges that merely
// touch would otherwise make consecutive runs on neighbouring lines look close.
TEST(RouteConflictsTest, ParallelDistanceNeedsARealOverlap) {
    const std::vector<AxisSegment> a = {{1, 0, 0, 10}};
    struct Case {
        std::string name;
        std::vector<AxisSegment> b;
        double distance;
    };
    const std::vector<Case> cases = {
        {"side by side", {{1, 1.9, 0, 10}}, 1.9},
        {"ends touching", {{1, 1, 10, 20}}, kInf},
        {"overlap of 1e-6", {{1, 1, 10 - 1e-6, 20}}, kInf},
        {"overlap of 2e-6", {{1, 1, 10 - 2e-6, 20}}, 1},
        {"perpendicular", {{0, 5, -5, 5}}, kInf},
        {"the nearest of several", {{1, 8, 0, 10}, {1, -3, 2, 4}}, 3},
        {"no segments", {}, kInf},
    };
    for (const Case& c : cases) EXPECT_EQ(min_parallel_distance(a, c.b), c.distance) << c.name;
}

// The crossing point must lie inside both segments by more than 1e-6, so T-joints and corners do
// not count. Comparisons with NaN are false, which leaves such a segment without crossings.
TEST(RouteConflictsTest, OnlyStrictInteriorCrossingsCount) {
    const std::vector<AxisSegment> h = {{1, 0, 0, 10}};
    struct Case {
        std::string name;
        std::vector<AxisSegment> v;
        bool crosses;
    };
    const std::vector<Case> cases = {
        {"a plus", {{0, 5, -5, 5}}, true},
        {"a T on the horizontal", {{0, 5, 0, 5}}, false},
        {"a corner", {{0, 0, 0, 5}}, false},
        {"within 1e-6 of an end", {{0, 10 - 1e-6, -5, 5}}, false},
        {"just beyond 1e-6 of an end", {{0, 10 - 2e-6, -5, 5}}, true},
        {"parallel", {{1, 0, 0, 10}}, false},
        {"NaN", {{0, std::nan(""), -5, 5}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(any_segments_cross(h, c.v), c.crosses) << c.name;
        // The result must not depend on which route is passed first.
        EXPECT_EQ(any_segments_cross(c.v, h), c.crosses) << c.name;
    }
    EXPECT_FALSE(any_segments_cross({}, h));
}

TEST(RouteConflictsTest, PairsSortIntoCrossingsOverlapsAndTights) {
    const Config config = conflict_config();
    struct Case {
        std::string name;
        double apart;
        bool overlap, tight;
    };
    for (const Case& c : std::vector<Case>{{"1.9 apart", 1.9, true, false},
                                           {"4 apart", 4, false, true},
                                           {"6 apart", 6, false, false}}) {
        // The higher id comes first on purpose; the reported pair is still 1, 3, so pairs carry
        // edge ids with the smaller one in front.
        const std::vector<RoutePath> routes = {{3, {{0, 0}, {10, 0}}}, {1, {{0, c.apart}, {10, c.apart}}}};
        const EdgeSegmentTable table = segments_by_edge(routes);
        const ConflictSet set = find_conflicts(table, build_segment_index(table), config);
        EXPECT_TRUE(set.crossings.empty()) << c.name;
        EXPECT_EQ(set.overlaps.size(), c.overlap ? 1u : 0u) << c.name;
        EXPECT_EQ(set.tights.size(), c.tight ? 1u : 0u) << c.name;
        if (c.overlap) {
            EXPECT_EQ(set.overlaps[0], (IndexPair{1, 3})) << c.name;
        }

        const ProximityReport report = proximity_pairs(table, config);
        EXPECT_EQ(report.overlap_count, c.overlap ? 1u : 0u) << c.name;
        EXPECT_EQ(report.tight_count, c.tight ? 1u : 0u) << c.name;
        EXPECT_EQ(report.overlap_pairs, set.overlaps) << c.name;
    }
    // A crossing that also runs close alongside is both.
    const std::vector<RoutePath> routes = {{1, {{0, 0}, {10, 0}}}, {2, {{5, -5}, {5, 5}, {0, 5}, {0, 20}}},
                                           {3, {}}, {4, {{std::nan(""), 0}, {std::nan(""), 9}}}};
    const EdgeSegmentTable table = segments_by_edge(routes);
    const ConflictSet set = find_conflicts(table, build_segment_index(table), config);
    // Route 2 cuts route 1 at (5, 0), then runs along y 5 from x 5 to 0. That run is 5 away from
    // route 1, which is under 6 but not under 2, hence tight. The empty route and the NaN route
    // add no pair.
    EXPECT_EQ(set.crossings, (std::vector<IndexPair>{{1, 2}}));
    EXPECT_EQ(set.tights, (std::vector<IndexPair>{{1, 2}}));
    EXPECT_TRUE(set.overlaps.empty());
    EXPECT_EQ(crossing_pairs(table), (std::vector<IndexPair>{{1, 2}}));
}

// The generator's raw output is fixed by the C++ standard and reduced with %, so the 40 routes are
// the same on each platform.
TEST(RouteConflictsTest, CandidatePairsAreSortedAndUnique) {
    std::mt19937 rng(7);
    std::vector<RoutePath> routes;
    for (std::uint32_t e = 0; e < 40; ++e) {
        std::vector<PointD> points;
        double x = double(rng() % 200), y = double(rng() % 200);
        points.push_back({x, y});
        for (int k = 0; k < 5; ++k) {
            // Changing one coordinate per step keeps each step parallel to an axis.
            if (k % 2 == 0) x = double(rng() % 200); else y = double(rng() % 200);
            points.push_back({x, y});
        }
        // Ids run in steps of 3, so a mix-up of table positions and edge ids would show in the
        // results.
        routes.push_back({e * 3, points});
    }
    const EdgeSegmentTable table = segments_by_edge(routes);
    const SegmentIndex index = build_segment_index(table);
    // The reach of 6 equals the tight distance; a smaller one could leave out pairs that still
    // count as tight.
    const std::vector<IndexPair> pairs = candidate_route_pairs(table, index, 6.0);
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        // Strictly ascending order proves both that the pairs are sorted and that none repeats.
        const bool ascending = pairs[i - 1].first < pairs[i].first ||
                               (pairs[i - 1].first == pairs[i].first && pairs[i - 1].second < pairs[i].second);
        EXPECT_TRUE(ascending) << i;
    }
    // The index misses no pair that is really close or crossing.
    const Config config = conflict_config();
    ConflictSet brute;
    std::vector<IndexPair> all;
    for (std::uint32_t i = 0; i < table.size(); ++i)
        for (std::uint32_t j = i + 1; j < table.size(); ++j) all.push_back({i, j});
    // classify_conflicts takes pairs of table positions and writes into its last argument. Here it
    // gets all 780 pairs of the 40 routes, so the reference result does not rely on the index.
    classify_conflicts(table, all, config, brute);
    EXPECT_EQ(find_conflicts(table, index, config), brute);
    // Without at least one crossing the comparison above could pass on two empty sets.
    EXPECT_FALSE(brute.crossings.empty());
}

}  // namespace
}  // namespace lumaret::router
