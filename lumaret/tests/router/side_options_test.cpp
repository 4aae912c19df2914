/*
 * Checks how free stretches along a box side are found and how they lead to alternative sides for
 * an L-shaped route. The scan and the nearest-run lookup are tested alone first, then the option
 * list that overrides a plan's sides, then whole option searches. Those searches share one
 * configuration, one plan and mostly one pair of boxes whose coordinates must agree, because the
 * expected seats and costs are worked out by hand from them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "lumaret/router/side_options.hpp"

namespace lumaret::router {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Round values keep the expected numbers easy to derive: a keep-out is the box grown by 10, a side
// from 0 to 100 offers seats from 5 to 95, and with a ratio of 1 a leg may reach as far as the
// channel is deep.
Config scan_config() {
    Config config;
    config.clearance = 10.0f;
    config.clearance_slack = 0.0;
    config.seat_corner_margin = 5.0;
    config.side_l_min_leg = 12.0;
    config.side_l_ratio = 1.0;
    config.seat_scan_step = 1.0;
    return config;
}

// Source (0,0)-(100,40) above and left of target (150,200)-(250,240).
ChainPlan down_plan(std::uint32_t source = 1, std::uint32_t target = 2) {
    ChainPlan plan;
    plan.edge = 7;
    plan.source = source;
    plan.target = target;
    plan.step = 1;
    // The channel runs from the source's bottom at 40 to the target's top at 200. Its depth of 160
    // is what side_l_ratio scales, so moving the boxes in pair_nodes means changing this too.
    plan.channel_spans = {{40, 200}};
    plan.source_side = Side::Bottom;
    plan.target_side = Side::Top;
    return plan;
}

std::vector<SceneNode> pair_nodes() { return {{1, Box{0, 0, 100, 40}}, {2, Box{150, 200, 250, 240}}}; }

TEST(SideOptionsTest, FreeRunsJoinNearSamplesAndStayBounded) {
    struct Case {
        std::string name;
        double lo, hi, step;
        std::vector<double> blocked;  // samples that are not free
        std::vector<FreeRun> runs;
    };
    // A run is given by its first and last free samples. Blocking 2 between 0 and 4 therefore
    // yields 0 to 1 and 3 to 4, not stretches that touch 2.
    const std::vector<Case> cases = {
        {"all free", 0, 4, 1, {}, {{0, 4}}},
        {"a blocked sample splits the run", 0, 4, 1, {2}, {{0, 1}, {3, 4}}},
        {"lo beyond hi gives nothing", 5, 4, 1, {}, {}},
        {"lo within 1e-6 above hi still samples", 4.0000005, 4, 1, {}, {{4.0000005, 4.0000005}}},
        {"a non-positive step never scans", 0, 4, 0, {}, {}},
        {"a NaN step never scans", 0, 4, std::nan(""), {}, {}},
        {"an infinite side never scans", 0, kInf, 1, {}, {}},
        {"a NaN bound never scans", std::nan(""), 4, 1, {}, {}},
    };
    for (const Case& c : cases) {
        auto free = [&](double x) {
            for (const double b : c.blocked)
                if (std::fabs(x - b) < 1e-9) return false;
            return true;
        };
        EXPECT_EQ(scan_free_runs(free, c.lo, c.hi, c.step), c.runs) << c.name;
    }
}

TEST(SideOptionsTest, FreeRunsSampleALongSideAtMostTheCap) {
    std::size_t calls = 0;
    auto free = [&](double) {
        ++calls;
        return true;
    };
    // A step of 1 would need about ten million samples, so the scan has to widen its step to stay
    // under the cap.
    const std::vector<FreeRun> runs = scan_free_runs(free, 0.0, 1e7, 1.0);
    EXPECT_LE(calls, kMaxScanSamples);
    EXPECT_GE(calls, kMaxScanSamples - 1);
    ASSERT_EQ(runs.size(), 1u);  // the wider step still joins neighbours
    EXPECT_EQ(runs[0].first, 0.0);
    // The last sample may fall short of the side's end, but by no more than about one widened
    // step.
    EXPECT_NEAR(runs[0].second, 1e7, 1e7 / double(kMaxScanSamples));
}

// The distance is taken to a run's ends even for a position inside it. For 34, the run ending at
// 30 is 4 away and the one starting at 40 is 6 away.
TEST(SideOptionsTest, NearestRunMeasuresToTheNearerEnd) {
    const std::vector<FreeRun> runs = {{0, 10}, {20, 30}, {40, 50}};
    EXPECT_EQ(nearest_run({}, 5), std::nullopt);
    EXPECT_EQ(nearest_run(runs, 5), (FreeRun{0, 10}));     // inside: 5 to either end
    EXPECT_EQ(nearest_run(runs, 15), (FreeRun{0, 10}));    // a tie keeps the first
    EXPECT_EQ(nearest_run(runs, 34), (FreeRun{20, 30}));
    EXPECT_EQ(nearest_run(runs, 100), (FreeRun{40, 50}));
}

TEST(SideOptionsTest, OptionListStaysOrderedByChain) {
    SideOptionList list;
    EXPECT_EQ(find_side_option(list, 3), nullptr);
    std::vector<ChainPlan> plans = {down_plan()};
    // An empty list leaves the plan's sides as they were.
    apply_side_options(plans, list);
    EXPECT_EQ(plans[0].source_side, Side::Bottom);

    for (const std::uint32_t id : {5u, 2u, 9u, 5u}) {
        SideOption o;
        o.chain_id = id;
        // The cost records the insertion order, 0 to 3, which tells the two entries for chain 5
        // apart: the first has 0, the second 3.
        o.cost = double(list.size());
        insert_side_option(list, o);
    }
    std::vector<std::uint32_t> ids;
    for (const SideOption& o : list) ids.push_back(o.chain_id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{2, 5, 5, 9}));
    ASSERT_NE(find_side_option(list, 5), nullptr);
    EXPECT_EQ(find_side_option(list, 5)->cost, 3.0);  // the later insert goes first
    EXPECT_EQ(find_side_option(list, 4), nullptr);

    SideOption forced;
    forced.chain_id = 7;
    forced.source_side = Side::Bottom;
    forced.target_side = Side::Left;
    insert_side_option(list, forced);
    plans.push_back(down_plan());
    plans[1].edge = 8;
    // Options are matched by the plan's edge id. Edge 7 takes the forced Left side, while edge 8
    // has no entry and keeps Top.
    apply_side_options(plans, list);
    EXPECT_EQ(plans[0].target_side, Side::Left);
    EXPECT_EQ(plans[1].target_side, Side::Top);
}

// Returns a pointer into the given vector, so that vector must outlive the result; null means the
// variant wasn't offered.
const SideOption* option_of(const std::vector<SideOption>& options, SideVariant variant) {
    for (const SideOption& o : options)
        if (o.variant == variant) return &o;
    return nullptr;
}

TEST(SideOptionsTest, LegsBesideTheMovedEndAndEqualCostsMoveTheSourceFirst) {
    const Config config = scan_config();
    const SideScanIndex index = build_side_scan_index(pair_nodes(), config);
    ASSERT_EQ(index.entries.size(), 2u);
    EXPECT_EQ(index.entries[1].keep_out, (BoxD{140, 190, 260, 250}));

    // reach 160. The target can take its Left side with a leg down from
    // the source's bottom at the free x nearest it: 150 - 12 lies beyond
    // the source's side less its corner margin, so x = 95. The source can
    // take its Right side with a leg into the target's top at 100 + 55.
    // Both cost 180 + 55; the low-side alternatives have no room.
    const std::vector<SideOption> options = side_variant_options(index, down_plan(), config);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].variant, SideVariant::MoveSource);
    EXPECT_EQ(options[1].variant, SideVariant::MoveTarget);

    const SideOption& source = options[0];
    EXPECT_EQ(source.source_side, Side::Right);
    EXPECT_EQ(source.target_side, Side::Top);
    // The moved end sits in the middle of the source's right side, y = 20, within 0 to 40 less a
    // margin of 5. The leg from x = 100 to 155 is 55 long and carries the opposite sign to the
    // target's leg below.
    EXPECT_EQ(source.source_end, (SideOptionEnd{-55, 20, 5, 35}));
    EXPECT_EQ(source.target_end, (SideOptionEnd{100, 155, 155, 245}));
    // 180 is the drop from the seat at y = 20 to the target's top at 200. For the other option it
    // is the drop from 40 to the seat at 220, which is why the costs tie.
    EXPECT_EQ(source.cost, 235.0);

    const SideOption& target = options[1];
    EXPECT_EQ(target.source_side, Side::Bottom);
    EXPECT_EQ(target.target_side, Side::Left);
    EXPECT_EQ(target.source_end, (SideOptionEnd{150, 95, 5, 95}));
    EXPECT_EQ(target.target_end, (SideOptionEnd{55, 220, 205, 235}));
    EXPECT_EQ(target.cost, 235.0);
}

TEST(SideOptionsTest, AMarkerLengthensTheSourcesLeastLeg) {
    Config config = scan_config();
    config.arrow_lead = 12.0f;
    config.corner_radius = 8.0f;
    ChainPlan plan = down_plan();
    plan.source_marker_len = 70.0f;  // stub max(74, 12) + 8 = 82 > 55
    const std::vector<SideOption> options =
        side_variant_options(build_side_scan_index(pair_nodes(), config), plan, config);
    ASSERT_EQ(options.size(), 2u);
    const SideOption* source = option_of(options, SideVariant::MoveSource);
    ASSERT_NE(source, nullptr);
    // The least leg of 82 pushes the seat from 155 to 100 + 82. The cost becomes 180 + 82 = 262,
    // so the target's unchanged 235 now comes first.
    EXPECT_EQ(source->target_end.seat_position, 182.0);
    EXPECT_EQ(options[0].variant, SideVariant::MoveTarget);  // now the cheaper one
}

TEST(SideOptionsTest, NoOptionWithoutRoomOrNodes) {
    Config config = scan_config();
    // Target straight below the source: every leg would have to pass
    // through one of the two boxes' keep-outs or beyond the kept side.
    const std::vector<SceneNode> stacked = {{1, Box{0, 0, 100, 40}}, {2, Box{0, 200, 100, 240}}};
    EXPECT_TRUE(side_variant_options(build_side_scan_index(stacked, config), down_plan(), config).empty());

    // reach below the least leg: an empty scan range.
    config.side_l_ratio = 0.01;
    EXPECT_TRUE(side_variant_options(build_side_scan_index(pair_nodes(), config), down_plan(), config).empty());

    // A plan whose node the index lacks is skipped.
    config = scan_config();
    EXPECT_TRUE(side_variant_options(build_side_scan_index(pair_nodes(), config), down_plan(1, 99), config).empty());
    EXPECT_TRUE(side_variant_options(SideScanIndex{}, down_plan(), config).empty());
}

TEST(SideOptionsTest, SidewaysPlansMoveOntoTopOrBottom) {
    const Config config = scan_config();
    // Ranks along x: source left, target right and below.
    const std::vector<SceneNode> nodes = {{1, Box{0, 0, 40, 100}}, {2, Box{200, 150, 240, 250}}};
    ChainPlan plan = down_plan();
    plan.source_side = Side::Right;
    plan.target_side = Side::Left;
    const std::vector<SideOption> options = side_variant_options(build_side_scan_index(nodes, config), plan, config);
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].variant, SideVariant::MoveSource);
    EXPECT_EQ(options[0].source_side, Side::Bottom);
    EXPECT_EQ(options[0].target_end.seat_position, 155.0);
    EXPECT_EQ(options[1].target_side, Side::Top);
    EXPECT_EQ(options[1].source_end.seat_position, 95.0);
}

TEST(SideOptionsTest, AnObstacleInTheLegsWayIsAvoided) {
    const Config config = scan_config();
    std::vector<SceneNode> nodes = pair_nodes();
    // Its keep-out (50, 90)-(110, 130) blocks the leg down for 50 < x < 110.
    nodes.push_back({3, Box{60, 100, 100, 120}});
    const std::vector<SideOption> options =
        side_variant_options(build_side_scan_index(nodes, config), down_plan(), config);
    const SideOption* target = option_of(options, SideVariant::MoveTarget);
    ASSERT_NE(target, nullptr);
    // The seat at 95 is now blocked. The keep-out's border itself is free, so the nearest usable x
    // is 50 and the leg grows from 55 to 150 - 50 = 100.
    EXPECT_EQ(target->source_end, (SideOptionEnd{150, 50, 5, 50}));
    EXPECT_EQ(target->cost, 180.0 + 100.0);
    // The source's leg at x = 155 passes clear of the obstacle and still costs 235, against 280
    // for the target's.
    EXPECT_EQ(options.front().variant, SideVariant::MoveSource);
}

}  // namespace
}  // namespace lumaret::router
