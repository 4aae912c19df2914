/*
 * Tests the pass that spreads the sideways stretches of routes, called rungs here, over parallel
 * tracks in the channels between ranks. The tests follow the data: an index orders the channels,
 * extraction files segments under them, crossing costs set an order, the order gives tracks, and
 * the solver turns tracks into moves and a report. assign_channel_tracks runs all of it over a
 * list of routes, with or without a memo that must not change the result. Generated scenes then
 * check general rules of the outcome, and malformed input checks that the pass still returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "lumaret/router/channel_tracks.hpp"
#include "lumaret/router/route_memo.hpp"

namespace lumaret::router {
namespace {

// Clearance 5 less slack 0.01 gives a margin of 4.99, so an obstacle exactly 5 away does not
// block. One pair of crowded legs weighs as much as 16 crossings.
Config track_config() {
    Config config;
    config.clearance = 5.0f;
    config.clearance_slack = 0.01;
    config.track_spacing = 12.0;
    config.channel_edge_margin = 1.0;
    config.crossing_weight = 1;
    config.crowding_weight = 16;
    return config;
}

// The argument order differs from the struct: lo and hi come before the rank and the component
// here, because most tests leave those two at 0.
RankChannel channel(std::uint32_t domain, float lo, float hi, std::int32_t after_rank = 0, std::uint32_t component = 0) {
    return RankChannel{domain, component, after_rank, lo, hi};
}

// With vertical ranks a channel is a range of y, and the segments it can hold run along x. The
// scene has no nodes, so nothing blocks a move until a test adds some.
Scene structured_scene(std::vector<RankChannel> channels) {
    Scene scene;
    SceneStructure st;
    st.vertical = true;
    st.channels = std::move(channels);
    scene.structure = st;
    return scene;
}

// A movable segment at y = coordinate from lo to hi, its legs leaving up at
// lo and down at hi unless told otherwise.
ChannelSegment movable(std::uint32_t edge, double coordinate, double lo, double hi, std::vector<SegmentPin> pins = {}) {
    // An empty list means the default legs, so a movable segment without legs cannot be made here.
    // In a pin the second value is the direction: 0 towards lo, 1 towards hi.
    if (pins.empty()) pins = {{lo, 0}, {hi, 1}};
    return ChannelSegment{edge, 1, coordinate, lo, hi, std::move(pins), false};
}

TEST(ChannelTracksTest, MarkerLead) {
    struct Case {
        float arrow, marker, radius, lead;
    };
    // The positive leads fit max(arrow, marker + 4) + max(radius, 0): max(8, 10) + 4 = 14, max(12,
    // 10) + 4 = 16 and max(6, 9) + 0 = 9. A marker length of zero, below zero or NaN gives no
    // lead, however long the arrow.
    const std::vector<Case> cases = {
        {8, 6, 4, 14}, {12, 6, 4, 16}, {6, 5, -1, 9}, {30, 0, 4, 0}, {30, -2, 4, 0},
        {8, std::numeric_limits<float>::quiet_NaN(), 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(marker_lead(c.arrow, c.marker, c.radius), c.lead) << c.arrow << " " << c.marker << " " << c.radius;
}

// Of two routes of one edge the first gives the lead, as the track pass
// takes part with the first route only.
TEST(ChannelTracksTest, TipTableKeepsTheFirstLeadOfEachEdge) {
    TipTable table;
    // The ids are out of order and 7 occurs twice, so the table can rely neither on sorted nor on
    // unique input. Below, 5 falls between stored ids and 8 lies past the last one.
    table.assign({{7, {1, 10}}, {3, {2, 20}}, {7, {3, 30}}, {0, {4, 40}}});
    for (const auto& [edge, want] : {std::pair{7u, TipLead{1, 10}}, {3u, TipLead{2, 20}}, {0u, TipLead{4, 40}}}) {
        ASSERT_NE(table.find(edge), nullptr) << edge;
        EXPECT_EQ(*table.find(edge), want) << edge;
    }
    EXPECT_EQ(table.find(5), nullptr);
    EXPECT_EQ(table.find(8), nullptr);
    // Assigning replaces the earlier content instead of adding to it.
    table.assign({});
    EXPECT_EQ(table.find(7), nullptr);
}

TEST(ChannelTracksTest, ChannelIndexTriesDeepestDomainFirst) {
    Scene scene = structured_scene({channel(0, 40, 100), channel(2, 50, 90), channel(1, 50, 90), channel(0, 200, 260)});
    // Domain 2 lies in domain 1, which lies in the top level, so channel 1 comes first and channel
    // 2 next. Channels 0 and 3 are equally deep and keep their list order.
    scene.structure->domains = {{1, 0, 0, 0, true, Box{0, 0, 300, 300}}, {2, 1, 0, 0, true, Box{0, 0, 100, 100}}};
    // Component 0 of domain 3 is listed twice on purpose. The count goes by rows and gives 3,
    // while the extent kept for a repeated component is the first.
    scene.structure->component_extents = {{3, 0, Box{0, 0, 10, 10}}, {3, 0, Box{0, 0, 99, 99}}, {3, 1, Box{}}};
    const ChannelIndex index = build_channel_index(scene);
    EXPECT_EQ(index.order, (std::vector<std::uint64_t>{1, 2, 0, 3}));
    EXPECT_EQ(index.component_count.at(3), 3u);
    EXPECT_EQ(index.component_extents.at({3, 0}), (Box{0, 0, 10, 10}));

    // A parent cycle or a dangling parent ends the depth walk.
    scene.structure->domains = {{1, 2, 0, 0, true, Box{}}, {2, 1, 0, 0, true, Box{}}, {4, 9, 0, 0, true, Box{}}};
    // Domains 1 and 2 are each other's parent, and domain 4 names parent 9, which is not declared.
    // The walk must still end, and both kinds count as deeper than the top level.
    scene.structure->channels = {channel(4, 0, 10), channel(1, 0, 10), channel(0, 0, 10)};
    EXPECT_EQ(build_channel_index(scene).order, (std::vector<std::uint64_t>{1, 0, 2}));
    EXPECT_TRUE(build_channel_index(Scene{}).order.empty());
}

TEST(ChannelTracksTest, ExtractsSegmentsIntoTheirChannel) {
    // Domain 1 spans x 0..200 with a channel inside the top level's one.
    Scene scene = structured_scene({channel(0, 40, 100), channel(1, 50, 90)});
    scene.structure->domains = {{1, 0, 0, 0, true, Box{0, 0, 200, 300}}};
    const ChannelIndex index = build_channel_index(scene);
    struct Case {
        std::string name;
        std::vector<PointD> points;
        // A row reads channel, then edge, index of the segment's first point, y, low x, high x,
        // legs and whether it is pinned.
        std::vector<ExtractedSegment> expected;
    };
    // The inner extent ends at x = 200 and the clearance is 5, so an end at 205 still belongs to
    // the inner channel and one at 206 does not. Channel 0 starts at 40 with an edge margin of 1,
    // so y = 41 is on the limit and counts as outside. A segment between the route's end points is
    // pinned, because moving it would move the ends.
    const std::vector<Case> cases = {
        {"two points: one pinned segment without pins",
         {{20, 70}, {150, 70}},
         {{1, {7, 0, 70, 20, 150, {}, true}}}},
        {"inside the inner extent: the inner channel, legs outside the band",
         {{20, 0}, {20, 70}, {150, 70}, {150, 200}},
         {{1, {7, 1, 70, 20, 150, {{20, 0}, {150, 1}}, false}}}},
        {"beyond the inner extent by more than the clearance: the outer channel",
         {{20, 0}, {20, 70}, {206, 70}, {206, 200}},
         {{0, {7, 1, 70, 20, 206, {{20, 0}, {206, 1}}, false}}}},
        {"overhang within the clearance stays inner",
         {{20, 0}, {20, 70}, {205, 70}, {205, 200}},
         {{1, {7, 1, 70, 20, 205, {{20, 0}, {205, 1}}, false}}}},
        {"a leg ending inside the band pins the segment",
         {{20, 0}, {20, 70}, {150, 70}, {150, 80}},
         {{1, {7, 1, 70, 20, 150, {{20, 0}, {150, 1}}, true}}}},
        {"on the channel's lo plus the edge margin: not in that channel",
         {{20, 0}, {20, 41}, {300, 41}, {300, 200}},
         {}},
        {"perpendicular, diagonal and zero-length segments are skipped",
         {{20, 60}, {20, 80}, {30, 90}, {30, 90}},
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(extract_channel_segments(7, c.points, scene, index, track_config()), c.expected) << c.name;
}

TEST(ChannelTracksTest, ExtractionFallsBackToListOrderAndChecksComponents) {
    // Only domain 1's channel holds y = 70, but the segment lies outside the
    // domain: it still gets that channel. Domain 0 has two components.
    Scene scene = structured_scene({channel(1, 50, 90), channel(0, 150, 200, 0, 1), channel(0, 150, 200, 0, 0)});
    scene.structure->domains = {{1, 0, 0, 0, true, Box{0, 0, 100, 300}}};
    scene.structure->component_extents = {{0, 0, Box{0, 0, 100, 500}}, {0, 1, Box{400, 0, 600, 500}}};
    const ChannelIndex index = build_channel_index(scene);
    // No extent holds x = 500 to 520, so the choice falls back to the y range by itself.
    const auto outside = extract_channel_segments(3, {{500, 70}, {520, 70}}, scene, index, track_config());
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0].channel, 0u);
    const auto left = extract_channel_segments(3, {{10, 170}, {90, 170}}, scene, index, track_config());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].channel, 2u);
    const auto right = extract_channel_segments(3, {{410, 170}, {590, 170}}, scene, index, track_config());
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].channel, 1u);
}

TEST(ChannelTracksTest, CrossingCostAndOrder) {
    Config config = track_config();
    config.track_spacing = 10;
    // A's leg at 50 leaves down through B's span; B's leg at 150 is outside A.
    const ChannelSegment a = movable(1, 10, 0, 100, {{50, 1}});
    const ChannelSegment b = movable(2, 20, 40, 60, {{150, 0}});
    // The first argument is taken to lie nearer lo. With a there, its leg at 50 runs down through
    // b's span of 40 to 60 and costs 1. With b there, both legs point away from the other segment
    // and cost nothing.
    EXPECT_EQ(ChannelSegment::crossing_cost(a, b, config), 1u);
    EXPECT_EQ(ChannelSegment::crossing_cost(b, a, config), 0u);
    const TrackAssignment ab = assign_tracks({a, b}, config);
    // Track 0 is the one nearest lo, so b takes it and a goes below, which is the order without a
    // crossing.
    EXPECT_EQ(ab.tracks, (std::vector<std::uint64_t>{1, 0}));
    EXPECT_EQ(ab.track_count, 2u);

    // Legs side by side between the two tracks cost the near-leg weight;
    // the downward leg at 45 also crosses the lower segment.
    const ChannelSegment up = movable(3, 0, 0, 100, {{40, 1}});
    const ChannelSegment down = movable(4, 0, 200, 300, {{45, 0}});
    // Legs at 40 and 45 are 5 apart, less than the spacing of 10, which costs 16. The leg at 45
    // also falls within the span 0 to 100, which adds 1. Swapped, the legs lead away from each
    // other.
    EXPECT_EQ(ChannelSegment::crossing_cost(up, down, config), 17u);
    EXPECT_EQ(ChannelSegment::crossing_cost(down, up, config), 0u);
}

TEST(ChannelTracksTest, TrackAssignmentCases) {
    const Config config = track_config();
    struct Case {
        std::string name;
        std::vector<ChannelSegment> segments;
        std::vector<std::uint64_t> tracks;
        std::uint64_t count;
    };
    // Sharing a track needs a gap of at least about the spacing of 12: from 50 to 63 there is 13,
    // from 50 to 61 just 11. In the last case the legs lie outside the other spans and far apart,
    // so coordinates 80, 60, 70 alone give tracks 2, 0, 1.
    const std::vector<Case> cases = {
        {"none", {}, {}, 0},
        {"far apart share track 0", {movable(1, 70, 0, 50), movable(2, 70, 63, 100)}, {0, 0}, 1},
        // 1's leg at 50 would run beside 2's at 61 if 1 lay nearer lo.
        {"within the spacing of each other", {movable(1, 70, 0, 50), movable(2, 70, 61, 100)}, {1, 0}, 2},
        {"no preferences keep the coordinate order",
         {movable(1, 80, 0, 100, {{200, 1}}), movable(2, 60, 0, 100, {{300, 1}}), movable(3, 70, 0, 100, {{400, 1}})},
         {2, 0, 1},
         3},
    };
    for (const Case& c : cases) {
        const TrackAssignment got = assign_tracks(c.segments, config);
        EXPECT_EQ(got.tracks, c.tracks) << c.name;
        EXPECT_EQ(got.track_count, c.count) << c.name;
    }
}

TEST(ChannelTracksTest, PreferenceCycleIsBrokenByWeightBalance) {
    // A wants to lie nearer lo than B, B than C and C than A, each by one
    // crossing: equal balances, so the first in scan order (A) goes first,
    // then C turns sink and B source.
    Config config = track_config();
    // Without the crowding weight the balances consist of crossings alone, one for each pair.
    config.crowding_weight = 0;
    const std::vector<ChannelSegment> segments = {
        movable(1, 70, 0, 100, {{75, 0}}),
        movable(2, 70, 50, 150, {{125, 0}}),
        movable(3, 70, 100, 200, {{30, 0}}),
    };
    const auto pairs = overlapping_segment_pairs(segments, config);
    // The first and third segments merely touch at x = 100, yet they count as a pair; without it
    // there would be no cycle.
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(order_channel_segments(segments, pairs, config), (std::vector<std::uint64_t>{0, 1, 2}));
    const TrackAssignment got = assign_tracks(segments, config);
    EXPECT_EQ(got.tracks, (std::vector<std::uint64_t>{0, 1, 2}));
    // The order keeps A before B and B before C. C before A is the one wish that gives way, and it
    // is the conflict counted here.
    EXPECT_EQ(got.order_conflicts, 1u);
}

struct SolverCase {
    std::string name;
    float lo, hi;
    double spacing_config;
    std::vector<ChannelSegment> segments;
    // Read as domain, component, rank, width, segments, pinned, tracks, spacing, whether the
    // ladder was compressed, and moved; the counts after that stay 0 in these cases.
    ChannelReport report;
    std::vector<TrackMove> moves;
};

TEST(ChannelTracksTest, ChannelSolverLaddersAndReports) {
    const ChannelSegment pinned{9, 0, 120, 0, 100, {}, true};
    // Two tracks are centred in the channel: with middle 120 and spacing 12 they lie at 114 and
    // 126. At most 40 - 2 * 5 = 30 is available between them, so a configured 40 shrinks to 30 and
    // gives 105 and 135. Edge 2 gets the track nearer lo, because the other order would make two
    // crossings. The spacing is reported in hundredths, 12.345 as 12.35, and a single movable
    // segment stays where it is.
    const std::vector<SolverCase> cases = {
        {"two overlapping in a channel 40 wide",
         100, 140, 12,
         {movable(1, 120, 0, 100), movable(2, 120, 50, 150)},
         {0, 0, 0, 40, 2, 0, 2, 12, false, 2, 0, 0},
         {{1, 1, 126}, {2, 1, 114}}},
        {"the configured spacing does not fit: compressed",
         100, 140, 40,
         {movable(1, 120, 0, 100), movable(2, 120, 50, 150)},
         {0, 0, 0, 40, 2, 0, 2, 30, true, 2, 0, 0},
         {{1, 1, 135}, {2, 1, 105}}},
        {"narrower than twice the clearance: every track in the middle",
         100, 108, 12,
         {movable(1, 101, 0, 100), movable(2, 101, 50, 150)},
         {0, 0, 0, 8, 2, 0, 2, 0, true, 2, 0, 0},
         {{1, 1, 104}, {2, 1, 104}}},
        {"one already on its track is neither moved nor rejected",
         100, 140, 12,
         {movable(1, 120, 0, 100), movable(2, 114, 50, 150)},
         {0, 0, 0, 40, 2, 0, 2, 12, false, 1, 0, 0},
         {{1, 1, 126}}},
        {"all pinned", 100, 140, 12.345, {pinned, pinned}, {0, 0, 0, 40, 2, 2, 0, 12.35, false, 0, 0, 0}, {}},
        {"one movable", 100, 140, 12, {pinned, movable(1, 130, 0, 10)}, {0, 0, 0, 40, 2, 1, 1, 12, false, 0, 0, 0}, {}},
    };
    for (const SolverCase& c : cases) {
        Scene scene = structured_scene({channel(0, c.lo, c.hi)});
        Config config = track_config();
        config.track_spacing = c.spacing_config;
        const ObstacleSet obstacles = build_obstacle_set(scene);
        // The context is built anew for each case from locals that outlive it, so no tips or other
        // state pass from one case to the next.
        TrackPassContext context(scene, config, obstacles);
        const ChannelSolution got = solve_channel(context, 0, c.segments);
        EXPECT_EQ(got.report, c.report) << c.name;
        EXPECT_EQ(got.moves, c.moves) << c.name;
    }
}

TEST(ChannelTracksTest, ChannelSolverRejectsLeadsAndObstacles) {
    // Edge 2 takes track 114, edge 1 track 126 (see the ladder cases).
    const std::vector<ChannelSegment> segments = {movable(1, 120, 0, 100), movable(2, 120, 50, 150)};
    const Config config = track_config();
    struct Case {
        std::string name;
        // The distance the rung of edge 2 has to keep from its tip at y = 100. Track 114 is
        // exactly 14 away, so a lead of 14 passes and one of 20 does not.
        double lead;
        Box obstacle;
        std::vector<TrackMove> moves;
        std::int32_t rejected;
    };
    // Moves are refused one by one: with edge 2 rejected, edge 1 still takes its track and the
    // ladder is not laid out again. In the last case the rung at 114 would run through the box
    // itself, while the one at 126 is 5 below it, just over the margin of 4.99.
    const std::vector<Case> cases = {
        {"both clear", 14, Box{500, 0, 510, 10}, {{1, 1, 126}, {2, 1, 114}}, 0},
        {"a lead of 20 from the tip at 100 refuses track 114", 20, Box{500, 0, 510, 10}, {{1, 1, 126}}, 1},
        // Clear of the rung at 126 but in the way of edge 1's leg at x = 100.
        {"a leg that would cross a node", 14, Box{95, 110, 105, 121}, {}, 2},
    };
    for (const Case& c : cases) {
        Scene scene = structured_scene({channel(0, 100, 140)});
        scene.nodes = {{5, c.obstacle}};
        const ObstacleSet obstacles = build_obstacle_set(scene);
        TrackPassContext context(scene, config, obstacles);
        context.tips.assign({{2, TipLead{100, c.lead}}});
        const ChannelSolution got = solve_channel(context, 0, segments);
        EXPECT_EQ(got.moves, c.moves) << c.name;
        EXPECT_EQ(got.report.rejected, c.rejected) << c.name;
        EXPECT_EQ(got.report.moved, std::int32_t(c.moves.size())) << c.name;
    }
}

TEST(ChannelTracksTest, TrackPassWithoutStructureOnlyNormalises) {
    Scene scene;
    // The repeated point and the point in the middle of a straight run are dropped, which leaves
    // three of five. A route without points is passed through, so routes keep their places in the
    // list.
    std::vector<RoutePath> routes = {{1, {{0, 0}, {0, 0}, {0, 10}, {0, 20}, {5, 20}}}, {2, {}}};
    const TrackPassResult got = assign_channel_tracks(routes, scene, build_obstacle_set(scene), track_config(), nullptr);
    EXPECT_EQ(got.routes, (std::vector<RoutePath>{{1, {{0, 0}, {0, 20}, {5, 20}}}, {2, {}}}));
    EXPECT_TRUE(got.reports.empty());
    EXPECT_EQ(got.moved, 0u);

    const Scene structured = structured_scene({channel(0, 100, 140)});
    // A channel that received no segment produces no report.
    const TrackPassResult none = assign_channel_tracks({}, structured, build_obstacle_set(structured), track_config(), nullptr);
    EXPECT_TRUE(none.routes.empty());
    EXPECT_TRUE(none.reports.empty());
}

// Two routes down through one channel, both with their rung at y = 120.
Scene two_route_scene() {
    // The rungs run from x = 20 to 100 and from 80 to 180, so they overlap and cannot share a
    // track. Each route starts on the lower side of its source and ends on the upper side of its
    // target.
    Scene scene = structured_scene({channel(0, 100, 140)});
    scene.nodes = {{1, Box{0, 60, 40, 100}}, {2, Box{80, 140, 120, 180}}, {3, Box{60, 60, 100, 100}},
                   {4, Box{160, 140, 200, 180}}};
    scene.edges = {{10, 1, 2, 0, 0, {}, {}}, {11, 3, 4, 0, 0, {}, {}}};
    return scene;
}

std::vector<RoutePath> two_routes() {
    return {{10, {{20, 100}, {20, 120}, {100, 120}, {100, 140}}}, {11, {{80, 100}, {80, 120}, {180, 120}, {180, 140}}}};
}

TEST(ChannelTracksTest, TrackPassMovesAndNormalises) {
    const Scene scene = two_route_scene();
    const TrackPassResult got =
        assign_channel_tracks(two_routes(), scene, build_obstacle_set(scene), track_config(), nullptr);
    ASSERT_EQ(got.reports.size(), 1u);
    EXPECT_EQ(got.moved, 2u);
    EXPECT_EQ(got.reports[0].tracks, 2u);
    // The set checks that both tracks are used without fixing which route gets which.
    std::set<double> rungs;
    for (const RoutePath& r : got.routes) {
        ASSERT_EQ(r.points.size(), 4u);
        rungs.insert(r.points[1].y);
        // Both ends of the rung have to move together, or it would no longer be level.
        EXPECT_EQ(r.points[1].y, r.points[2].y);
    }
    EXPECT_EQ(rungs, (std::set<double>{114, 126}));
}

TEST(ChannelTracksTest, RepeatedEdgeIdMovesOnlyItsFirstRoute) {
    // The second route of edge 10 is shorter than the move's segment needs:
    // it must be left as it is (normalised), never written past its end.
    const Scene scene = two_route_scene();
    std::vector<RoutePath> routes = two_routes();
    routes.push_back({10, {{20, 100}, {20, 120}}});
    // This copy has enough points to be moved, so it shows that the repeated id, not the length,
    // keeps a route out of the pass.
    routes.push_back({10, {{20, 100}, {20, 120}, {100, 120}, {100, 140}}});
    const TrackPassResult got = assign_channel_tracks(routes, scene, build_obstacle_set(scene), track_config(), nullptr);
    ASSERT_EQ(got.routes.size(), 4u);
    EXPECT_EQ(got.routes[2].points, (std::vector<PointD>{{20, 100}, {20, 120}}));
    EXPECT_EQ(got.routes[3].points, routes[3].points);
    EXPECT_NE(got.routes[0].points, routes[0].points);
    EXPECT_EQ(got.moved, 2u);
}

TEST(ChannelTracksTest, MemoGivesTheSameResultAndIsHitOnTheSecondRun) {
    const Scene scene = two_route_scene();
    const ObstacleSet obstacles = build_obstacle_set(scene);
    RouteMemo memo;
    const TrackPassResult first = assign_channel_tracks(two_routes(), scene, obstacles, track_config(), &memo);
    // The first run with a memo fills it, and must already agree with a run that has none.
    EXPECT_EQ(first, assign_channel_tracks(two_routes(), scene, obstacles, track_config(), nullptr));
    ASSERT_EQ(memo.channel_solutions.size(), 1u);
    EXPECT_EQ(memo.channel_solutions[0].size(), 1u);
    EXPECT_EQ(memo.route_segments.size(), 2u);
    const TrackPassResult second = assign_channel_tracks(two_routes(), scene, obstacles, track_config(), &memo);
    EXPECT_EQ(second, first);
    // The sizes are still 1, so the second run stored no further entry for the channel or for
    // route 10.
    EXPECT_EQ(memo.channel_solutions[0].size(), 1u);
    EXPECT_EQ(memo.route_segments.at(10).size(), 1u);
}

// Layered scenes: ranks of nodes 40 high every 100, channels 60 deep
// between them, and an edge from each node of a rank to a random node of
// the next, with its rung in the channel's middle. Some channels carry a
// small box that blocks part of the channel.
struct Generated {
    Scene scene;
    std::vector<RoutePath> routes;
};

Generated generate(unsigned seed) {
    // The sequence of mt19937 is fixed by the standard, and the remainders below avoid the
    // library's distributions, whose results may differ between platforms. The order of the draws
    // is part of the scene: moving one changes what follows.
    std::mt19937 rng(seed);
    Generated g;
    SceneStructure st;
    st.vertical = true;
    const int ranks = 4;
    const int per_rank = 6;
    std::uint32_t id = 1;
    std::vector<std::vector<SceneNode>> by_rank(ranks);
    for (int r = 0; r < ranks; ++r) {
        const float y0 = float(r) * 100.0f;
        float x = float(rng() % 20);
        for (int i = 0; i < per_rank; ++i) {
            const SceneNode node{id++, Box{x, y0, x + 40, y0 + 40}};
            by_rank[r].push_back(node);
            g.scene.nodes.push_back(node);
            // Nodes are 40 wide and start 60 to 99 apart, which leaves gaps of 20 to 59 between
            // them.
            x += 60.0f + float(rng() % 40);
        }
        st.bands.push_back({0, 0, r, y0, y0 + 40});
        if (r + 1 < ranks) st.channels.push_back({0, 0, r, y0 + 40, y0 + 100});
    }
    for (int r = 0; r + 1 < ranks; ++r) {
        if (rng() % 2 == 0) {
            const float x = float(rng() % 300);
            // The box covers 84 to 94 of a channel from 40 to 100. It is clear of the starting
            // rungs at 70 but in the way of tracks further down. Its id continues the count, so
            // ids stay unique.
            g.scene.nodes.push_back({id++, Box{x, float(r) * 100.0f + 84.0f, x + 10, float(r) * 100.0f + 94.0f}});
        }
    }
    std::uint32_t edge = 100;
    for (int r = 0; r + 1 < ranks; ++r) {
        for (const SceneNode& s : by_rank[r]) {
            const SceneNode& t = by_rank[r + 1][rng() % per_rank];
            // Offsets of 5 to 34 keep the ends on the node's side and off its corners. Targets are
            // drawn freely, so several routes may end at the same node.
            const double sx = s.box.x0 + 5 + rng() % 30;
            const double tx = t.box.x0 + 5 + rng() % 30;
            const double mid = double(r) * 100.0 + 70.0;
            g.scene.edges.push_back({edge, s.id, t.id, 0, 0, {}, {}});
            g.routes.push_back({edge, {{sx, s.box.y1}, {sx, mid}, {tx, mid}, {tx, t.box.y0}}});
            ++edge;
        }
    }
    g.scene.structure = st;
    return g;
}

TEST(ChannelTracksTest, GeneratedScenesKeepTracksInsideSpacedAndClear) {
    const Config config = track_config();
    // Summed over the seeds to make sure that moves and refusals both occur; otherwise the checks
    // in the loop could pass with nothing to check.
    std::int32_t total_moved = 0, total_rejected = 0;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const Generated g = generate(seed);
        const ObstacleSet obstacles = build_obstacle_set(g.scene);
        const TrackPassResult got = assign_channel_tracks(g.routes, g.scene, obstacles, config, nullptr);
        RouteMemo memo;
        // The first of these runs fills the memo and the next can read from it; both must equal
        // the run without one.
        EXPECT_EQ(got, assign_channel_tracks(g.routes, g.scene, obstacles, config, &memo)) << seed;
        EXPECT_EQ(got, assign_channel_tracks(g.routes, g.scene, obstacles, config, &memo)) << seed;
        ASSERT_EQ(got.routes.size(), g.routes.size());

        const double margin = double(config.clearance) - config.clearance_slack;
        std::uint32_t moved = 0;
        for (std::size_t i = 0; i < got.routes.size(); ++i) {
            const RoutePath& before = g.routes[i];
            const RoutePath& after = got.routes[i];
            ASSERT_EQ(after.points.size(), 4u) << seed;
            EXPECT_EQ(after.points.front(), before.points.front());
            EXPECT_EQ(after.points.back(), before.points.back());
            const double y = after.points[1].y;
            EXPECT_EQ(after.points[2].y, y);
            // A rung still at its old height was not moved, so the checks for new positions do not
            // concern it.
            if (y == before.points[1].y) continue;
            ++moved;
            // The rank comes from the old height: 170 gives rank 1 and a channel from 140 to 200,
            // where a moved rung has to lie within 145 to 195.
            const int rank = int(before.points[1].y / 100.0);
            const double lo = rank * 100.0 + 40.0;
            const double hi = lo + 60.0;
            EXPECT_GE(y, lo + config.clearance - 1e-9) << seed;
            EXPECT_LE(y, hi - config.clearance + 1e-9) << seed;
            for (std::size_t k = 0; k + 1 < after.points.size(); ++k) {
                const PointD& p = after.points[k];
                const PointD& q = after.points[k + 1];
                // Axis 0 stands for a segment with constant x, axis 1 for one with constant y. c
                // is that constant, and a to b the range the segment covers.
                const int axis = p.x == q.x ? 0 : 1;
                const double c = axis == 0 ? p.x : p.y;
                const double a = axis == 0 ? std::min(p.y, q.y) : std::min(p.x, q.x);
                const double b = axis == 0 ? std::max(p.y, q.y) : std::max(p.x, q.x);
                // The moved rung and the stretch each leg gained or lost.
                const double ka = k == 1 ? a : axis == 0 ? std::min(y, before.points[1].y) : a;
                // For a rung moved from 70 to 82 the legs are checked from 70 to 82 and the rung
                // over its whole length. The rest of a leg reaches its own node, which is an
                // obstacle as well and would be reported.
                const double kb = k == 1 ? b : axis == 0 ? std::max(y, before.points[1].y) : b;
                for (const BoxD& box : obstacles.rectangles)
                    EXPECT_FALSE(segment_crosses_box(axis, box, c, ka, kb, margin)) << seed << " route " << i;
            }
        }
        EXPECT_EQ(moved, got.moved) << seed;
        for (const ChannelReport& report : got.reports) {
            total_moved += report.moved;
            total_rejected += report.rejected;
        }

        // Within a channel, the rungs of overlapping segments take distinct
        // tracks on one evenly spaced ladder.
        for (const ChannelReport& report : got.reports) {
            std::vector<double> ys;
            // Rungs are matched to the report by the hundreds of their y, and those at the
            // starting height of 70 are left out, as they need not lie on the ladder.
            for (const RoutePath& r : got.routes)
                if (int(r.points[1].y / 100.0) == report.after_rank && r.points[1].y != report.after_rank * 100.0 + 70.0)
                    ys.push_back(r.points[1].y);
            for (std::size_t i = 0; i < ys.size(); ++i) {
                for (std::size_t j = i + 1; j < ys.size(); ++j) {
                    const double d = std::fabs(ys[i] - ys[j]);
                    // Rungs that do not overlap may share a track and have distance 0, and a
                    // spacing of 0 has no steps to count.
                    if (report.spacing <= 0 || d == 0) continue;
                    const double steps = d / report.spacing;
                    // Distances must be whole steps: 24 at spacing 12 gives 2. Five tracks take 48
                    // of the 50 available, while six are compressed to steps of 10. The tolerance
                    // allows for the spacing being reported in hundredths.
                    EXPECT_NEAR(steps, std::round(steps), 0.01) << seed;
                }
            }
        }
    }
    // The scenes exercise both outcomes.
    EXPECT_GT(total_moved, 0);
    EXPECT_GT(total_rejected, 0);
}

TEST(ChannelTracksTest, HostileInputRoutesWithoutCrashing) {
    // Non-finite points, an inverted and a NaN channel, a channel of a
    // domain that is not declared, and a domain that is its own parent.
    Generated g = generate(3);
    // The cases differ in where the bad value sits: one coordinate of a rung, an infinite end, a
    // route made of nothing but NaN, and further down a route with no points.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    g.routes[0].points[1].y = nan;
    g.routes[1].points[2] = {inf, g.routes[1].points[2].y};
    g.routes[2].points = {{nan, nan}, {nan, nan}, {nan, nan}, {nan, nan}};
    g.routes.push_back({999, {}});
    // A reference into the scene, so the channels and the domain added through it are seen by
    // everything built below.
    SceneStructure& st = *g.scene.structure;
    st.channels.push_back({0, 0, 9, 300, 200});
    st.channels.push_back({0, 0, 10, std::numeric_limits<float>::quiet_NaN(), 500});
    st.channels.push_back({42, 0, 11, 140, 200});
    st.domains.push_back({5, 5, 0, 0, true, Box{}});
    // Placing a channel in the domain that is its own parent makes the index work out that
    // domain's depth.
    st.channels.push_back({5, 0, 12, 140, 200});
    const ObstacleSet obstacles = build_obstacle_set(g.scene);
    RouteMemo memo;
    const TrackPassResult got = assign_channel_tracks(g.routes, g.scene, obstacles, track_config(), &memo);
    const TrackPassResult plain = assign_channel_tracks(g.routes, g.scene, obstacles, track_config(), nullptr);
    ASSERT_EQ(got.routes.size(), g.routes.size());
    ASSERT_EQ(plain.routes.size(), g.routes.size());
    // NaN is not equal to itself, so comparing the points with == could fail on identical results;
    // same_points is used instead.
    for (std::size_t i = 0; i < got.routes.size(); ++i) EXPECT_TRUE(same_points(got.routes[i].points, plain.routes[i].points));
    EXPECT_EQ(got.reports, plain.reports);
    EXPECT_EQ(got.moved, plain.moved);
}

}  // namespace
}  // namespace lumaret::router
