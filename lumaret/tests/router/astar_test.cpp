/*
 * Tests the A* route search from its parts up to whole routes. Bend estimates, range codes and the
 * open list are checked alone; small hand-made lattices then pin down refusals, budgets, guards
 * and bend costs with known paths. Generated scenes check routes by their properties, and compare
 * astar_search with a second run: on a fresh scratch, through ForwardingSpace, or against the
 * plain reference_search. Those comparisons cover the expansion count as well as the path, so the
 * order in which states are taken must agree too.
 */
#include "lumaret/router/astar.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <queue>
#include <random>

#include "generated_scenes.hpp"

namespace {

using namespace lumaret::router;

// A lattice of the given lines, around the boxes grown by the clearance.
Lattice lattice_of(std::vector<Box> boxes, std::vector<float> xs, std::vector<float> ys, float clearance = 0) {
    Scene scene;
    // Ids start at 1, so a node's id is its index plus one.
    for (const Box& b : boxes) scene.nodes.push_back({static_cast<std::uint32_t>(scene.nodes.size() + 1), b});
    Config config;
    config.clearance = clearance;
    // The lines are sorted here, so a test may list them in any order. They go in as tip lines,
    // and the two seat lists stay empty.
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    return build_lattice(scene, config, {xs, ys, {}, {}});
}

// The weights keep the defaults of SearchRequest; a test that needs others sets them on the
// result. A budget of 0 sets no limit of its own: reference_search reads it as one expansion per
// state.
SearchRequest request_of(const std::vector<Point>& sources, const std::vector<Point>& targets, ApproachGuard guard = {},
                         std::uint64_t budget = 0) {
    SearchRequest r;
    r.sources = sources;
    r.targets = targets;
    r.guard = guard;
    r.budget = budget;
    return r;
}

// The lattice seen only through the virtual interface.
class ForwardingSpace final : public SearchSpace {
public:
    // Node numbers, positions and neighbours are those of the lattice, so a search through this
    // class must give the same path. It hides that a lattice is behind it, which keeps the search
    // from using its direct access to one.
    explicit ForwardingSpace(const Lattice* lattice) : inner_(lattice) {}
    std::uint64_t node_count() const override { return inner_.node_count(); }
    Point node_position(std::uint32_t node) const override { return inner_.node_position(node); }
    std::optional<std::uint32_t> locate_node(Point p) const override { return inner_.locate_node(p); }
    std::uint32_t neighbours(std::uint32_t node, Neighbour (&out)[4]) const override {
        return inner_.neighbours(node, out);
    }

private:
    LatticeSearchSpace inner_;
};

TEST(RouterAstar, FailureNames) {
    // The value 7 belongs to no reason and must fall back to the name of 0.
    const std::pair<int, const char*> cases[] = {
        {0, "none"}, {1, "no_tips"}, {2, "tips_coincide"}, {3, "no_route"}, {4, "cap_reached"}, {7, "none"}};
    for (const auto& [value, name] : cases)
        EXPECT_EQ(failure_reason_name(static_cast<FailureReason>(value)), name);
}

TEST(RouterAstar, BendEstimatesForAPointGoal) {
    const Point g{100, 100};
    // The direction (-1, 0) is the outward normal of a left side, so a route should arrive running
    // rightwards.
    const GoalRecord goal = make_goal(g, g, {-1, 0});
    EXPECT_EQ(bend_estimate(goal, AxisClass::x, {50, 100}), 0.0f);
    EXPECT_EQ(bend_estimate(goal, AxisClass::none, {50, 70}), 1.0f);  // down, then right
    // Going up, left and down into the goal takes three bends, and arriving along y instead of x
    // adds the soft 0.875. Coming round to enter from the left would take a fourth full bend, so
    // 3.875 is the least.
    EXPECT_EQ(bend_estimate(goal, AxisClass::x, {150, 100}), 3.875f);  // may not arrive along x from the right
    EXPECT_EQ(bend_estimate(goal, AxisClass::y, {100, 100}), 0.0f);    // on the goal

    GoalEstimator estimator;
    estimator.reset(goal);
    EXPECT_EQ(estimator.estimate(AxisClass::x, {150, 100}), 3.875f);
    EXPECT_EQ(estimator.estimate(AxisClass::x, {170, 100}), 3.875f);  // the same class of position
    estimator.reset(make_goal(g, g, {1, 0}));                         // a new goal: nothing stale is read
    // The goal is now entered from its right, so the spot that cost 3.875 a moment ago has a
    // straight run in.
    EXPECT_EQ(estimator.estimate(AxisClass::x, {150, 100}), 0.0f);
    EXPECT_EQ(estimator.estimate(AxisClass::x, {50, 100}),
              bend_estimate(estimator.goal(), AxisClass::x, {50, 100}));
}

// The bounds the coder works out once must give range_code's bits for every
// value, most of all for the few floats next to lo, hi and the epsilon band
// around them, where the rounded sums decide.
TEST(RouterAstar, RangeCoderMatchesTheDirectCode) {
    // The pairs cover a single point, ranges about as narrow as the epsilon, and bounds that are
    // infinite or not a number. At 1e7 neighbouring floats are 1 apart, so adding a much smaller
    // epsilon changes nothing there.
    const std::pair<float, float> ranges[] = {
        {0, 0}, {5, 5}, {0, 40}, {-12.5f, 7.25f}, {0, 0.00005f}, {3, 3.0001f}, {1e7f, 1e7f + 4}, {-1e-30f, 1e-30f},
        {1e30f, 1e30f}, {0, std::numeric_limits<float>::infinity()}, {std::nanf(""), 1}};
    for (const auto& [lo, hi] : ranges) {
        const detail::RangeCoder coder(lo, hi);
        std::vector<float> probes = {0.0f, -0.0f, 1e9f, -1e9f, std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity()};
        for (const float base : {lo, hi}) {
            for (const float offset : {0.0f, detail::kRangeEpsilon, -detail::kRangeEpsilon, 0.5f, -0.5f}) {
                float v = base + offset;
                // Stepping 40 floats down and then pushing 80 values covers the neighbourhood from
                // 40 floats below the edge to 39 above it.
                for (int i = 0; i < 40; ++i) v = std::nextafter(v, -std::numeric_limits<float>::infinity());
                for (int i = 0; i < 80; ++i, v = std::nextafter(v, std::numeric_limits<float>::infinity()))
                    probes.push_back(v);
            }
        }
        for (const float v : probes)
            ASSERT_EQ(coder.code(v), detail::range_code(lo, hi, v)) << lo << ".." << hi << " at " << v;
        // Over the same values in ascending order, every change of the code
        // falls on one of the indices the coder gives.
        std::sort(probes.begin(), probes.end());
        probes.erase(std::unique(probes.begin(), probes.end()), probes.end());
        std::array<std::size_t, 6> at{};
        // The coder may decline to give indices, but only when a bound is not finite; a refusal
        // for an ordinary range fails the test.
        if (!coder.changes(probes, at)) {
            EXPECT_FALSE(std::isfinite(lo) && std::isfinite(hi)) << lo << ".." << hi;
            continue;
        }
        for (std::size_t i = 1; i < probes.size(); ++i) {
            if (coder.code(probes[i]) == coder.code(probes[i - 1])) continue;
            // The check runs one way: each change must be among the six indices, but an index
            // where nothing changes is allowed. A caller can therefore reuse a code between two
            // indices, and may at worst work it out again without need.
            EXPECT_NE(std::find(at.begin(), at.end(), i), at.end())
                << lo << ".." << hi << ": the code changes at " << probes[i];
        }
    }
}

// The box around the goals is reduced to a segment. The wide one is 40 by 5, so x keeps its range
// and y shrinks to its lower end, 5; the tall one is 10 by 40 and keeps y.
TEST(RouterAstar, GoalSegmentRunsAlongTheLongerExtent) {
    const GoalRecord wide = make_goal({0, 5}, {40, 10}, {0, -1});
    EXPECT_EQ(wide.x_range, (std::array<float, 2>{0, 40}));
    EXPECT_EQ(wide.y_range, (std::array<float, 2>{5, 5}));
    const GoalRecord tall = make_goal({0, 0}, {10, 40}, {0, 0});
    EXPECT_EQ(tall.x_range, (std::array<float, 2>{0, 0}));
    EXPECT_EQ(tall.y_range, (std::array<float, 2>{0, 40}));
    // The distance is the sum over both axes: 5 to the left of the box and 10 below it give 15.
    // Inside the box it is 0.
    EXPECT_EQ(box_distance({-5, 50}, {0, 0}, {10, 40}), 15.0f);
    EXPECT_EQ(box_distance({5, 5}, {0, 0}, {10, 40}), 0.0f);
}

TEST(RouterAstar, UnusableRequests) {
    const Lattice lat = lattice_of({}, {0, 10, 20}, {0, 10, 20});
    const LatticeSearchSpace space(&lat);
    SearchScratch scratch;
    const std::vector<Point> a{{0, 0}}, b{{20, 20}}, none;
    EXPECT_EQ(astar_search(space, request_of(none, b), scratch).reason, FailureReason::no_tips);
    EXPECT_EQ(astar_search(space, request_of(a, none), scratch).reason, FailureReason::no_tips);
    // A tip that is not a number lies at no node, so it counts as no tip at all, on the source
    // side as on the target side.
    const std::vector<Point> nan{{std::numeric_limits<float>::quiet_NaN(), 0}};
    EXPECT_EQ(astar_search(space, request_of(nan, b), scratch).reason, FailureReason::no_tips);
    EXPECT_EQ(astar_search(space, request_of(a, nan), scratch).reason, FailureReason::no_tips);

    // A lattice without nodes cannot place any tip and must be refused before anything is
    // expanded.
    const Lattice empty;
    const SearchResult r = astar_search(LatticeSearchSpace(&empty), request_of(a, b), scratch);
    EXPECT_EQ(r.reason, FailureReason::no_tips);
    EXPECT_EQ(r.expansions, 0u);

    // Both ends on one node.
    const std::vector<Point> near{{1, 1}};
    const SearchResult same = astar_search(space, request_of(a, near), scratch);
    EXPECT_EQ(same.reason, FailureReason::tips_coincide);
    EXPECT_EQ(same.expansions, 0u);
    EXPECT_TRUE(same.path.empty());
    // With two sources the search runs and stops at once.
    const std::vector<Point> two{{0, 0}, {20, 0}};
    const SearchResult run = astar_search(space, request_of(two, near), scratch);
    EXPECT_EQ(run.reason, FailureReason::none);
    // The source at (0, 0) is the target's node, so the path is that single point, and taking it
    // from the open list is the one expansion.
    EXPECT_EQ(run.path, (std::vector<Point>{{0, 0}}));
    EXPECT_EQ(run.expansions, 1u);
}

TEST(RouterAstar, BudgetStopsTheSearch) {
    const Lattice lat = lattice_of({}, {0, 10, 20, 30}, {0, 10, 20, 30});
    const LatticeSearchSpace space(&lat);
    SearchScratch scratch;
    const std::vector<Point> s{{0, 0}}, t{{30, 30}}, next{{10, 0}};
    // The start uses up the only expansion, so the search ends at the next state it takes and
    // returns no partial path.
    const SearchResult capped = astar_search(space, request_of(s, t, {}, 1), scratch);
    EXPECT_EQ(capped.reason, FailureReason::cap_reached);
    EXPECT_EQ(capped.expansions, 1u);
    EXPECT_TRUE(capped.path.empty());
    // The pop of a target after the budget is spent still ends capped.
    EXPECT_EQ(astar_search(space, request_of(s, next, {}, 1), scratch).reason, FailureReason::cap_reached);
    // The start is the first expansion and the neighbour at (10, 0) the second, so 2 is the
    // smallest budget that reaches it.
    const SearchResult reached = astar_search(space, request_of(s, next, {}, 2), scratch);
    EXPECT_EQ(reached.reason, FailureReason::none);
    EXPECT_EQ(reached.expansions, 2u);  // the expansion that reaches the target counts
    EXPECT_EQ(reached.path, (std::vector<Point>{{0, 0}, {10, 0}}));
}

TEST(RouterAstar, UnreachableTargetEndsWithinTheStateCount) {
    // The target sits in the middle of a ring of boxes.
    const std::vector<Box> ring = {{10, 10, 50, 20}, {10, 40, 50, 50}, {10, 10, 20, 50}, {40, 10, 50, 50}};
    const Lattice lat = lattice_of(ring, {0, 5, 30, 55, 60}, {0, 5, 30, 55, 60});
    const LatticeSearchSpace space(&lat);
    SearchScratch scratch;
    const std::vector<Point> s{{0, 0}}, t{{30, 30}};
    const SearchResult r = astar_search(space, request_of(s, t), scratch);
    EXPECT_EQ(r.reason, FailureReason::no_route);
    // A state is a node together with one of three axis classes, so three times the node count is
    // the number of states. A higher count would mean that states are expanded repeatedly.
    EXPECT_LE(r.expansions, 3 * space.node_count());
    EXPECT_TRUE(r.path.empty());

    // The middle node has no open link at all: the lattice search expands
    // nothing to learn it; through the virtual calls every reachable state is.
    EXPECT_EQ(r.expansions, 0u);
    const SearchResult virtual_space = astar_search(ForwardingSpace(&lat), request_of(s, t), scratch);
    // Both ways must agree on the reason, although the work they do to find it differs.
    EXPECT_EQ(virtual_space.reason, FailureReason::no_route);
    EXPECT_GT(virtual_space.expansions, 0u);
    // A cut-off target that is also a start is still found, and refusals keep their reasons.
    const std::vector<Point> both{{0, 0}, {30, 30}};
    // The target's own node is among the sources, so no link is needed to reach it. A check for a
    // cut-off target must not refuse this request.
    const SearchResult start = astar_search(space, request_of(both, t), scratch);
    EXPECT_EQ(start.reason, FailureReason::none);
    EXPECT_EQ(start.path, (std::vector<Point>{{30, 30}}));
    EXPECT_EQ(astar_search(space, request_of(t, t), scratch).reason, FailureReason::tips_coincide);
    const std::vector<Point> nowhere{{std::nanf(""), 0}};
    EXPECT_EQ(astar_search(space, request_of(nowhere, t), scratch).reason, FailureReason::no_tips);

    // A pocket of two linked nodes is searched through and still refused.
    const std::vector<Box> pocket = {{10, 10, 50, 20}, {10, 40, 50, 50}, {10, 10, 15, 50}, {45, 10, 50, 50}};
    // The side walls are thinner here, which leaves room for the lines at 25 and 35. Their nodes
    // at y = 30 are linked to each other but to nothing outside.
    const Lattice lat2 = lattice_of(pocket, {0, 5, 25, 35, 55, 60}, {0, 5, 30, 55, 60});
    const LatticeSearchSpace space2(&lat2);
    const SearchResult r2 = astar_search(space2, request_of(s, {{25, 30}}), scratch);
    EXPECT_EQ(r2.reason, FailureReason::no_route);
    // The target has an open link, so looking at its own links is not enough to refuse it, and the
    // search has to run.
    EXPECT_GT(r2.expansions, 0u);
}

TEST(RouterAstar, TwoTargetsOnOneNodeCountOnce) {
    const Lattice lat = lattice_of({}, {0, 10, 20}, {0, 10, 20});
    SearchScratch scratch;
    const std::vector<Point> s{{0, 0}}, t{{20, 20}, {19, 21}, {20.5f, 19}};
    const SearchResult r = astar_search(LatticeSearchSpace(&lat), request_of(s, t), scratch);
    EXPECT_EQ(r.reason, FailureReason::none);
    // Three lines by three give the nodes 0 to 8, and (20, 20) is the last. The list must hold it
    // once, because a repeat would make one target look like several.
    EXPECT_EQ(scratch.target_nodes, (std::vector<std::uint32_t>{8}));
}

TEST(RouterAstar, GuardDirectionsShapeTheRoute) {
    const Lattice lat = lattice_of({}, {0, 50, 100, 150}, {0, 50, 100, 150});
    const LatticeSearchSpace space(&lat);
    SearchScratch scratch;
    // Leaving leftwards from below a target entered from above: the first
    // step may not go right, and the last may not run upwards into it.
    ApproachGuard guard;
    // A source direction of (-1, 0) makes a first step to the right run backwards. The target
    // direction (0, -1) points up, out of a top side, and y grows downwards, so the last step may
    // not go up.
    guard.source_dir = {-1, 0};
    guard.target_dir = {0, -1};
    {
        const std::vector<Point> s{{100, 150}}, t{{0, 100}};
        const SearchResult r = astar_search(space, request_of(s, t, guard), scratch);
        ASSERT_EQ(r.reason, FailureReason::none);
        // Source and target differ in both x and y, so a route needs a corner, and the checks
        // below can read the points next to the ends.
        ASSERT_GE(r.path.size(), 3u);
        EXPECT_EQ(r.path.front(), s[0]);
        EXPECT_EQ(r.path.back(), t[0]);
        EXPECT_LE(r.path[1].x - r.path[0].x, 0.0f);
        EXPECT_GE(r.path.back().y - r.path[r.path.size() - 2].y, 0.0f);
    }
    guard.source_dir = {1, 0};
    const std::vector<Point> s{{100, 50}};

    // A straight run needs no bend; the turn right at the start is the cheaper kind.
    guard.target_dir = {-1, 0};
    const std::vector<Point> straight{{150, 50}};
    EXPECT_EQ(astar_search(space, request_of(s, straight, guard), scratch).path,
              (std::vector<Point>{{100, 50}, {150, 50}}));
    const std::vector<Point> below{{100, 150}};
    guard.target_dir = {0, -1};
    const SearchResult down = astar_search(space, request_of(s, below, guard), scratch);
    // The node at (100, 100) lies on the way but is not listed: points in the middle of a straight
    // run are dropped from the result.
    EXPECT_EQ(down.path, (std::vector<Point>{{100, 50}, {100, 150}}));
}

TEST(RouterAstar, TurnRightAtTheStartPaysTheSoftCost) {
    // From (0,0) leaving rightwards to (0,100) straight below: turning down
    // at once costs the soft bend; the detour right, down and back left
    // costs 200 more length and two full bends.
    const Lattice lat = lattice_of({}, {0, 100}, {0, 100});
    const LatticeSearchSpace space(&lat);
    SearchScratch scratch;
    ApproachGuard guard;
    guard.source_dir = {1, 0};
    const std::vector<Point> s{{0, 0}}, t{{0, 100}};
    SearchRequest req = request_of(s, t, guard);
    // The detour's 600 is 300 of length and two bends, so a bend weighs 150 and the soft cost here
    // is 131.25. Straight down then costs 231.25 and wins clearly.
    req.soft_bend_cost = 0.875f * req.bend_weight;
    EXPECT_EQ(astar_search(space, req, scratch).path, (std::vector<Point>{{0, 0}, {0, 100}}));
    // Straight down now costs 100 + 600 = 700, while the detour starts in the source direction and
    // pays no soft cost.
    req.soft_bend_cost = 600;  // now the detour is cheaper: 600 against 700
    EXPECT_EQ(astar_search(space, req, scratch).path,
              (std::vector<Point>{{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
}

TEST(RouterAstar, GuardedNodesAreNeverEntered) {
    // The straight run to the target tip at (100,50) crosses the guarded band at (50,50).
    const Lattice lat = lattice_of({}, {0, 50, 100}, {0, 50, 100});
    ApproachGuard guard;
    guard.source_dir = {1, 0};
    guard.target_dir = {0, -1};
    // The band reaches from 40 to 60 both ways, so of the nine nodes only (50, 50) is inside it.
    guard.keep_out = {40, 40, 60, 60};
    SearchScratch scratch;
    const std::vector<Point> s{{0, 50}}, t{{100, 50}};
    const SearchResult r = astar_search(LatticeSearchSpace(&lat), request_of(s, t, guard), scratch);
    ASSERT_EQ(r.reason, FailureReason::none);
    for (std::size_t i = 0; i + 1 < r.path.size(); ++i) {
        const Point a = r.path[i], b = r.path[i + 1];
        // The path lists corners only, so a blocked node could hide inside a segment. For a
        // segment along one axis, having 50 within both its x and its y extent is the same as
        // passing through (50, 50).
        const bool through = std::min(a.x, b.x) <= 50 && std::max(a.x, b.x) >= 50 && std::min(a.y, b.y) <= 50 &&
                             std::max(a.y, b.y) >= 50;
        EXPECT_FALSE(through) << "segment " << i;
    }
    EXPECT_EQ(r.path.back(), t[0]);
}

// A row of nodes that records the order in which the search expands them.
class RecordingRow final : public SearchSpace {
public:
    // Nodes are numbered by their place in the list, not by x, so a test can choose which position
    // gets the smaller number.
    explicit RecordingRow(std::vector<float> xs) : xs_(std::move(xs)) {}
    std::uint64_t node_count() const override { return xs_.size(); }
    Point node_position(std::uint32_t node) const override { return {xs_[node], 0}; }
    std::optional<std::uint32_t> locate_node(Point p) const override {
        // Only an exact x matches here; nothing snaps to the nearest node as on a lattice.
        for (std::uint32_t i = 0; i < xs_.size(); ++i)
            if (xs_[i] == p.x) return i;
        return std::nullopt;
    }
    std::uint32_t neighbours(std::uint32_t node, Neighbour (&out)[4]) const override {
        // The search asks for neighbours when it expands a node, so each call is noted as one
        // expansion. The method is const, which is why the list is mutable.
        expanded.push_back(node);
        std::uint32_t n = 0;
        if (node > 0) out[n++] = {node - 1, node_position(node - 1), xs_[node] - xs_[node - 1]};
        if (node + 1 < xs_.size()) out[n++] = {node + 1, node_position(node + 1), xs_[node + 1] - xs_[node]};
        return n;
    }
    mutable std::vector<std::uint32_t> expanded;

private:
    std::vector<float> xs_;
};

TEST(RouterAstar, EqualCostsExpandTheSmallerStateFirst) {
    // Sources at 0 and 40 lie equally far from the target at 20.
    RecordingRow row({0, 40, 20});
    SearchScratch scratch;
    // The source at 40 is listed first, so if the order of the list decided, node 1 would be
    // expanded.
    const std::vector<Point> s{{40, 0}, {0, 0}}, t{{20, 0}};
    SearchRequest req = request_of(s, t);
    // One expansion is enough to see which source was preferred, and it keeps the record to a
    // single entry.
    req.budget = 1;
    EXPECT_EQ(astar_search(row, req, scratch).reason, FailureReason::cap_reached);
    EXPECT_EQ(row.expanded, (std::vector<std::uint32_t>{0}));
}

// Random boxes on a coarse grid with edge ends on random sides, routed the
// way the routing pass will: tips on the lattice, a guard per edge.
struct GeneratedCase {
    Scene scene;
    Config config;
    // The three lists run in parallel, one entry per edge, with the source end first in each pair.
    // The ends are indices into the scene's nodes, not ids.
    std::vector<std::pair<Point, Point>> tips;
    std::vector<std::pair<Side, Side>> sides;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ends;
    Lattice lattice;
};

Point tip_of(const Box& b, Side side, float along, float offset) {
    switch (side) {
        // The tip stands off the side by offset, at the position along it: for a left side at x =
        // 100 and an offset of 16 it is at x = 84.
        case Side::Left: return {b.x0 - offset, along};
        case Side::Right: return {b.x1 + offset, along};
        case Side::Top: return {along, b.y0 - offset};
        case Side::Bottom: return {along, b.y1 + offset};
    }
    // Reached only for a value that is none of the four sides.
    return {};
}

GeneratedCase generate(unsigned seed, int nodes, int edges) {
    GeneratedCase g;
    g.config.clearance = 10;
    // The tips stand 16 off their boxes while the clearance is 10, so a tip is 6 outside its own
    // grown box and a route can start there.
    const float offset = 16;
    // The engine's numbers are fixed by the standard, but how the distributions use them is not. A
    // seed repeats its scene with one standard library and may give another scene with a different
    // one.
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> cell(0, 11), size(30, 80), side(0, 3), pick(0, nodes - 1);
    std::vector<bool> used(144, false);
    // Each node takes a free cell of a 12 by 12 grid, so more than 144 nodes would keep this loop
    // running forever.
    while (static_cast<int>(g.scene.nodes.size()) < nodes) {
        const int c = cell(rng), r = cell(rng);
        if (used[static_cast<std::size_t>(r * 12 + c)]) continue;
        used[static_cast<std::size_t>(r * 12 + c)] = true;
        // Cells are 140 by 120, and boxes at most 80 wide and 48 high. At least 60 is left between
        // columns and 72 between rows, so boxes grown by 10 do not touch.
        const float x = 140.0f * c, y = 120.0f * r;
        g.scene.nodes.push_back({static_cast<std::uint32_t>(g.scene.nodes.size() + 1),
                                 {x, y, x + static_cast<float>(size(rng)), y + static_cast<float>(size(rng)) * 0.6f}});
    }
    std::vector<float> tip_xs, tip_ys, seat_xs, seat_ys;
    while (static_cast<int>(g.tips.size()) < edges) {
        const int a = pick(rng), b = pick(rng);
        // An edge needs two different nodes, so with edges to make there must be at least two
        // nodes, or the loop does not end.
        if (a == b) continue;
        const Box& ba = g.scene.nodes[static_cast<std::size_t>(a)].box;
        const Box& bb = g.scene.nodes[static_cast<std::size_t>(b)].box;
        const Side sa = static_cast<Side>(side(rng)), sb = static_cast<Side>(side(rng));
        const auto along = [&](const Box& box, Side s) {
            // Staying between 0.2 and 0.8 of the side keeps the ends away from the corners.
            std::uniform_real_distribution<float> d(0.2f, 0.8f);
            const float t = d(rng);
            return is_horizontal_side(s) ? box.x0 + t * (box.x1 - box.x0) : box.y0 + t * (box.y1 - box.y0);
        };
        const float pa = along(ba, sa), pb = along(bb, sb);
        const Point ta = tip_of(ba, sa, pa, offset), tb = tip_of(bb, sb, pb, offset);
        for (const auto& [s, tip, pos] : {std::tuple{sa, ta, pa}, std::tuple{sb, tb, pb}}) {
            // A tip needs a line in each direction to lie on a node. For a top or bottom side its
            // y becomes a tip line and its position along the side a vertical seat line; for the
            // other two sides the axes swap.
            if (is_horizontal_side(s)) {
                tip_ys.push_back(tip.y);
                seat_xs.push_back(pos);
            } else {
                tip_xs.push_back(tip.x);
                seat_ys.push_back(pos);
            }
        }
        g.tips.emplace_back(ta, tb);
        g.sides.emplace_back(sa, sb);
        g.ends.emplace_back(a, b);
    }
    for (auto* v : {&tip_xs, &tip_ys, &seat_xs, &seat_ys}) std::sort(v->begin(), v->end());
    g.lattice = build_lattice(g.scene, g.config, {tip_xs, tip_ys, seat_xs, seat_ys});
    return g;
}

// Tips are compared with a little slack on each axis, because the path holds the lattice's
// positions and not the points asked for.
bool near(Point a, Point b) { return std::fabs(a.x - b.x) <= 0.001f && std::fabs(a.y - b.y) <= 0.001f; }

TEST(RouterAstar, GeneratedScenesGiveCleanRoutes) {
    for (unsigned seed : {3u, 17u, 2026u}) {
        GeneratedCase g = generate(seed, 40, 60);
        ASSERT_FALSE(g.lattice.over_budget);
        const LatticeSearchSpace space(&g.lattice);
        SearchScratch scratch;
        int found = 0;
        for (std::size_t e = 0; e < g.tips.size(); ++e) {
            const auto [ta, tb] = g.tips[e];
            const Box& target = g.scene.nodes[g.ends[e].second].box;
            const ApproachGuard guard = build_approach_guard(g.sides[e].first, g.sides[e].second, target,
                                                             std::span(&ta, 1), g.config.clearance, 16);
            const std::vector<Point> s{ta}, t{tb};
            const SearchResult r = astar_search(space, request_of(s, t, guard), scratch);
            if (r.reason != FailureReason::none) {
                // A random end can be walled in, so no_route is accepted. With usable tips and no
                // budget set, another reason would be an error.
                EXPECT_EQ(r.reason, FailureReason::no_route) << "seed " << seed << " edge " << e;
                continue;
            }
            ++found;
            // The first and last points are read below, and so is the first step, which needs a
            // second point.
            ASSERT_GE(r.path.size(), 2u);
            EXPECT_TRUE(near(r.path.front(), ta)) << "seed " << seed << " edge " << e;
            EXPECT_TRUE(near(r.path.back(), tb)) << "seed " << seed << " edge " << e;
            for (std::size_t i = 0; i + 1 < r.path.size(); ++i) {
                const Point a = r.path[i], b = r.path[i + 1];
                const float dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y);
                // Exactly 0 is required, with no tolerance: both ends of a segment have to share
                // the very same line.
                EXPECT_TRUE(dx == 0.0f || dy == 0.0f) << "not orthogonal, seed " << seed << " edge " << e;
                EXPECT_GT(dx + dy, 0.001f) << "zero length, seed " << seed << " edge " << e;
                // The two end nodes are tested as well, since a route may not cut through the
                // boxes it connects either.
                for (const SceneNode& node : g.scene.nodes)
                    EXPECT_FALSE(node.box.inflated(g.config.clearance).segment_hits(a, b, 0.001f))
                        << "enters node " << node.id << ", seed " << seed << " edge " << e;
            }
            EXPECT_FALSE(guard.runs_backward({r.path[1].x - r.path[0].x, r.path[1].y - r.path[0].y}));
        }
        // Skipping refused edges must not empty the test: more than 40 of the 60 have to be
        // routed.
        EXPECT_GT(found, 40) << "seed " << seed;
    }
}

TEST(RouterAstar, SearchesAreDeterministicWithFreshOrReusedScratch) {
    GeneratedCase g = generate(99, 30, 40);
    const LatticeSearchSpace space(&g.lattice);
    SearchScratch reused;
    for (std::size_t e = 0; e < g.tips.size(); ++e) {
        const auto [ta, tb] = g.tips[e];
        const std::vector<Point> s{ta}, t{tb};
        ApproachGuard guard;
        // Only the directions are set, so the first and last steps are restricted but no band is
        // closed.
        guard.source_dir = side_normal(g.sides[e].first);
        guard.target_dir = side_normal(g.sides[e].second);
        SearchScratch fresh;
        const SearchResult a = astar_search(space, request_of(s, t, guard), fresh);
        // This scratch has gone through all the edges before, so a value that survives from one of
        // them shows as a difference in path, reason or count.
        const SearchResult b = astar_search(space, request_of(s, t, guard), reused);
        EXPECT_EQ(a.path, b.path) << "edge " << e;
        EXPECT_EQ(a.reason, b.reason) << "edge " << e;
        EXPECT_EQ(a.expansions, b.expansions) << "edge " << e;
    }
}

// One scratch through searches that each change what the last one left:
// the guard goes, the lines move with their count kept, the length weight
// changes. Each search must match one on a fresh scratch.
TEST(RouterAstar, ReusedScratchKeepsNothingOfTheLastSearch) {
    const Lattice square = lattice_of({}, {0, 50, 100}, {0, 50, 100});
    // There are three lines each way as in the other lattice, so the node count is the same and
    // cannot reveal that the positions have moved.
    const Lattice shifted = lattice_of({}, {0, 20, 100}, {0, 70, 100});
    ApproachGuard band;
    band.source_dir = {1, 0};
    band.target_dir = {0, -1};
    band.keep_out = {40, 40, 60, 60};
    const struct {
        const Lattice* lattice;
        ApproachGuard guard;
        float length_weight;
        Point s, t;
    } steps[] = {
        {&square, band, 1.0f, {0, 50}, {100, 50}},
        {&square, {}, 1.0f, {0, 50}, {100, 50}},  // no guard bits left over
        {&shifted, {}, 1.0f, {0, 0}, {100, 100}},
        {&shifted, {}, 3.0f, {0, 0}, {100, 100}},
        {&square, band, 0.5f, {0, 50}, {100, 50}},
    };
    SearchScratch reused;
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const auto& step = steps[i];
        const std::vector<Point> s{step.s}, t{step.t};
        SearchRequest req = request_of(s, t, step.guard);
        req.length_weight = step.length_weight;
        SearchScratch fresh;
        // The same request runs on both scratches, which leaves the history of the reused one as
        // the only difference.
        const SearchResult want = astar_search(LatticeSearchSpace(step.lattice), req, fresh);
        const SearchResult got = astar_search(LatticeSearchSpace(step.lattice), req, reused);
        ASSERT_EQ(want.reason, FailureReason::none) << "step " << i;
        EXPECT_EQ(got.path, want.path) << "step " << i;
        EXPECT_EQ(got.expansions, want.expansions) << "step " << i;
    }
    // The last step closed (50, 50) with its band. This request has no guard, so the straight path
    // through that node must be open again.
    EXPECT_EQ(astar_search(LatticeSearchSpace(&square), request_of({{0, 50}}, {{100, 50}}), reused).path,
              (std::vector<Point>{{0, 50}, {100, 50}}));
}

// Stamps that wrap are cleared, and nothing stale is read after: a lattice
// keeps its own smaller states and generation, any other space the wide ones.
TEST(RouterAstar, StampsThatWrapAreCleared) {
    GeneratedCase g = generate(99, 30, 40);
    const LatticeSearchSpace direct(&g.lattice);
    const ForwardingSpace forwarded(&g.lattice);
    const auto [ta, tb] = g.tips[0];
    const std::vector<Point> s{ta}, t{tb};
    for (const bool lattice : {true, false}) {
        const SearchSpace& space = lattice ? static_cast<const SearchSpace&>(direct) : forwarded;
        // The two kinds of space count their searches in different fields. A pointer to member
        // lets one loop body serve both, each with its own highest value.
        std::uint32_t SearchScratch::*generation = lattice ? &SearchScratch::lattice_generation : &SearchScratch::generation;
        const std::uint32_t last = lattice ? kLatticeGenerationLimit : std::numeric_limits<std::uint32_t>::max();
        SearchScratch reused;
        // Stamps left by the same search would block its start if read.
        const SearchResult other = astar_search(space, request_of(s, t), reused);
        // With the counter at its limit, the next search has to wrap. It restarts at 1, where old
        // stamps could pass for current ones unless they were cleared.
        reused.*generation = last;
        SearchScratch fresh;
        const SearchResult a = astar_search(space, request_of(s, t), reused);
        const SearchResult b = astar_search(space, request_of(s, t), fresh);
        EXPECT_EQ(a.path, b.path) << lattice;
        EXPECT_EQ(a.expansions, b.expansions) << lattice;
        EXPECT_EQ(reused.*generation, 1u) << lattice;
        // The first search must have found a route; otherwise there might be hardly any stamps to
        // clear.
        EXPECT_FALSE(other.path.empty());
    }
}

TEST(RouterAstar, LatticeAndVirtualSpacesSearchAlike) {
    GeneratedCase g = generate(41, 40, 60);
    const LatticeSearchSpace direct(&g.lattice);
    const ForwardingSpace forwarded(&g.lattice);
    // Each kind of space keeps its own scratch through all the edges, so reuse is covered on both
    // sides.
    SearchScratch a_scratch, b_scratch;
    for (std::size_t e = 0; e < g.tips.size(); ++e) {
        const auto [ta, tb] = g.tips[e];
        const Box& target = g.scene.nodes[g.ends[e].second].box;
        const ApproachGuard guard = build_approach_guard(g.sides[e].first, g.sides[e].second, target,
                                                         std::span(&ta, 1), g.config.clearance, 16);
        // Every third edge also accepts the next edge's source tip as a target.
        std::vector<Point> s{ta}, t{tb};
        // A second target stretches the box that distances are measured to, and makes the search
        // tell several target nodes apart.
        if (e % 3 == 0 && e + 1 < g.tips.size()) t.push_back(g.tips[e + 1].first);
        const SearchResult a = astar_search(direct, request_of(s, t, guard), a_scratch);
        const SearchResult b = astar_search(forwarded, request_of(s, t, guard), b_scratch);
        EXPECT_EQ(a.path, b.path) << "edge " << e;
        EXPECT_EQ(a.reason, b.reason) << "edge " << e;
        EXPECT_EQ(a.expansions, b.expansions) << "edge " << e;
    }
}

// Lattices one line wide or tall, one that needs a detour and one with a
// line at infinity, searched directly and through the virtual calls: the
// same path, the same count.
TEST(RouterAstar, NarrowLatticesSearchAlikeDirectlyAndVirtually) {
    // Each case gives the boxes, the lines, the two ends and the expected path.
    const struct {
        std::vector<Box> boxes;
        std::vector<float> xs, ys;
        Point s, t;
        std::vector<Point> path;
    } cases[] = {
        {{}, {5}, {0, 10, 20, 30}, {5, 0}, {5, 30}, {{5, 0}, {5, 30}}},
        {{}, {0, 10, 20, 30}, {5}, {30, 5}, {0, 5}, {{30, 5}, {0, 5}}},
        // The box adds its border lines; the detour runs along the upper one.
        {{{8, -5, 12, 5}}, {0, 10, 20}, {0, 10}, {0, 0}, {20, 0}, {{0, 0}, {0, -5}, {20, -5}, {20, 0}}},
        // A line at infinity, which steps cannot take as exactly 0 across.
        {{}, {0, 10}, {0, std::numeric_limits<float>::infinity()}, {0, 0}, {10, 0}, {{0, 0}, {10, 0}}},
    };
    for (const auto& c : cases) {
        const Lattice lat = lattice_of(c.boxes, c.xs, c.ys);
        const std::vector<Point> s{c.s}, t{c.t};
        SearchScratch scratch;
        const SearchResult direct = astar_search(LatticeSearchSpace(&lat), request_of(s, t), scratch);
        const SearchResult virtual_ = astar_search(ForwardingSpace(&lat), request_of(s, t), scratch);
        EXPECT_EQ(direct.path, c.path);
        EXPECT_EQ(virtual_.path, c.path);
        // An equal path could still hide a different order of work, for example where a lattice
        // has no neighbours on one axis.
        EXPECT_EQ(direct.expansions, virtual_.expansions);
    }
}

// Zero weights make every cost 0, and negative ones push f below 0: the
// open list still pops the least f, then the least state.
TEST(RouterAstar, OpenListOrdersZeroAndNegativeCosts) {
    const Lattice lat = lattice_of({}, {0, 10, 20, 30}, {0, 10});
    const LatticeSearchSpace space(&lat);
    const std::vector<Point> s{{0, 0}}, t{{30, 0}};
    const struct {
        float length_weight;
        float bend_weight;
    } cases[] = {{0, 0}, {1, 0}, {-1, 0}, {0, -1}};
    for (const auto& c : cases) {
        SearchRequest req = request_of(s, t);
        req.length_weight = c.length_weight;
        req.bend_weight = c.bend_weight;
        // The soft cost has a value of its own in the request. If it stayed at its default, the
        // cases without a bend weight would still pay for some turns.
        req.soft_bend_cost = 0.875f * c.bend_weight;
        SearchScratch scratch;
        const SearchResult r = astar_search(space, req, scratch);
        // The scratch is shared by the two kinds of space on purpose: the second search must not
        // be misled by what the first one left.
        const SearchResult again = astar_search(ForwardingSpace(&lat), req, scratch);
        EXPECT_EQ(r.path, again.path);
        EXPECT_EQ(r.expansions, again.expansions);
        EXPECT_LE(r.expansions, 3 * lat.node_count());  // negative costs never improve forever
        // With a negative weight the estimate no longer bounds the cost from below, so a route is
        // not demanded; the two searches only have to agree and stay within the number of states.
        if (c.length_weight >= 0 && c.bend_weight >= 0) {
            EXPECT_EQ(r.reason, FailureReason::none);
        }
        if (r.reason != FailureReason::none) continue;
        EXPECT_EQ(r.path.front(), s[0]);
        EXPECT_EQ(r.path.back(), t[0]);
    }
}

TEST(RouterAstar, SmallBudgetsCapOnGeneratedScenes) {
    GeneratedCase g = generate(7, 40, 20);
    const LatticeSearchSpace space(&g.lattice);
    SearchScratch scratch;
    int capped = 0;
    for (const auto& [ta, tb] : g.tips) {
        const std::vector<Point> s{ta}, t{tb};
        const SearchResult r = astar_search(space, request_of(s, t, {}, 5), scratch);
        // The limit holds for searches that succeed within it as well as for those that are cut
        // short.
        EXPECT_LE(r.expansions, 5u);
        if (r.reason == FailureReason::cap_reached) {
            ++capped;
            EXPECT_TRUE(r.path.empty());
        }
    }
    // More than 10 of the 20 edges have to hit the limit, or the checks on capped results would
    // hardly have run.
    EXPECT_GT(capped, 10);
}

// Pushes between pops land above and below the last key taken, with
// repeats, keys whose top bits differ and keys that share the last one's f;
// every pop gives the least key held.
TEST(RouterAstar, OpenListPopsTheLeastKeyHeld) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937_64 rng(seed);
        OpenList open;
        // A standard heap with the smallest key on top gives the expected order.
        std::priority_queue<std::uint64_t, std::vector<std::uint64_t>, std::greater<>> want;
        std::uint64_t last = 0;
        for (int round = 0; round < 2000; ++round) {
            // A round pushes one to four keys and then pops up to four, so the list grows and
            // shrinks and is at times emptied.
            for (int i = static_cast<int>(rng() % 4); i >= 0; --i) {
                std::uint64_t key = rng();
                // Lands between 2 below and 4 above the last key taken. The minimum keeps the
                // subtraction from going under 0 while that key is still 0 or 1.
                if (round % 3 == 0) key = last + rng() % 5 - (rng() % 2 == 0 ? std::min<std::uint64_t>(last, 2) : 0);
                if (round % 7 == 0) key &= 0xffu;
                // The f of the last pop with any state, above or below its own.
                if (round % 5 == 1) key = (last & 0xffffffff00000000u) | (rng() & 0xffffffffu);
                open.push({key, 0.0f});
                want.push(key);
            }
            for (int i = static_cast<int>(rng() % 4); i >= 0 && !want.empty(); --i) {
                ASSERT_FALSE(open.empty());
                OpenEntry e;
                ASSERT_TRUE(open.pop(e));
                last = e.key;
                ASSERT_EQ(last, want.top()) << "seed " << seed << " round " << round;
                want.pop();
            }
        }
        // Draining the rest checks the order once more with no pushes in between.
        while (!want.empty()) {
            OpenEntry e;
            ASSERT_TRUE(open.pop(e));
            last = e.key;
            ASSERT_EQ(last, want.top());
            want.pop();
        }
        EXPECT_TRUE(open.empty());
        OpenEntry none;
        // Popping an empty list must report failure instead of handing out an entry.
        EXPECT_FALSE(open.pop(none));
        // Below the level, and on the level itself, where the least entry
        // waits apart: clear drops both.
        open.push({5, 0.0f});
        // The other entry has an upper half of 0; this one shares the upper half of the last key
        // popped.
        open.push({(last & 0xffffffff00000000u) | 7u, 0.0f});
        open.clear();
        EXPECT_TRUE(open.empty());
    }
}

// A plain search to hold the fast one against: fresh arrays and a binary
// heap on (f, state), the heuristic straight from the estimator.
SearchResult reference_search(const SearchSpace& space, const SearchRequest& req) {
    // States are numbered node * 3 + axis class, as in the search under test. The same numbering
    // is needed because ties are broken by it, and with it the path and the count.
    SearchResult result;
    std::vector<std::uint32_t> targets;
    for (const Point& t : req.targets)
        if (const auto node = space.locate_node(t)) targets.push_back(*node);
    // Sorted and without repeats, the list can be searched by halves, and its size is the number
    // of different target nodes.
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    const auto first = space.locate_node(req.sources.front());
    // The first source decides whether the request is usable. Later ones that lie at no node are
    // merely skipped when the open list is filled.
    if (!first || targets.empty()) {
        result.reason = FailureReason::no_tips;
        return result;
    }
    // The refusal applies to one source and one target only; with more tips the search runs and
    // may end on a shared node.
    if (req.sources.size() == 1 && targets.size() == 1 && targets[0] == *first) {
        result.reason = FailureReason::tips_coincide;
        return result;
    }
    const auto is_target = [&](std::uint32_t n) { return std::binary_search(targets.begin(), targets.end(), n); };
    // The estimate measures to the box around all targets, which is never further away than the
    // nearest of them.
    Point lo = space.node_position(targets[0]), hi = lo;
    for (std::uint32_t t : targets) {
        const Point q = space.node_position(t);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    GoalEstimator estimator;
    estimator.reset(make_goal(lo, hi, req.guard.target_dir));
    const auto h = [&](std::uint32_t c, Point p) {
        return req.length_weight * box_distance(p, lo, hi) +
               req.bend_weight * estimator.estimate(static_cast<AxisClass>(c), p);
    };
    const auto key = [](float f, std::uint32_t state) {
        // Adding 0 turns -0 into +0, so the two share a key. Negative floats have all bits
        // inverted and the others get the top bit set, which makes integer order follow float
        // order: -1 becomes 0x407fffff and 1 becomes 0xbf800000.
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(f + 0.0f);
        const std::uint32_t ordered = (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
        return (std::uint64_t{ordered} << 32) | state;
    };
    const std::size_t states = space.node_count() * 3;
    std::vector<float> g(states, std::numeric_limits<float>::max());
    // A predecessor of -1 marks a start, and is also where the walk back along the path ends.
    std::vector<std::int64_t> from(states, -1);
    using Entry = std::pair<std::uint64_t, float>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    // The direction out of the source gives the class a route starts in, so a first step along the
    // other axis counts as a turn. A direction of (0, 0) gives class 0, which can go either way
    // without cost.
    const auto sc = static_cast<std::uint32_t>(axis_class(req.guard.source_dir));
    const auto tc = static_cast<std::uint32_t>(axis_class(req.guard.target_dir));
    for (const Point& p : req.sources) {
        const auto s = space.locate_node(p);
        // Skips a source that lies at no node, and a second source on a node that already started
        // at 0.
        if (!s || g[*s * 3 + sc] <= 0.0f) continue;
        g[*s * 3 + sc] = 0.0f;
        open.push({key(h(sc, space.node_position(*s)), *s * 3 + sc), 0.0f});
    }
    const std::uint64_t budget = req.budget > 0 ? req.budget : states;
    while (!open.empty()) {
        const auto [k, gu] = open.top();
        open.pop();
        // The cast keeps the lower 32 bits of the key, which are the state.
        const auto u = static_cast<std::uint32_t>(k);
        // A cheaper way to a state pushes a new entry and leaves the old one in the heap. The old
        // one is dropped here, before it can count against the budget.
        if (gu > g[u]) continue;
        // The budget is checked before the target test, so a target taken after the budget is
        // spent still ends as capped.
        if (result.expansions >= budget) {
            result.reason = FailureReason::cap_reached;
            return result;
        }
        ++result.expansions;
        // The search stops when a target is taken, not when it is first reached, since a cheaper
        // way to it may still be waiting in the heap.
        if (is_target(u / 3)) {
            for (std::int64_t s = u; s >= 0; s = from[static_cast<std::size_t>(s)])
                result.path.push_back(space.node_position(static_cast<std::uint32_t>(s / 3)));
            std::reverse(result.path.begin(), result.path.end());
            simplify_polyline(result.path);
            return result;
        }
        const Point pu = space.node_position(u / 3);
        const std::uint32_t cu = u % 3;
        // Only a state without a predecessor is leaving a source, and only there do the backward
        // rule and the soft turn apply.
        const bool start = from[u] == -1;
        Neighbour around[4];
        const std::uint32_t count = space.neighbours(u / 3, around);
        for (std::uint32_t i = 0; i < count; ++i) {
            const Neighbour& v = around[i];
            const Point step{v.position.x - pu.x, v.position.y - pu.y};
            const bool target = is_target(v.node_index);
            // The band is tested for the node being entered and never for the start, so a source
            // inside it can still leave. The target's direction matters only for the step that
            // enters a target.
            if ((start && req.guard.runs_backward(step)) || (target && req.guard.leaves_target(step)) ||
                req.guard.blocks(v.position))
                continue;
            const std::uint32_t nc = std::fabs(step.y) < 0.001f ? 1 : 2;
            float turn = 0.0f;
            // Class 0 has no direction yet, so its first step is never a turn.
            if (cu != 0 && cu != nc) turn = start ? req.soft_bend_cost : req.bend_weight;
            // Arriving along the wrong axis is allowed, but costs the soft bend on top of a turn
            // made in the same step.
            if (target && tc != 0 && nc != tc) turn += req.soft_bend_cost;
            const float cost = gu + req.length_weight * v.step_cost + turn;
            const std::uint32_t w = v.node_index * 3 + nc;
            // An equal cost does not replace the earlier predecessor. This decides between equally
            // cheap routes, so the search under test has to do the same for the paths to match.
            if (cost < g[w]) {
                g[w] = cost;
                from[w] = u;
                open.push({key(cost + h(nc, v.position), w), cost});
            }
        }
    }
    // The heap ran dry: all that can be reached was expanded without meeting a target.
    result.reason = FailureReason::no_route;
    return result;
}

// Tips on random sides of each edge's ends in a layered scene, seeded into its lattice.
GeneratedCase layered_case(int nodes, int edges, std::uint32_t seed) {
    GeneratedCase g;
    g.scene = generated::layered_scene(nodes, edges, seed);
    g.config.clearance = 10;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> along(0.2f, 0.8f);
    std::vector<float> tip_xs, tip_ys, seat_xs, seat_ys;
    // Edges name their ends by id, and ids start at 1.
    const auto index_of = [&](std::uint32_t id) { return static_cast<std::size_t>(id - 1); };
    for (const SceneEdge& e : g.scene.edges) {
        std::pair<Point, Point> tips;
        std::pair<Side, Side> sides;
        // The source end comes first and the target end second. Each takes two draws from the
        // engine, the side and then the position, so changing that order changes the whole case.
        for (int end = 0; end < 2; ++end) {
            const Box& b = g.scene.nodes[index_of(end == 0 ? e.src : e.dst)].box;
            const auto side = static_cast<Side>(rng() % 4);
            const float t = along(rng);
            const float pos = is_horizontal_side(side) ? b.x0 + t * (b.x1 - b.x0) : b.y0 + t * (b.y1 - b.y0);
            // The same offset of 16 is given to the guard in the comparison, so tips and band fit
            // together.
            const Point tip = tip_of(b, side, pos, 16);
            (is_horizontal_side(side) ? tip_ys : tip_xs).push_back(is_horizontal_side(side) ? tip.y : tip.x);
            (is_horizontal_side(side) ? seat_xs : seat_ys).push_back(pos);
            (end == 0 ? tips.first : tips.second) = tip;
            (end == 0 ? sides.first : sides.second) = side;
        }
        g.tips.push_back(tips);
        g.sides.push_back(sides);
        g.ends.emplace_back(index_of(e.src), index_of(e.dst));
    }
    for (auto* v : {&tip_xs, &tip_ys, &seat_xs, &seat_ys}) std::sort(v->begin(), v->end());
    g.lattice = build_lattice(g.scene, g.config, {tip_xs, tip_ys, seat_xs, seat_ys});
    return g;
}

// One scratch across all searches, as a routing pass keeps it; guarded and
// unguarded ends, several targets, budgets that cut searches short.
TEST(RouterAstar, MatchesThePlainSearchOnGeneratedScenes) {
    // The third case limits each search to 40 expansions, so capped results are compared as well.
    const struct {
        int nodes;
        int edges;
        std::uint32_t seed;
        std::uint64_t budget;
    } cases[] = {{30, 45, 1, 0}, {100, 150, 7, 0}, {60, 90, 5, 40}, {200, 60, 11, 0}};
    for (const auto& c : cases) {
        const GeneratedCase g = layered_case(c.nodes, c.edges, c.seed);
        ASSERT_FALSE(g.lattice.over_budget);
        const LatticeSearchSpace space(&g.lattice);
        SearchScratch scratch;
        std::uint64_t expansions = 0;
        for (std::size_t e = 0; e < g.tips.size(); ++e) {
            const auto [ta, tb] = g.tips[e];
            ApproachGuard guard;
            // Every fourth edge runs without a guard, so the shared scratch keeps changing between
            // guarded and open searches.
            if (e % 4 != 3)
                guard = build_approach_guard(g.sides[e].first, g.sides[e].second, g.scene.nodes[g.ends[e].second].box,
                                             std::span(&ta, 1), g.config.clearance, 16);
            std::vector<Point> s{ta}, t{tb};
            // Every fifth edge gets a second target and every seventh a second source, both from
            // the next edge. Edge 0 gets both, and the last edge has no next one to borrow from.
            if (e % 5 == 0 && e + 1 < g.tips.size()) t.push_back(g.tips[e + 1].second);
            if (e % 7 == 0 && e + 1 < g.tips.size()) s.push_back(g.tips[e + 1].first);
            const SearchRequest req = request_of(s, t, guard, c.budget);
            const SearchResult want = reference_search(space, req);
            const SearchResult got = astar_search(space, req, scratch);
            EXPECT_EQ(got.path, want.path) << c.nodes << " nodes, edge " << e;
            EXPECT_EQ(got.reason, want.reason) << c.nodes << " nodes, edge " << e;
            EXPECT_EQ(got.expansions, want.expansions) << c.nodes << " nodes, edge " << e;
            expansions += want.expansions;
        }
        // An average above 20 expansions per edge shows that the two searches were compared on
        // real work and not on early refusals.
        EXPECT_GT(expansions, 20 * g.tips.size()) << c.nodes << " nodes";
    }
}


}  // namespace
