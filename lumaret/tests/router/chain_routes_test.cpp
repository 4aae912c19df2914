/*
 * Tests how a planned chain and its seat table become route points, first for one chain at a time
 * and then in batches. Small helpers build the scene, plan, seat table and config, and shape()
 * joins them into the context for shape_chain_route with no cache in between. Later tests go
 * through route_chains, which also lists refusals, may answer from a cache and may take storage
 * from spare routes. The last test works on the cache alone, since its order and key rules decide
 * when an earlier shape is given back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumaret/router/chain_routes.hpp"
#include "lumaret/router/route_memo.hpp"

namespace lumaret::router {
namespace {

// Source 1 above target 2 (ranks stacked top to bottom), one channel
// 40..60 between them.
Scene pair_scene() {
    Scene scene;
    scene.nodes = {{1, Box{80, 0, 160, 40}}, {2, Box{80, 60, 160, 100}}};
    scene.edges = {{5, 1, 2, 0, 0, {}, {}}};
    scene.structure = SceneStructure{};
    return scene;
}

// A crossing lies between two neighbouring spans, so a plan has one crossing fewer than it has
// spans: three spans go with two crossings. The marker length is 0 until a test sets it.
ChainPlan down_plan(std::vector<std::pair<double, double>> spans = {{40, 60}}, std::vector<double> crossings = {}) {
    return ChainPlan{5, 1, 2, 0, 0, 1, std::move(crossings), std::move(spans), Side::Bottom, Side::Top, 0.0f};
}

// The target row stands before the source row, and the SeatEnd tag tells which end a row is for.
// Rows belong to one edge id, so a plan with another id needs rows of its own.
std::vector<SeatTableEntry> seats(double source, double target, std::uint32_t edge = 5) {
    return {{edge, SeatEnd::Target, target}, {edge, SeatEnd::Source, source}};
}

// Clearance 8 less slack 4 leaves 4 as the distance that foreign nodes have to keep from a route
// here.
Config route_config() {
    Config config;
    config.clearance = 8.0f;
    config.clearance_slack = 4.0;
    config.arrow_lead = 6.0f;
    config.corner_radius = -1.0f;
    return config;
}

ChainRoute shape(const Scene& scene, const ChainPlan& plan, const std::vector<SeatTableEntry>& table,
                 const SideOption* variant = nullptr, const Config& config = route_config()) {
    // The box map starts empty on each call, so no box of an earlier scene is carried over. The
    // map and the obstacle set are declared before the context and so outlive it.
    NodeBoxMap boxes;
    const ObstacleSet obstacles = build_obstacle_set(scene);
    ChainShapeContext context{boxes, scene, plan, variant, table, obstacles, config};
    return shape_chain_route(context);
}

TEST(ChainRoutesTest, ShapesLaddersAndLs) {
    const Scene scene = pair_scene();
    SideOption source_leaves;
    source_leaves.chain_id = 5;
    SideOption target_entered = source_leaves;
    target_entered.variant = SideVariant::MoveTarget;
    struct Case {
        std::string name;
        ChainPlan plan;
        double source_seat, target_seat;
        // Points at one of the two options above, which have to outlive the table; null stands for
        // no variant.
        const SideOption* variant;
        std::vector<PointD> points;
    };
    // A rung lies at the middle of the channel where the route turns: spans 50 to 60 give y = 55.
    // With a variant, the seat of the end it concerns is read as y instead of x. Source seat 20
    // gives y = 20 for the first two points, target seat 100 gives x = 100 for the last two, and
    // the crossing at 120 is not visited.
    const std::vector<Case> cases = {
        {"equal seats skip the rung", down_plan(), 100, 100, nullptr, {{100, 40}, {100, 60}}},
        {"a rung at the channel's middle", down_plan(), 100, 130, nullptr, {{100, 40}, {100, 50}, {130, 50}, {130, 60}}},
        {"crossings equal to the current coordinate add no rung",
         down_plan({{40, 45}, {45, 50}, {50, 60}}, {100, 100}),
         100, 130, nullptr,
         {{100, 40}, {100, 55}, {130, 55}, {130, 60}}},
        {"variant 0 leaves the source across", down_plan({{40, 45}, {45, 60}}, {120}), 20, 100, &source_leaves,
         {{40, 20}, {100, 20}, {100, 60}}},
        {"variant 1 enters the target across", down_plan(), 100, 20, &target_entered,
         {{100, 40}, {100, 20}, {60, 20}}},
    };
    for (const Case& c : cases) {
        const ChainRoute got = shape(scene, c.plan, seats(c.source_seat, c.target_seat), c.variant);
        EXPECT_EQ(got.points, c.points) << c.name;
    }
}

TEST(ChainRoutesTest, ChannelMiddleRoundsToHundredths) {
    const Scene scene = pair_scene();
    // The expected values follow the exact stored double. 50.125 is a true tie and goes to the
    // even digit, 50.12, where scaling by 100 and std::round would give 50.13. 50.135 is stored
    // slightly below its decimal value and goes down, 50.145 slightly above and goes up.
    const std::vector<std::pair<double, double>> cases = {{50.125, 50.12}, {50.135, 50.13}, {50.145, 50.15}};
    for (const auto& [middle, rounded] : cases) {
        const ChainRoute got = shape(scene, down_plan({{middle, middle}}), seats(100, 130));
        ASSERT_EQ(got.points.size(), 4u);
        EXPECT_EQ(got.points[1].y, rounded) << middle;
    }
}

TEST(ChainRoutesTest, RefusesIntrusionsAndShortFirstLegs) {
    struct Case {
        std::string name;
        std::vector<SceneNode> extra;
        float marker;
        std::pair<double, double> span;
        ChainFailure reason;
        bool failed;
    };
    // A foreign node 2 units right of the first leg at x = 100: within
    // clearance 8 less slack 4. Marker 5, arrow lead 6, radius -1: need 9.
    const std::vector<Case> cases = {
        {"clear", {}, 0, {40, 60}, ChainFailure::none, false},
        {"foreign node beside the first leg", {{3, Box{102, 41, 110, 44}}}, 0, {40, 60}, ChainFailure::too_close, true},
        {"foreign node 4 away", {{3, Box{104, 41, 110, 44}}}, 0, {40, 60}, ChainFailure::none, false},
        {"first leg 9 for a need of 9", {}, 5, {40, 58}, ChainFailure::none, false},
        {"first leg 8.5 for a need of 9", {}, 5, {40, 57}, ChainFailure::short_first_leg, true},
    };
    // The first leg is half the span: 40 to 58 turns at 49 and leaves 9, just enough, while 40 to
    // 57 turns at 48.5. A node exactly 4 away also passes, so both limits are inclusive.
    for (const Case& c : cases) {
        Scene scene = pair_scene();
        scene.nodes.insert(scene.nodes.end(), c.extra.begin(), c.extra.end());
        ChainPlan plan = down_plan({c.span});
        plan.source_marker_len = c.marker;
        const ChainRoute got = shape(scene, plan, seats(100, 130));
        EXPECT_EQ(got.failed, c.failed) << c.name;
        EXPECT_EQ(got.reason, c.reason) << c.name;
        // A refused shape still carries its points, so a caller has to look at failed rather than
        // at an empty list.
        EXPECT_FALSE(got.points.empty()) << c.name;
    }
}

TEST(ChainRoutesTest, EndNodesNeverBlockTheirOwnSegment) {
    // The rung runs 10 from both boxes. The first leg is tested against the
    // target only, the last against the source only.
    Scene scene = pair_scene();
    const ObstacleSet obstacles = build_obstacle_set(scene);
    const std::vector<PointD> points = {{100, 40}, {100, 50}, {130, 50}, {130, 60}};
    EXPECT_EQ(count_route_intrusions(points, scene, obstacles, 1, 2, 9.9), 0u);
    // Three segments intrude, and each counts once. Counting pairs of segment and box would give
    // 4, because the rung is near both boxes.
    EXPECT_EQ(count_route_intrusions(points, scene, obstacles, 1, 2, 10.5), 3u);
    // A single segment is first and last at once, so neither end node is tested and even a margin
    // of 50 finds nothing.
    EXPECT_EQ(count_route_intrusions({{100, 40}, {100, 60}}, scene, obstacles, 1, 2, 50), 0u);
    EXPECT_EQ(count_route_intrusions({{100, 40}}, scene, obstacles, 1, 2, 9), 0u);
    // The length is the larger of the two coordinate differences here, not the diagonal of about
    // 7.6.
    EXPECT_EQ(first_leg_length({{0, 0}, {3, -7}}), 7.0);
    EXPECT_EQ(first_leg_length({{0, 0}}), 0.0);
}

TEST(ChainRoutesTest, MissingSeatsAndBoxesAreRefused) {
    const Scene scene = pair_scene();
    const ObstacleSet obstacles = build_obstacle_set(scene);
    // The ghost chain has seats but its target 77 is not in the scene; the unseated chain has both
    // nodes but no rows. Each therefore fails for one reason, and the sound chain beside them is
    // still routed.
    ChainPlan ghost = down_plan();
    ghost.edge = 6;
    ghost.target = 77;
    std::vector<SeatTableEntry> table = seats(100, 130);
    table.push_back({6, SeatEnd::Target, 0});
    table.push_back({6, SeatEnd::Source, 0});
    ChainPlan unseated = down_plan();
    unseated.edge = 7;
    // Runs once without a cache and once with an empty one, as refusals must not depend on it. The
    // checks inside do not return early, so the delete at the end is reached.
    for (ChainRouteCache* cache : {static_cast<ChainRouteCache*>(nullptr), new ChainRouteCache}) {
        const ChainRouteSet got =
            route_chains(scene, obstacles, {down_plan(), ghost, unseated}, table, {}, route_config(), cache);
        EXPECT_EQ(got.routes.size(), 1u);
        EXPECT_EQ(got.refusals, (std::vector<ChainRefusal>{{6, ChainFailure::missing_node},
                                                           {7, ChainFailure::missing_seat}}));
        delete cache;
    }
}

TEST(ChainRoutesTest, CacheKeepsRefusalsWithoutReshaping) {
    Scene scene = pair_scene();
    scene.nodes.push_back({3, Box{102, 41, 110, 44}});
    RouteMemo memo;
    // Node 3 stands 2 from the first leg, so this call stores a refusal. The key has no part for
    // nodes, which makes a stored outcome only as current as the scene it was shaped in.
    const ChainRouteSet first = route_chains(scene, build_obstacle_set(scene), {down_plan()}, seats(100, 130), {},
                                             route_config(), &memo.chain_routes);
    EXPECT_EQ(first.refusals, (std::vector<ChainRefusal>{{5, ChainFailure::too_close}}));
    // The node has gone, but the key is unchanged: the cached refusal stands.
    scene.nodes.pop_back();
    const ChainRouteSet again = route_chains(scene, build_obstacle_set(scene), {down_plan()}, seats(100, 130), {},
                                             route_config(), &memo.chain_routes);
    EXPECT_EQ(again, first);
    // A new seat is a new key.
    const ChainRouteSet moved = route_chains(scene, build_obstacle_set(scene), {down_plan()}, seats(100, 131), {},
                                             route_config(), &memo.chain_routes);
    EXPECT_EQ(moved.routes.size(), 1u);
}

TEST(ChainRoutesTest, SpareRoutesLendStorageButNotPoints) {
    const Scene scene = pair_scene();
    const ChainRouteSet fresh =
        route_chains(scene, build_obstacle_set(scene), {down_plan()}, seats(100, 130), {}, route_config(), nullptr);
    ASSERT_EQ(fresh.routes.size(), 1u);
    // Spare routes longer than the new one, of other edges.
    std::vector<RoutePath> spare = {{8, {{1, 1}, {2, 2}}}, {9, {{0, 0}, {0, 5}, {7, 5}, {7, 9}, {3, 9}}}};
    const ChainRouteSet reused = route_chains(scene, build_obstacle_set(scene), {down_plan()}, seats(100, 130), {},
                                              route_config(), nullptr, &spare);
    EXPECT_EQ(reused, fresh);
    // One route was built, so one of the two spare routes has been used up. The next call takes
    // the other, and with none left reuse_route still returns a correct path.
    EXPECT_EQ(spare.size(), 1u);
    EXPECT_EQ(reuse_route(&spare, 4, {{3, 3}}), (RoutePath{4, {{3, 3}}}));
    EXPECT_TRUE(spare.empty());
    EXPECT_EQ(reuse_route(&spare, 4, {{3, 3}}), (RoutePath{4, {{3, 3}}}));
}

TEST(ChainRoutesTest, CacheOrderAndKeys) {
    ChainRouteCache cache;
    auto key = [](double seat) { return ChainRouteKey{0, false, Side::Bottom, Side::Top, seat, 0}; };
    auto route = [](double x) { return ChainRoute{{{x, 0}, {x, 1}}, ChainFailure::none, false}; };
    EXPECT_EQ(cache.find(1, key(1)), nullptr);
    EXPECT_TRUE(cache.entries.empty());
    cache.store(1, route(1), key(1));
    cache.store(1, route(2), key(2));
    // This lookup also changes the order. After two stores the slot holds keys 2, 1; finding key 1
    // makes it 1, 2; storing key 3 then drops key 2 and leaves 3, 1.
    ASSERT_NE(cache.find(1, key(1)), nullptr);
    cache.store(1, route(3), key(3));
    ASSERT_EQ(cache.slot(1).size(), 2u);
    EXPECT_EQ(cache.slot(1)[0].key, key(3));
    EXPECT_EQ(cache.slot(1)[1].key, key(1));
    EXPECT_EQ(cache.find(1, key(2)), nullptr);

    struct Case {
        const char* name;
        ChainRouteKey a, b;
        bool equal;
    };
    // Seats are told apart even where == on doubles would not do so, as with 0.0 and -0.0. The
    // first member counts only when the second is true, so 3 and 9 match without a variant.
    const std::vector<Case> cases = {
        {"sign of zero", key(0.0), key(-0.0), false},
        {"no variant ignores the flag", {3, false, Side::Top, Side::Top, 1, 2}, {9, false, Side::Top, Side::Top, 1, 2},
         true},
        {"variant flags differ", {0, true, Side::Top, Side::Top, 1, 2}, {1, true, Side::Top, Side::Top, 1, 2}, false},
        {"sides differ", {0, false, Side::Top, Side::Top, 1, 2}, {0, false, Side::Top, Side::Left, 1, 2}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.name;
}

}  // namespace
}  // namespace lumaret::router
