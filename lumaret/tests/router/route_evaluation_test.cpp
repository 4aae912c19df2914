/*
 * Checks the scoring of a seating's routes and the verdict on a changed one. evaluate_seating
 * turns routes into segments, conflict pairs and counts; the incremental form takes a baseline
 * evaluation plus an index built over that baseline's segments and must give the same answer.
 * judge_variant then compares an evaluation with baseline counts for one edge and names the first
 * rule that fails. The distances in eval_config are shared by the tests, and the coordinates below
 * are chosen around them.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lumaret/router/route_evaluation.hpp"

namespace lumaret::router {
namespace {

// The cases depend on these distances: routes 1 apart overlap, routes 4 or 5 apart are tight, and
// seats at 150 and 162 are exactly one track spacing apart. Changing a value here means
// recomputing the coordinates in the tests.
Config eval_config() {
    Config config;
    config.overlap_distance = 2.0;
    config.tight_distance = 6.0;
    config.seat_close_distance = 6.0;
    config.track_spacing = 12.0;
    return config;
}

// Each route has four points, stepping in x, then y, then x, so its segments run horizontal,
// vertical, horizontal. A step may draw the coordinate it already has and leave a zero-length
// segment. Only raw generator output is used, so a seed gives the same routes with any standard
// library.
std::vector<RoutePath> random_routes(std::mt19937& rng, std::uint32_t count) {
    std::vector<RoutePath> routes;
    for (std::uint32_t e = 1; e <= count; ++e) {
        double x = double(rng() % 100), y = double(rng() % 100);
        std::vector<PointD> points = {{x, y}};
        for (int k = 0; k < 3; ++k) {
            if (k % 2 == 0) x = double(rng() % 100); else y = double(rng() % 100);
            points.push_back({x, y});
        }
        routes.push_back({e, points});
    }
    return routes;
}

TEST(RouteEvaluationTest, IncrementalConflictsMatchAFullEvaluation) {
    const Config config = eval_config();
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        SeatingResult base;
        base.routes = random_routes(rng, 25);
        const RouteEvaluation baseline = evaluate_seating(base, config);
        // The index has to come from the same baseline that is passed beside it; the incremental
        // call gets both and reads them together.
        const SegmentIndex index = build_segment_index(baseline.segments);

        SeatingResult next = base;
        // Move some routes, drop one, add one.
        for (RoutePath& r : next.routes)
            if (rng() % 4 == 0)
                for (PointD& p : r.points) p.x += double(rng() % 7) - 3.0;
        next.routes.erase(next.routes.begin() + std::ptrdiff_t(rng() % next.routes.size()));
        // Id 99 lies outside the 1 to 25 given by random_routes, so this is a new route and not a
        // replacement for the erased one.
        next.routes.push_back({99, {{0, 50}, {100, 50}}});

        const RouteEvaluation full = evaluate_seating(next, config);
        const RouteEvaluation incremental = evaluate_seating_incremental(baseline, index, next, config);
        EXPECT_EQ(incremental.conflicts, full.conflicts) << seed;
        EXPECT_EQ(incremental.counts, full.counts) << seed;
        EXPECT_EQ(incremental.segments, full.segments) << seed;

        // An unchanged seating carries the baseline over as it is.
        EXPECT_EQ(evaluate_seating_incremental(baseline, index, base, config).conflicts, baseline.conflicts) << seed;
    }
}

TEST(RouteEvaluationTest, VanishedRoutesTakeTheirPairsAlong) {
    const Config config = eval_config();
    SeatingResult base;
    // Routes 1 and 2 run 1 apart, within the overlap distance of 2. Route 3 is vertical at x = 5
    // and crosses both, which gives the one overlap and two crossings asserted below.
    base.routes = {{1, {{0, 0}, {10, 0}}}, {2, {{0, 1}, {10, 1}}}, {3, {{5, -5}, {5, 5}}}};
    const RouteEvaluation baseline = evaluate_seating(base, config);
    ASSERT_EQ(baseline.counts.overlaps, 1u);
    ASSERT_EQ(baseline.counts.crossings, 2u);
    SeatingResult next;
    next.routes = {base.routes[0], base.routes[2]};
    const RouteEvaluation got =
        evaluate_seating_incremental(baseline, build_segment_index(baseline.segments), next, config);
    EXPECT_TRUE(got.conflicts.overlaps.empty());
    EXPECT_EQ(got.conflicts.crossings, (std::vector<IndexPair>{{1, 3}}));
    std::vector<IndexPair> kept;
    // A pair survives only if neither of its ids is in the changed list: {1, 2} falls with 2 and
    // {3, 4} with 4.
    keep_unchanged_pairs({{1, 2}, {1, 3}, {3, 4}}, {2, 4}, kept);
    EXPECT_EQ(kept, (std::vector<IndexPair>{{1, 3}}));
}

// Edge 5 on an L from node 1's bottom (0..100) into node 2's left side,
// with the seats of node 2's left side listed in the table.
SeatingResult l_seating(double other_seat) {
    SeatingResult s;
    s.seated = {5, 6};
    s.outcomes[5] = {1, {}};
    s.outcomes[6] = {1, {}};
    ChainPlan p;
    p.edge = 5;
    p.source = 1;
    p.target = 2;
    p.source_side = Side::Bottom;
    p.target_side = Side::Left;
    s.plans = {p};
    ChainSeat left;
    left.end = SeatEnd::Target;
    left.node = 2;
    left.side = Side::Left;
    // Both seats start as the same target seat on node 2's left side and then differ only in their
    // edge. The group below names them by their index in this list, so the order matters.
    s.layout.seats = {left, left};
    s.layout.seats[0].edge = 5;
    s.layout.seats[1].edge = 6;
    s.layout.groups = {{2, Side::Left, {100, 200}, {0, 1}}};
    // Edge 5's seat at 150 matches the y where its route ends. The distance to other_seat is what
    // the crowding rule measures.
    s.seat_table = SeatTable({{5, SeatEnd::Target, 150}, {6, SeatEnd::Target, other_seat}});
    // Route 5 has exactly two segments, as an L must. Route 6 stands at x = 300, far enough away
    // to cause no conflict until a case moves it.
    s.routes = {{5, {{50, 40}, {50, 150}, {150, 150}}}, {6, {{300, 0}, {300, 10}}}};
    return s;
}

TEST(RouteEvaluationTest, VerdictsFollowTheirOrder) {
    const Config config = eval_config();
    struct Case {
        std::string name;
        void (*change)(SeatingResult&, EvaluationCounts&);
        VariantVerdict verdict;
    };
    // Each case breaks the clean L in one place, and some would fail a later rule too, which pins
    // the order. Without edge 5 only one edge is seated against a baseline of 2, yet the verdict
    // is not_seated. A route at x = 55 is 5 from the leg at x = 50, below the tight distance of 6.
    // The vertical at x = 100 meets the leg at y = 150 and adds one crossing.
    const std::vector<Case> cases = {
        {"a clean L", [](SeatingResult&, EvaluationCounts&) {}, VariantVerdict::accepted},
        {"not seated", [](SeatingResult& s, EvaluationCounts&) { s.seated = {6}; }, VariantVerdict::not_seated},
        {"no outcome", [](SeatingResult& s, EvaluationCounts&) { s.outcomes.erase(5); },
         VariantVerdict::seat_rejected},
        {"outcome of the prior route", [](SeatingResult& s, EvaluationCounts&) { s.outcomes[5].state = 0; },
         VariantVerdict::seat_rejected},
        {"three segments even with fewer crossings",
         [](SeatingResult& s, EvaluationCounts& b) {
             s.routes[0].points = {{50, 40}, {50, 100}, {80, 100}, {80, 150}};
             b.crossings = 5;
         },
         VariantVerdict::not_an_l},
        {"another route alongside",
         [](SeatingResult& s, EvaluationCounts&) { s.routes[1].points = {{55, 60}, {55, 120}}; },
         VariantVerdict::too_close},
        {"seats 2e-6 short of the spacing",
         [](SeatingResult& s, EvaluationCounts&) {
             s.seat_table = SeatTable({{5, SeatEnd::Target, 150}, {6, SeatEnd::Target, 162 - 2e-6}});
         },
         VariantVerdict::side_crowded},
        {"fewer seated", [](SeatingResult&, EvaluationCounts& b) { b.seated = 3; }, VariantVerdict::fewer_seated},
        {"more flagged lanes",
         [](SeatingResult& s, EvaluationCounts&) {
             s.lanes.resize(1);
             s.lanes[0].compressed = true;
         },
         VariantVerdict::more_seat_trouble},
        {"one more crossing",
         [](SeatingResult& s, EvaluationCounts&) { s.routes[1].points = {{100, 100}, {100, 200}}; },
         VariantVerdict::more_crossings},
    };
    for (const Case& c : cases) {
        SeatingResult s = l_seating(162);
        EvaluationCounts base;
        base.seated = 2;
        // The change comes before the evaluation, which reads the routes and seats of s; the
        // baseline counts may be altered as well.
        c.change(s, base);
        const RouteEvaluation e = evaluate_seating(s, config);
        EXPECT_EQ(judge_variant(s, e, base, 5, true, config), c.verdict) << c.name;
    }
    // Exactly the spacing apart, or 1e-6 short, passes; a single seat always does.
    for (const double other : {162.0, 162 - 1e-6, 1000.0}) {
        SeatingResult s = l_seating(other);
        if (other == 1000.0) s.layout.groups[0].seats = {0};
        EvaluationCounts base;
        base.seated = 2;
        EXPECT_EQ(judge_variant(s, evaluate_seating(s, config), base, 5, true, config), VariantVerdict::accepted)
            << other;
    }
    // Two other routes 4 apart make a tight pair: worse than a baseline without.
    SeatingResult s = l_seating(162);
    // x = 304 is 4 from route 6, more than the overlap distance of 2 but less than the tight
    // distance of 6. Neither route is edge 5, so too_close does not apply and the pair shows up
    // only as a rise over the baseline's count.
    s.routes.push_back({7, {{304, 0}, {304, 10}}});
    EvaluationCounts base;
    base.seated = 2;
    EXPECT_EQ(judge_variant(s, evaluate_seating(s, config), base, 5, true, config), VariantVerdict::more_proximity);
}

}  // namespace
}  // namespace lumaret::router
