/*
 * Runs settle_routes over generated rank layouts and small hand-built scenes, and checks the
 * routes, reports, trace and route cache that result. Scenes are built nodes first, because the
 * rank structure is derived from the node boxes; edges, chains and prior routes then share edge
 * ids. settle_routes rewrites the outcome it is given, so tests that compare against the prior
 * routes copy them beforehand. Generation depends on the seed and sizes alone, which lets a second
 * run be compared field by field with the first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "lumaret/router/chain_routes.hpp"
#include "lumaret/router/settle.hpp"

namespace lumaret::router {
namespace {

// Distance between the tops of neighbouring ranks. Nodes take the first 40 of it, which leaves a
// channel 100 deep.
constexpr float kRankPitch = 140.0f;

struct Layered {
    Scene scene;
    RouteOutcome outcome;
};

// Sets the id and kind and leaves the other fields at their defaults, so the seating fields read
// later start from a known state.
EdgeReport routed_report(std::uint32_t edge) {
    EdgeReport r;
    r.edge = edge;
    r.kind = RouteKind::ladder;
    return r;
}

// Needs scene.nodes filled in first, since the ranks are read off the boxes. Four ranks give four
// bands (0 to 40, 140 to 180 and so on) and three channels between them.
void add_rank_structure(Scene& scene, int ranks) {
    SceneStructure st;
    for (int r = 0; r < ranks; ++r) {
        const float y = float(r) * kRankPitch;
        st.bands.push_back({0, 0, r, y, y + 40});
        // The last rank has nothing below it, hence one channel fewer than bands.
        if (r + 1 < ranks) st.channels.push_back({0, 0, r, y + 40, y + kRankPitch});
    }
    // The cast truncates, so y0 = 280 gives rank 2. This relies on nodes starting at multiples of
    // the pitch from 0 up; a small negative y0 would also land in rank 0.
    for (const SceneNode& n : scene.nodes) st.ranks.push_back({n.id, 0, 0, std::int32_t(n.box.y0 / kRankPitch)});
    scene.structure = std::move(st);
}

// Ranks of nodes 60 x 40 every 140 along y with gaps of 50 to 110; every
// node has an edge to a node of the next rank, and some an edge across two
// ranks through the middle of a gap of the rank between. The routes are
// ladders with their rungs in the channels' middles.
Layered layered(unsigned seed, int ranks = 4, int per_rank = 5) {
    // The engine's raw output is reduced with % instead of a distribution, whose results the
    // standard leaves to the library. A seed therefore gives the same scene everywhere.
    std::mt19937 rng(seed);
    Layered g;
    std::vector<std::vector<SceneNode>> by_rank(ranks);
    std::uint32_t id = 1;
    for (int r = 0; r < ranks; ++r) {
        const float y = float(r) * kRankPitch;
        float x = float(rng() % 20);
        for (int i = 0; i < per_rank; ++i) {
            const SceneNode node{id++, Box{x, y, x + 60, y + 40}};
            by_rank[r].push_back(node);
            g.scene.nodes.push_back(node);
            // Adds the node's width of 60 and a gap of 50 to 109, so boxes of one rank can't
            // overlap.
            x += 60.0f + 50.0f + float(rng() % 60);
        }
    }
    add_rank_structure(g.scene, ranks);
    // Middle of the channel below rank r: 40 + 50 = 90 for rank 0, 230 for rank 1.
    auto mid = [](int r) { return double(r) * kRankPitch + 40.0 + (kRankPitch - 40.0) / 2.0; };
    std::uint32_t edge = 100;
    // Counts the chains tried so far in each gap, keyed by rank and the index of the gap's left
    // node.
    std::map<std::pair<int, std::size_t>, int> used;
    for (int r = 0; r + 1 < ranks; ++r) {
        for (const SceneNode& s : by_rank[r]) {
            const SceneNode& t = by_rank[r + 1][rng() % per_rank];
            // Draws an offset of 6 to 53 on a side 60 long, which keeps the end away from both
            // corners.
            const double sx = s.box.x0 + 6 + rng() % 48;
            const double tx = t.box.x0 + 6 + rng() % 48;
            g.scene.edges.push_back({edge, s.id, t.id, 6.0f, 0.0f, {}, {}});
            g.outcome.reports.push_back(routed_report(edge));
            // Each coordinate is narrowed to float once and shared by both points of a segment, so
            // the segments are exactly parallel to an axis.
            const float sxf = float(sx), txf = float(tx), rung = float(mid(r));
            g.outcome.routes.push_back({edge, {{sxf, s.box.y1}, {sxf, rung}, {txf, rung}, {txf, t.box.y0}}});
            ++edge;
            // Long edges need a rank two further down. That test comes first, so no random number
            // is drawn where it fails; elsewhere about one node in three continues.
            if (r + 2 >= ranks || rng() % 3 != 0) continue;
            // Each chain through a gap gets a column of its own, 12 apart.
            const std::size_t gap = rng() % (per_rank - 1);
            const double left = by_rank[r + 1][gap].box.x1;
            const double right = by_rank[r + 1][gap + 1].box.x0;
            const int k = used[{r + 1, gap}]++;
            // Successive k of 0, 1, 2, 3, 4 give 0, 12, -12, 24, -24, spreading the columns
            // outward from the gap's middle.
            const double offset = 12.0 * double((k + 1) / 2) * (k % 2 ? 1.0 : -1.0);
            // Keeps each column at least 20 from the boxes beside it. A gap of 50 admits offsets
            // up to 5, so just the middle column; a gap of 100 admits up to 30, so five columns. A
            // skipped chain uses up no edge id.
            if (std::fabs(offset) > (right - left - 40.0) / 2.0) continue;
            const double cx = (left + right) / 2.0 + offset;
            const SceneNode& far = by_rank[r + 2][rng() % per_rank];
            const double fx = far.box.x0 + 6 + rng() % 48;
            g.scene.edges.push_back({edge, s.id, far.id, 6.0f, 0.0f, {}, {}});
            // The chain's single point lies at mid-height of the crossed band, y = 160 when r is
            // 0, in the same column as the route's middle segment.
            g.scene.structure->chains.push_back({edge, {{float(cx), float(r + 1) * kRankPitch + 20.0f}}});
            g.outcome.reports.push_back(routed_report(edge));
            // Six points: down into the first channel, across to the column, straight through the
            // gap, across the second channel and down to the target.
            g.outcome.routes.push_back({edge,
                                        {{float(sx), s.box.y1},
                                         {float(sx), float(mid(r))},
                                         {float(cx), float(mid(r))},
                                         {float(cx), float(mid(r + 1))},
                                         {float(fx), float(mid(r + 1))},
                                         {float(fx), far.box.y0}}});
            ++edge;
        }
    }
    return g;
}

// The same scene with x and y swapped: ranks follow one another along x.
Layered transposed(Layered g) {
    // Bands, channels and rank numbers are left alone: they are measured along the rank axis, and
    // the vertical flag says which axis that is.
    auto swap = [](Point& p) { std::swap(p.x, p.y); };
    for (SceneNode& n : g.scene.nodes) n.box = {n.box.y0, n.box.x0, n.box.y1, n.box.x1};
    g.scene.structure->vertical = false;
    for (EdgeChain& c : g.scene.structure->chains)
        for (Point& p : c.points) swap(p);
    for (EdgeRoute& r : g.outcome.routes)
        for (Point& p : r.points) swap(p);
    return g;
}

// The id must exist in the scene, as the lookup's result is dereferenced unchecked.
const SceneNode& node_of(const Scene& scene, std::uint32_t id) { return *find_node(scene, id); }

// A horizontal side fixes y and measures the position along x; a vertical one does the reverse.
// For the box (0,0)-(60,40), a Right tip at position 20 matches the point (60, 20).
bool on_tip(const Scene& scene, const EdgeTip& tip, Point p) {
    const Box& b = node_of(scene, tip.node).box;
    const float line = side_line(b, tip.side);
    const float across = is_horizontal_side(tip.side) ? p.y : p.x;
    const float along = is_horizontal_side(tip.side) ? p.x : p.y;
    return std::fabs(across - line) < 1e-3f && std::fabs(along - tip.position) < 1e-3f;
}

std::uint32_t intrusions(const Scene& scene, const ObstacleSet& obstacles, const SceneEdge& edge,
                         const std::vector<Point>& points, const Config& config) {
    return count_route_intrusions(to_double_points(points), scene, obstacles, edge.src, edge.dst,
                                  config.attach_limit());
}

TEST(SettleTest, GeneratedLayeredScenesSettleOntoCleanSeatedRoutes) {
    const Config config;
    std::uint32_t seated_total = 0;
    for (unsigned run = 0; run < 16; ++run) {
        // Runs come in pairs: 0 and 1 both use seed 1, the odd one transposed, so sixteen runs
        // cover seeds 1 to 8 in both directions.
        const unsigned seed = run / 2 + 1;
        auto generate = [&] { return run % 2 ? transposed(layered(seed)) : layered(seed); };
        Layered g = generate();
        const RouteOutcome before = g.outcome;
        RouteTrace trace;
        const SettleReport report = settle_routes(g.scene, config, g.outcome, trace);
        const ObstacleSet obstacles = build_obstacle_set(g.scene);
        seated_total += report.seated;
        EXPECT_EQ(report.overlap_count, 0u) << run;
        // Each route left in the outcome must be counted exactly once, as seated or as unseated.
        EXPECT_EQ(report.seated + report.unseated, std::uint32_t(g.outcome.routes.size())) << run;

        for (const EdgeRoute& route : g.outcome.routes) {
            ASSERT_GE(route.points.size(), 2u) << run;
            for (std::size_t i = 0; i + 1 < route.points.size(); ++i) {
                const float dx = std::fabs(route.points[i].x - route.points[i + 1].x);
                const float dy = std::fabs(route.points[i].y - route.points[i + 1].y);
                // Exactly one of the two differences may vanish. This rejects slanted segments,
                // where neither does, and zero-length ones, where both do.
                EXPECT_TRUE((dx < 1e-6f) != (dy < 1e-6f)) << run << " edge " << route.edge << " segment " << i;
            }
            const SceneEdge& edge = *find_edge(g.scene, route.edge);
            const auto prior = std::find_if(before.routes.begin(), before.routes.end(),
                                            [&](const EdgeRoute& r) { return r.edge == route.edge; });
            ASSERT_NE(prior, before.routes.end());
            // The bound is the edge's own earlier count, not zero, so a generated route that
            // already intrudes doesn't fail the test.
            EXPECT_LE(intrusions(g.scene, obstacles, edge, route.points, config),
                      intrusions(g.scene, obstacles, edge, prior->points, config))
                << run << " edge " << route.edge;
        }
        for (const EdgeReport& r : g.outcome.reports) {
            if (r.seat_state != 1) continue;
            const auto route = std::find_if(g.outcome.routes.begin(), g.outcome.routes.end(),
                                            [&](const EdgeRoute& x) { return x.edge == r.edge; });
            ASSERT_NE(route, g.outcome.routes.end());
            EXPECT_TRUE(on_tip(g.scene, r.source_tip, route->points.front())) << run << " edge " << r.edge;
            EXPECT_TRUE(on_tip(g.scene, r.target_tip, route->points.back())) << run << " edge " << r.edge;
            EXPECT_EQ(r.unplanned, 0) << r.edge;
        }
        // Ends sharing a side keep the side's pitch apart: the track spacing
        // where the side has room for it.
        std::map<std::pair<std::uint32_t, Side>, std::vector<float>> sides;
        for (const EdgeReport& r : g.outcome.reports) {
            if (r.seat_state != 1) continue;
            // Source and target tips go into the same list, because ends leaving and ends arriving
            // compete for room on a side.
            for (const EdgeTip& t : {r.source_tip, r.target_tip}) sides[{t.node, t.side}].push_back(t.position);
        }
        for (auto& [key, positions] : sides) {
            std::sort(positions.begin(), positions.end());
            const SideExtent span = side_span(node_of(g.scene, key.first).box, key.second);
            const double k = double(positions.size());
            const double length = span.hi - span.lo;
            // The corner margin shrinks as a side fills up. Five ends on a side of 60 allow at
            // most 60 / 10 = 6, which leaves at least (60 - 12) / 4 = 12 between neighbours.
            const double margin = std::min(length / (2 * k), config.seat_corner_margin);
            // The division is skipped for one or two ends: with one, k - 1 would be zero, and with
            // two there is a single interval anyway.
            const double room = k > 2 ? (length - 2 * margin) / (k - 1) : length - 2 * margin;
            const double pitch = std::min(room, config.track_spacing);
            for (std::size_t i = 1; i < positions.size(); ++i)
                EXPECT_GE(positions[i] - positions[i - 1], pitch - 0.011) << run << " node " << key.first;
        }

        // Regenerates the input because the first call changed g. Equal reports and outcomes show
        // that the result doesn't depend on anything left over from an earlier run.
        Layered again = generate();
        RouteTrace quiet;
        EXPECT_EQ(settle_routes(again.scene, config, again.outcome, quiet), report) << run;
        EXPECT_EQ(again.outcome, g.outcome) << run;
    }
    // Without this, the checks on seated edges above could pass by having no seated edge to look
    // at.
    EXPECT_GT(seated_total, 0u);
}

TEST(SettleTest, WithoutStructureEveryEdgeIsUnplanned) {
    // Two ranks of three nodes give three edges, one per upper node; long edges need a third rank.
    Layered g = layered(3, 2, 3);
    g.scene.structure.reset();
    const RouteOutcome before = g.outcome;
    RouteTrace trace;
    const SettleReport report = settle_routes(g.scene, Config{}, g.outcome, trace);
    EXPECT_EQ(report.class_counts[0], std::uint32_t(g.outcome.reports.size()));
    EXPECT_EQ(report.unseated, std::uint32_t(before.routes.size()));
    EXPECT_EQ(report.seated, 0u);
    // With no structure the seat scan isn't entered at all, unlike a structure without ranks,
    // which still counts one pass.
    EXPECT_EQ(report.seat_passes, 0);
    EXPECT_EQ(g.outcome.routes, before.routes);
    for (const EdgeReport& r : g.outcome.reports) {
        EXPECT_EQ(r.unplanned, 1);
        EXPECT_EQ(r.plan_class, 0);
    }
}

struct Collect : TraceSink {
    // Records are copied, so they can be read after settle_routes has returned.
    std::vector<TraceRecord> records;
    void on_event(const TraceRecord& record) override { records.push_back(record); }
};

// Node 1 above and left of node 2 on the next rank: the ladder between them
// can become an L.
Scene offset_pair() {
    Scene scene;
    scene.nodes = {{1, Box{0, 0, 60, 40}}, {2, Box{100, 140, 160, 180}}};
    scene.edges = {{7, 1, 2, 6.0f, 0.0f, {}, {}}};
    // Has to follow the node list. The tops at 0 and 140 become ranks 0 and 1, with one channel
    // from 40 to 140.
    add_rank_structure(scene, 2);
    return scene;
}

TEST(SettleTest, ASideVariantTurnsALadderIntoAnL) {
    for (const std::uint8_t improve : {std::uint8_t(1), std::uint8_t(0)}) {
        Config config;
        config.improve_seats = improve;
        const Scene scene = offset_pair();
        RouteOutcome outcome;
        outcome.reports = {routed_report(7)};
        // The prior ladder joins the middles of the facing sides, x = 30 and x = 130, with a rung
        // of 100.
        outcome.routes = {{7, {{30, 40}, {30, 90}, {130, 90}, {130, 140}}}};
        RouteTrace trace;
        const SettleReport report = settle_routes(scene, config, outcome, trace);
        ASSERT_EQ(outcome.routes.size(), 1u) << int(improve);
        EXPECT_EQ(report.seated, 1u);
        const EdgeReport& r = outcome.reports[0];
        if (improve == 0) {
            EXPECT_EQ(report.variants, VariantSweepReport{});
            // With the variant sweep off the route stays a ladder, but its ends slide towards each
            // other until each is 6 from its corner: 60 - 6 = 54 and 100 + 6 = 106. The rung
            // shrinks from 100 to 52.
            EXPECT_EQ(outcome.routes[0].points, (std::vector<Point>{{54, 40}, {54, 90}, {106, 90}, {106, 140}}));
            continue;
        }
        EXPECT_EQ(report.variants.candidates, 1u);
        EXPECT_EQ(report.variants.tries, 1u);
        EXPECT_EQ(report.variants.sweeps, 2u);
        EXPECT_EQ(report.variants.verdict_counts[0], 1u);
        EXPECT_EQ(report.variants.forced_edge_ids, (std::vector<std::uint32_t>{7}));
        ASSERT_EQ(report.variants.decisions.size(), 1u);
        EXPECT_EQ(report.variants.decisions[0].leg, 86.0);
        // The source end moves to the middle of the Right side, y = 20, runs 46 across and drops
        // 120 onto the target's top, with one bend where the ladder had two.
        EXPECT_EQ(outcome.routes[0].points, (std::vector<Point>{{60, 20}, {106, 20}, {106, 140}}));
        EXPECT_EQ(r.source_tip, (EdgeTip{1, Side::Right, 20}));
        EXPECT_EQ(r.target_tip, (EdgeTip{2, Side::Top, 106}));
    }
}

TEST(SettleTest, EdgesWithoutAnOutcomeLoseTheirRouteAndAreTraced) {
    Scene scene = offset_pair();
    scene.edges.push_back({8, 1, 1, 0.0f, 0.0f, {}, {}});  // a loop: unplanned
    // The seated route ignores the port, so it fails the route check; there
    // was no route before.
    scene.edges[0].from_port = EndpointPort{PortAxis::X, 5.0f};
    RouteOutcome outcome;
    outcome.reports = {routed_report(7), routed_report(8)};
    // Edge 7 starts with no route in the list, yet it still gets planned: below, class_counts[1]
    // is 1 and its unplanned flag stays 0.
    outcome.reports[0].kind = RouteKind::astar_no_route;
    outcome.routes = {{8, {{0, 10}, {-20, 10}, {-20, 30}, {0, 30}}}};
    Collect sink;
    RouteTrace trace;
    trace.sink = &sink;
    const SettleReport report = settle_routes(scene, Config{}, outcome, trace);
    EXPECT_EQ(report.class_counts[1], 1u);
    EXPECT_EQ(outcome.reports[0].seat_state, 0);
    EXPECT_EQ(outcome.reports[1].unplanned, 1);
    EXPECT_EQ(report.rejected_seat_routes, 1);
    EXPECT_EQ(outcome.reports[0].unplanned, 0);
    std::vector<std::uint8_t> tags;
    // Tags are collected in record order, so an index found in this list also indexes
    // sink.records.
    for (const TraceRecord& rec : sink.records) tags.push_back(rec.event.tag());
    ASSERT_FALSE(sink.records.empty());
    const auto dropped = std::find(tags.begin(), tags.end(), std::uint8_t(6));
    ASSERT_NE(dropped, tags.end());
    // std::get throws if the payload holds another type, so this line also checks that tag 6
    // belongs to EdgeDroppedEvent.
    const auto& event = std::get<EdgeDroppedEvent>(sink.records[std::size_t(dropped - tags.begin())].event.payload);
    EXPECT_EQ(event, (EdgeDroppedEvent{7, DropCause::route_rejected}));
    // Sequence numbers start at 0 and have no holes.
    for (std::size_t i = 0; i < sink.records.size(); ++i) EXPECT_EQ(sink.records[i].sequence, i);
    // The loop kept its prior route, published with its fingerprint.
    ASSERT_EQ(outcome.routes.size(), 1u);
    EXPECT_EQ(outcome.routes[0].edge, 8u);
    const auto published = std::find(tags.begin(), tags.end(), std::uint8_t(7));
    ASSERT_NE(published, tags.end());
}

TEST(SettleTest, RouteChecksAreCachedTwoPerEdge) {
    const Scene scene = offset_pair();
    const ObstacleSet obstacles = build_obstacle_set(scene);
    const Config config;
    RouteCheckCache cache;
    const RoutePath good{7, {{54, 40}, {54, 90}, {106, 90}, {106, 140}}};
    const RoutePath through{7, {{54, 40}, {106, 140}}};  // slanted
    const RoutePath other{7, {{40, 40}, {40, 90}, {120, 90}, {120, 140}}};
    EXPECT_EQ(check_route_cached(cache, good, scene, obstacles, config), 1);
    EXPECT_EQ(check_route_cached(cache, good, scene, obstacles, config), 1);
    // The repeated check was answered from the cache and added no entry.
    EXPECT_EQ(cache.entries.at(7).size(), 1u);
    EXPECT_EQ(check_route_cached(cache, through, scene, obstacles, config), 0);
    EXPECT_EQ(check_route_cached(cache, other, scene, obstacles, config), 1);
    ASSERT_EQ(cache.entries.at(7).size(), 2u);
    // New results go in at the front and the oldest falls out: good, then through and good, then
    // other and through. Refused routes are remembered like accepted ones.
    EXPECT_EQ(cache.entries.at(7)[0].points, other.points);
    EXPECT_EQ(cache.entries.at(7)[1].points, through.points);
    // A hit moves to the front.
    EXPECT_EQ(check_route_cached(cache, through, scene, obstacles, config), 0);
    EXPECT_EQ(cache.entries.at(7)[0].points, through.points);
}

TEST(SettleTest, SeatScanWithoutPlansKeepsPriorRoutes) {
    Scene scene = offset_pair();
    scene.structure->ranks.clear();  // nothing can be planned
    RouteOutcome outcome;
    outcome.reports = {routed_report(7)};
    outcome.routes = {{7, {{30, 40}, {30, 90}, {130, 90}, {130, 140}}}};
    const Config config;
    SeatingWorkspace workspace = build_seating_workspace(scene, config, outcome.reports, outcome.routes);
    const SeatingContext context(workspace, scene, config);
    // No side options are passed. The scan still makes one pass and reports an outcome of state 0
    // for the edge, so callers find an entry even for a chain that couldn't be planned.
    const SeatingResult result = seat_chains(context, {});
    EXPECT_TRUE(result.seat_table.entries.empty());
    EXPECT_EQ(result.seat_passes, 1);
    ASSERT_EQ(result.outcomes.count(7), 1u);
    EXPECT_EQ(result.outcomes.at(7).state, 0);
    EXPECT_EQ(workspace.unplanned, (std::vector<ChainRefusal>{{7, ChainFailure::unranked}}));
}

TEST(SettleTest, HugeConfigurationCountsStillEnd) {
    Config config;
    // The largest 32-bit counts would keep a loop that trusted them running for billions of
    // rounds; the caps checked below must end it first.
    config.seat_rounds = 0xFFFFFFFFu;
    config.seat_align_passes = 0xFFFFFFFFu;
    config.improve_rounds = 0xFFFFFFFFu;
    Layered g = layered(5, 3, 4);
    RouteTrace trace;
    const SettleReport report = settle_routes(g.scene, config, g.outcome, trace);
    EXPECT_LE(report.seat_passes, std::int32_t(kMaxSeatRounds));
    EXPECT_LE(report.variants.sweeps, kMaxImproveRounds);
}

TEST(SettleTest, ForeignReportsAndBrokenRoutesNeitherThrowNorLeak) {
    Layered g = layered(2, 3, 3);
    g.outcome.reports.push_back(routed_report(999));  // no such edge
    // Together with report 999 this leaves both class counts at zero, as checked below.
    g.outcome.reports.push_back(g.outcome.reports.front());  // a repeated report
    g.outcome.routes.push_back({999, {{0, 0}, {10, 0}}});
    // A NaN start makes the first route unusable as a prior; the finite check below shows that it
    // was replaced.
    g.outcome.routes.front().points.front().x = std::nanf("");
    g.scene.structure->chains.push_back({12345, {{1, 1}}});
    RouteTrace trace;
    SettleReport report;
    EXPECT_NO_THROW(report = settle_routes(g.scene, Config{}, g.outcome, trace));
    EXPECT_EQ(report.class_counts[0] + report.class_counts[1], 0u);
    for (const EdgeRoute& route : g.outcome.routes)
        for (const Point& p : route.points) EXPECT_TRUE(p.finite()) << route.edge;  // the broken one was re-seated
    // The edge the scene lacks keeps the route it came with, unseated.
    const auto foreign = std::find_if(g.outcome.routes.begin(), g.outcome.routes.end(),
                                      [](const EdgeRoute& r) { return r.edge == 999; });
    ASSERT_NE(foreign, g.outcome.routes.end());
    EXPECT_EQ(foreign->points, (std::vector<Point>{{0, 0}, {10, 0}}));
    // The second to last report is the one for edge 999, because the repeated report was appended
    // after it.
    EXPECT_EQ(g.outcome.reports[g.outcome.reports.size() - 2].seat_state, 0);
}

}  // namespace
}  // namespace lumaret::router
