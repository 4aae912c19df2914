/*
 * Runs the edge router over generated and hand-built scenes and checks the reports, counters,
 * trace records and polylines that come back. Some tests call route() for the complete path from
 * scene to result; others assemble a RouteContext from seats and a lattice themselves and hand it
 * to route_edges(), which lets them combine inputs that disagree or are empty. The scene builders
 * place boxes so that their coordinates decide which search stage has to act. expect_clean() then
 * checks the geometry separately from the router's own validation, and RecordingSink keeps trace
 * events for the tests that assert on their order or number.
 */
#include "lumaret/router/routing_pass.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "lumaret/router/dirty_edges.hpp"
#include "lumaret/router/route.hpp"
#include "lumaret/router/route_validation.hpp"
#include "lumaret/router/straight_shot.hpp"
#include "lumaret/router/validation.hpp"
#include "tests/router/generated_scenes.hpp"

namespace {

using namespace lumaret::router;

// Stores a copy of each record in arrival order and never clears the list, so passing one sink to
// two runs accumulates both. EdgesWithoutSeatsAreNotSearched relies on that to show that its
// second run emits nothing.
struct RecordingSink : TraceSink {
    std::vector<TraceRecord> records;
    void on_event(const TraceRecord& record) override { records.push_back(record); }

    std::vector<std::uint8_t> tags() const {
        std::vector<std::uint8_t> out;
        for (const TraceRecord& r : records) out.push_back(r.event.tag());
        return out;
    }
};

const SceneNode* node_of(const Scene& scene, std::uint32_t id) { return find_node(scene, id); }

// Orthogonal without zero-length segments, on its own nodes' borders at both
// ends, and clear of every other node's box grown by the clearance.
void expect_clean(const Scene& scene, const Config& config, const EdgeRoute& route) {
    const SceneEdge* edge = find_edge(scene, route.edge);
    // A fatal assertion leaves only this helper, not the test that called it. The caller goes on
    // with its next route, and the dereferences below are never reached with a null edge.
    ASSERT_NE(edge, nullptr);
    // Two points are the least that give the loop a segment to check and give front() and back()
    // separate entries to compare with the end boxes.
    ASSERT_GE(route.points.size(), 2u) << route.edge;
    for (std::size_t i = 0; i + 1 < route.points.size(); ++i) {
        const Point a = route.points[i], b = route.points[i + 1];
        const float dx = std::fabs(b.x - a.x), dy = std::fabs(b.y - a.y);
        EXPECT_FALSE(a == b) << "edge " << route.edge << " segment " << i << " has no length";
        // An axis-parallel segment changes in one coordinate, so the smaller difference is about
        // zero: (0,0) to (0,10) gives 0, while (0,0) to (3,4) gives 3 and fails.
        EXPECT_LE(std::min(dx, dy), 0.001f) << "edge " << route.edge << " segment " << i << " is diagonal";
        for (const SceneNode& n : scene.nodes) {
            // The route has to touch the boxes of its own two nodes, so testing it against those
            // boxes grown by the clearance would fail for any correct route.
            if (n.id == edge->src || n.id == edge->dst) continue;
            EXPECT_FALSE(n.box.inflated(config.clearance).segment_hits(a, b, 0))
                << "edge " << route.edge << " segment " << i << " enters node " << n.id;
        }
    }
    const Box& src = node_of(scene, edge->src)->box;
    const Box& dst = node_of(scene, edge->dst)->box;
    // Checking the first point against the source and the last against the target also pins the
    // direction in which the polyline is stored.
    EXPECT_LE(src.distance_to(route.points.front()), config.attachment_tolerance) << route.edge;
    EXPECT_LE(dst.distance_to(route.points.back()), config.attachment_tolerance) << route.edge;
}

TEST(RouterRoutingPass, GeneratedScenesGetCleanDeterministicRoutes) {
    struct Case {
        int nodes, edges;
        std::uint32_t seed;
    };
    // The last two cases have the same size and differ only in the seed, so they vary the layout
    // without varying the load.
    const Case cases[] = {{12, 16, 1}, {40, 60, 2}, {100, 150, 3}, {100, 150, 4}};
    const Config config;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nodes) + " nodes, seed " + std::to_string(c.seed));
        const Scene scene = generated::layered_scene(c.nodes, c.edges, c.seed);
        const RouteResult result = route(scene, config, RouteRequest{}, nullptr);
        ASSERT_EQ(result.outcome.reports.size(), scene.edges.size());
        EXPECT_EQ(result.status, RouteStatus::Succeeded);
        for (const EdgeReport& r : result.outcome.reports) {
            EXPECT_TRUE(is_routed_outcome(r.kind))
                << "edge " << r.edge << ": " << route_kind_name(r.kind);
        }
        for (std::size_t i = 0; i < result.outcome.routes.size(); ++i) {
            const EdgeRoute& r = result.outcome.routes[i];
            expect_clean(scene, config, r);
            // The strict comparison also rules out two routes for the same edge.
            if (i > 0) {
                EXPECT_LT(result.outcome.routes[i - 1].edge, r.edge);  // scene order
            }
        }
        EXPECT_TRUE(validate_routes(result.outcome.routes, scene, config).empty());
        // Routing the same scene again must give an equal result as a whole, not just equal
        // polylines, so hidden state carried from one call to the next would show up here.
        EXPECT_EQ(route(scene, config, RouteRequest{}, nullptr), result);
    }
}

// Gives the two boxes ids 1 and 2 and joins them with one edge, id 1, from the first to the
// second. The two trailing empty braces leave both ports unset. Extra nodes are appended after the
// pair, so their ids must differ from 1 and 2.
Scene pair(Box a, Box b, std::vector<SceneNode> others = {}) {
    Scene s;
    s.nodes = {{1, a}, {2, b}};
    for (const SceneNode& n : others) s.nodes.push_back(n);
    s.edges = {{1, 1, 2, 8, 0, {}, {}}};
    return s;
}

// A diagonal pair whose two L corners are both taken by other nodes.
Scene walled(int edges) {
    // Going right first means turning near (320, 10), which lies in node 3's box. Going down first
    // means following x = 20 from y = 20 towards y = 410, which cuts through node 4 between y =
    // 330 and y = 370. Moving either box can open an L route and turn the search cases into ladder
    // cases.
    Scene s = pair({0, 0, 40, 20}, {300, 400, 340, 420}, {{3, {290, 0, 350, 80}}, {4, {-10, 330, 50, 370}}});
    // Drops the edge that pair() made, so that the loop alone decides the count. The new edges are
    // parallel, all from node 1 to node 2, with ids starting at 1.
    s.edges.clear();
    for (int e = 0; e < edges; ++e) s.edges.push_back({static_cast<std::uint32_t>(e + 1), 1, 2, 8, 0, {}, {}});
    return s;
}

TEST(RouterRoutingPass, EachSearchTakesTheEdgesItCan) {
    struct Case {
        std::string name;
        Scene scene;
        RouteKind kind;
        std::uint64_t shots, ladders, searches;
    };
    // The first two pairs both line up, but only the one with a gap of 6 (40 to 46) is expected to
    // be a shot; the stacked pair with a gap of 80 goes to the ladder. The three counters in each
    // row add up to 1, so a stage that did extra work before the winning one would fail the case.
    const Case cases[] = {
        {"close facing pair", pair({0, 0, 40, 20}, {46, 0, 86, 20}), RouteKind::shot, 1, 0, 0},
        {"stacked pair", pair({0, 0, 40, 20}, {0, 100, 40, 120}), RouteKind::ladder, 0, 1, 0},
        {"diagonal pair", pair({0, 0, 40, 20}, {200, 100, 240, 120}), RouteKind::ladder, 0, 1, 0},
        {"both corners blocked", walled(1), RouteKind::astar, 0, 0, 1},
    };
    const Config config;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RouteResult r = route(c.scene, config, RouteRequest{}, nullptr);
        ASSERT_EQ(r.outcome.reports.size(), 1u);
        EXPECT_EQ(r.outcome.reports[0].kind, c.kind) << route_kind_name(r.outcome.reports[0].kind);
        EXPECT_EQ(r.outcome.straight_shots, c.shots);
        EXPECT_EQ(r.outcome.ladder_hits, c.ladders);
        EXPECT_EQ(r.outcome.astar_searches, c.searches);
        EXPECT_EQ(r.status, RouteStatus::Succeeded);
        ASSERT_EQ(r.outcome.routes.size(), 1u);
        expect_clean(c.scene, config, r.outcome.routes[0]);
        const EdgeReport& report = r.outcome.reports[0];
        EXPECT_EQ(report.ladder_found, c.kind == RouteKind::ladder ? 1 : 0);
        // This stays 0 even in the astar case, where a search ran and succeeded. The per-edge
        // field therefore can't be read as the cost of a successful search; the budget test below
        // shows it set for a search that was stopped.
        EXPECT_EQ(report.search_expansions, 0u);
        EXPECT_TRUE(report.route_issues.empty());
    }
}

TEST(RouterRoutingPass, TheExpansionBudgetIsSharedByTheRequest) {
    const Scene scene = walled(3);
    RouteRequest request;
    // One expansion is too little for the detour that walled() demands, so the first edge uses up
    // the whole allowance and leaves nothing for the other two.
    request.expansion_budget = 1;
    RecordingSink sink;
    const RouteResult r = route(scene, Config{}, request, &sink);
    EXPECT_EQ(r.status, RouteStatus::Incomplete);
    EXPECT_TRUE(r.outcome.routes.empty());
    ASSERT_EQ(r.outcome.reports.size(), 3u);
    for (const EdgeReport& report : r.outcome.reports) EXPECT_EQ(report.kind, RouteKind::search_capped);
    EXPECT_EQ(r.outcome.reports[0].search_expansions, 1u);  // the one search ran and stopped
    EXPECT_EQ(r.outcome.reports[1].search_expansions, 0u);  // the later ones never started
    EXPECT_EQ(r.outcome.astar_searches, 1u);
    // Cap stops count edges refused for lack of budget, including those whose search never
    // started. That is why 3 stops stand beside 1 search.
    EXPECT_EQ(r.outcome.astar_cap_stops, 3u);
    EXPECT_EQ(r.outcome.astar_expansions, 1u);
    std::size_t capped_drops = 0;
    // get_if gives null for records that hold another event type, so those are passed over; the
    // comparison then adds 1 or 0.
    for (const TraceRecord& rec : sink.records)
        if (const auto* e = std::get_if<EdgeDroppedEvent>(&rec.event.payload))
            capped_drops += e->cause == DropCause::search_capped;
    EXPECT_EQ(capped_drops, 3u);

    // Without a budget of its own every search still ends; here each finds its way round.
    const RouteResult free = route(scene, Config{}, RouteRequest{}, nullptr);
    EXPECT_EQ(free.status, RouteStatus::Succeeded);
    EXPECT_EQ(free.outcome.astar_searches, 3u);
    EXPECT_EQ(free.outcome.astar_cap_stops, 0u);
}

TEST(RouterRoutingPass, EdgesWithoutSeatsAreNotSearched) {
    const Scene scene = pair({0, 0, 40, 20}, {0, 100, 40, 120});
    // Default-constructed seats and lattice stand for an edge that no earlier step has given an
    // end position, while the scene itself is an ordinary one that route() would solve with a
    // ladder.
    const RouteContext context(scene, Config{}, SeatAssignment{}, RefinedSeats{}, Lattice{});
    RecordingSink sink;
    RouteTrace trace;
    trace.sink = &sink;
    const RouteOutcome o = route_edges(context, EdgeSelection{}, 0, trace);
    ASSERT_EQ(o.reports.size(), 1u);
    EXPECT_EQ(o.reports[0].kind, RouteKind::unseated);
    EXPECT_EQ(o.reports[0].source_tip.side, Side::Top);
    EXPECT_TRUE(o.routes.empty());
    // The counters are unsigned, so one sum of zero shows that neither the shot, the ladder nor
    // the search was tried.
    EXPECT_EQ(o.ladder_shape_probes + o.astar_searches + o.straight_shots, 0u);
    ASSERT_EQ(sink.records.size(), 1u);
    // The trace gives the cause as no_tips although the report's kind is unseated. Both names are
    // pinned, so code that matches reports with events must not expect them to agree.
    EXPECT_EQ(std::get<EdgeDroppedEvent>(sink.records[0].event.payload), (EdgeDroppedEvent{1, DropCause::no_tips}));

    // A present empty selection routes nothing at all.
    EdgeSelection none;
    // The flag separates "no selection" from "a selection of nothing". The default selection above
    // covered the scene's one edge; with the flag set and no ids, no edge is visited and no report
    // is made.
    none.present = true;
    const RouteOutcome empty = route_edges(context, none, 0, trace);
    EXPECT_TRUE(empty.reports.empty());
    EXPECT_EQ(sink.records.size(), 1u);
}

TEST(RouterRoutingPass, ARejectedShotKeepsItsIssuesAndFallsThrough) {
    // Facing seats 4 apart; a third node sits just outside the shot's corridor but
    // inside its clearance, so the shot is found and the validation refuses it.
    Scene scene = pair({0, 40, 40, 60}, {44, 40, 84, 60}, {{3, {41, 69.995f, 43, 80}}});
    // The shot runs along y = 50 and node 3 starts at y = 69.995, a distance of 19.995. The case
    // depends on the default clearance being larger than that, so changing the default means
    // moving the node as well.
    const Config config;
    RefinedSeats seats;
    // Seats are keyed by edge id. The last value is the position along the side: a y for Left and
    // Right, as here, and an x for Top and Bottom, as in the refused-route test further down.
    seats.source_ends[1] = {1, Side::Right, 50};
    seats.target_ends[1] = {2, Side::Left, 50};
    // The order matters: the seeds are derived from the seats and tip offsets, the lattice from
    // the seeds, and the context needs both seats and lattice.
    const LatticeSeedLists seeds = lattice_seeds(scene, seats, tip_offsets(scene, config));
    const RouteContext context(scene, config, SeatAssignment{}, seats, build_lattice(scene, config, seeds.view()));
    RecordingSink sink;
    RouteTrace trace;
    trace.sink = &sink;
    const RouteOutcome o = route_edges(context, EdgeSelection{}, 0, trace);
    ASSERT_EQ(o.reports.size(), 1u);
    EXPECT_EQ(o.straight_shots, 1u);
    EXPECT_GE(o.candidates_rejected, 1u);
    ASSERT_GE(sink.records.size(), 3u);
    const auto& first = std::get<CandidateMeasuredEvent>(sink.records[0].event.payload);
    EXPECT_EQ(first.candidate, 0u);
    EXPECT_EQ(first.code, Candidate::shot);
    // The gap from x = 40 to x = 44.
    EXPECT_EQ(first.length, 4u);
    EXPECT_EQ(std::get<CandidateRejectedEvent>(sink.records[1].event.payload), (CandidateRejectedEvent{0, 1}));
    EXPECT_TRUE(o.reports[0].ladder_probes > 0 || o.reports[0].kind != RouteKind::shot);  // the ladder ran
    const auto& issues = o.reports[0].route_issues;
    // The issue raised by the refused shot must stay in the report even if a later stage finds a
    // route, so issues in a report do not by themselves mean that the edge failed.
    EXPECT_TRUE(std::any_of(issues.begin(), issues.end(), [](const RouteIssue& i) {
        return i.kind == RouteIssueKind::ObstaclePenetration && i.node_id == 3;
    }));
    // The comparison relies on RouteKind placing the routed kinds up to astar before the failures.
    // A new kind inserted in the wrong place would change its meaning.
    EXPECT_EQ(o.routes.size(), o.reports[0].kind <= RouteKind::astar ? 1u : 0u);
}

TEST(RouterRoutingPass, PortsFixTheEnds) {
    Scene scene = pair({0, 0, 100, 40}, {0, 200, 100, 240});
    // Both boxes start at x = 0, so offsets 30 and 70 become x = 30 on the lower border of the
    // first (y = 40) and x = 70 on the upper border of the second (y = 200). The ends differ in x,
    // so no single straight segment can join them.
    scene.edges[0].from_port = EndpointPort{PortAxis::X, 30};
    scene.edges[0].to_port = EndpointPort{PortAxis::X, 70};
    const RouteResult r = route(scene, Config{}, RouteRequest{}, nullptr);
    ASSERT_EQ(r.outcome.routes.size(), 1u);
    const std::vector<Point>& p = r.outcome.routes[0].points;
    EXPECT_EQ(p.front(), (Point{30, 40}));
    EXPECT_EQ(p.back(), (Point{70, 200}));
    expect_clean(scene, Config{}, r.outcome.routes[0]);
}

TEST(RouterRoutingPass, RerouteAfterAMoveChangesOnlyDirtyEdges) {
    const Config config;
    const Scene before = generated::layered_scene(100, 150, 5);
    const RouteResult first = route(before, config, RouteRequest{}, nullptr);
    ASSERT_EQ(first.status, RouteStatus::Succeeded);

    Scene after = before;
    Box& moved = after.nodes[44].box;
    // Shifts the box by 70 and 15 without changing its size. The reference points into the copy,
    // so the scene used for the first run stays as it was.
    moved = {moved.x0 + 70, moved.y0 + 15, moved.x1 + 70, moved.y1 + 15};
    const DirtyEdges dirty = find_dirty_edges(before, after, first.outcome.routes, config);
    // Without at least one dirty edge the comparison with the full run would loop over nothing and
    // pass without testing anything.
    ASSERT_FALSE(dirty.edge_ids.empty());

    RouteRequest partial;
    partial.selection = dirty.edge_ids;
    const RouteResult again = route(after, config, partial, nullptr);
    ASSERT_EQ(again.outcome.reports.size(), dirty.edge_ids.size());
    const RouteResult full = route(after, config, RouteRequest{}, nullptr);

    // A selected edge gets the route a full run gives it.
    for (const EdgeRoute& r : again.outcome.routes) {
        // Edges are matched by id, since the partial result holds fewer routes than the full one
        // and positions do not correspond. Equality shows that an edge's route does not depend on
        // which others are selected with it.
        const auto same = std::find_if(full.outcome.routes.begin(), full.outcome.routes.end(),
                                       [&](const EdgeRoute& f) { return f.edge == r.edge; });
        ASSERT_NE(same, full.outcome.routes.end());
        EXPECT_EQ(*same, r);
        expect_clean(after, config, r);
    }
    // Every edge left out keeps a route that is still clean in the new scene.
    const ObstacleSet obstacles = build_obstacle_set(after);
    for (const EdgeRoute& r : first.outcome.routes) {
        // binary_search needs ascending ids, so this leans on find_dirty_edges returning them
        // sorted.
        if (std::binary_search(dirty.edge_ids.begin(), dirty.edge_ids.end(), r.edge)) continue;
        // This asks that the old route is still valid after the move, not that a full run would
        // choose the same one.
        EXPECT_TRUE(validate_route(r, after, obstacles.index, config).empty()) << r.edge;
    }
}

}  // namespace

namespace {

TEST(RouterRoutingPass, WeightsAndFingerprints) {
    Config config;
    config.bend_weight = 40;
    config.length_weight = 2;
    // Length weight comes first and bend weight second, the reverse of the order in which they are
    // set above.
    EXPECT_EQ(search_weights(config), (SearchWeights{2, 40, 35}));

    const EdgeRoute a{1, {{0, 0}, {0, 10}}};
    const EdgeRoute b{2, {{0, 0}, {0, 10}}};
    // Negative zero compares equal to zero but has different bits, so a fingerprint fed with raw
    // float bits would tell this route from the first.
    const EdgeRoute zero{1, {{0, 0}, {-0.0f, 10}}};
    const EdgeRoute longer{1, {{0, 0}, {0, 10}, {5, 10}}};
    EXPECT_EQ(route_fingerprint(a), route_fingerprint(EdgeRoute{a}));
    EXPECT_NE(route_fingerprint(a), route_fingerprint(b));
    EXPECT_EQ(route_fingerprint(a), route_fingerprint(zero));  // both zeros feed 0
    EXPECT_NE(route_fingerprint(a), route_fingerprint(longer));
    // The fingerprint of a list depends on its order, so callers must keep routes in a fixed order
    // to compare runs.
    EXPECT_NE(routes_fingerprint({a, b}), routes_fingerprint({b, a}));
    EXPECT_NE(routes_fingerprint({}), routes_fingerprint({a}));
}

}  // namespace

namespace {

TEST(RouterRoutingPass, OddButValidScenesEndWithReports) {
    struct Case {
        std::string name;
        Scene scene;
    };
    Scene bundle = pair({0, 0, 60, 30}, {0, 90, 60, 120});
    // Even ids run from node 1 to node 2 and odd ids from 2 to 1. With edge 1 from pair() that
    // makes 13 edges one way and 11 the other, all sharing a gap of 60.
    for (std::uint32_t e = 2; e <= 24; ++e) bundle.edges.push_back({e, 1 + e % 2, 2 - e % 2, 8, 0, {}, {}});
    Scene loop = pair({0, 0, 60, 30}, {200, 0, 260, 30});
    // The second edge starts and ends at node 1. Its port is what makes it a routed edge; the
    // scene reader refuses a loop that has none.
    loop.edges.push_back({2, 1, 1, 8, 0, EndpointPort{PortAxis::Y, 10}, {}});
    // The distance between boxes at -3e38 and 3e38 is 6e38, more than a float can hold. The "far
    // apart" boxes are 1e25 wide because floats near 1e30 lie about 7.6e22 apart, and an ordinary
    // width of 40 would round away to nothing.
    const float big = 3.0e38f;
    const Case cases[] = {
        {"identical boxes", pair({0, 0, 40, 20}, {0, 0, 40, 20})},
        {"one box inside the other", pair({0, 0, 200, 200}, {50, 50, 90, 70})},
        {"points for boxes", pair({10, 10, 10, 10}, {100, 100, 100, 100})},
        {"far apart", pair({-1e30f, 0, -1e30f + 1e25f, 1e25f}, {1e30f, 0, 1e30f + 1e25f, 1e25f})},
        {"near the float limit", pair({-big, -big, -big + 1e35f, -big + 1e35f}, {big - 1e35f, big - 1e35f, big, big})},
        {"a bundle of 24 in a narrow gap", bundle},
        {"a loop with a port", loop},
    };
    const Config config;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RouteResult r = route(c.scene, config, RouteRequest{}, nullptr);
        ASSERT_EQ(validate_scene(c.scene).ok(), true);
        EXPECT_EQ(r.outcome.reports.size(), c.scene.edges.size());
        // Each failed edge may add one issue and a found route none: 24 edges with 20 routes must
        // give exactly 4 issues.
        EXPECT_TRUE(validate_routes(r.outcome.routes, c.scene, config).size() ==
                    c.scene.edges.size() - r.outcome.routes.size());  // only MissingRoute for the failed ones
        // Which edges succeed is left open for these scenes; the status only has to agree with the
        // number of routes.
        EXPECT_EQ(r.status, r.outcome.routes.size() == c.scene.edges.size() ? RouteStatus::Succeeded
                                                                            : RouteStatus::Incomplete);
        EXPECT_EQ(route(c.scene, config, RouteRequest{}, nullptr), r);
    }
}

}  // namespace

namespace {

// Routes that the lattice allows but the route check refuses, because the
// routed scene holds a node that the lattice was not built around.
TEST(RouterRoutingPass, ARefusedSearchRouteEndsTheEdgeAsRejected) {
    struct Case {
        std::string name;
        Scene lattice_scene;
        SceneNode hidden;
        EndSeat source, target;
        std::uint64_t searches;
    };
    // The ladder would run down x = 20 from y = 20 to y = 200, straight through node 9 at y = 100
    // to 120. In the astar case node 9 fills x = 100 to 250 from y = -100 to 500, across the space
    // between the two ends.
    const Case cases[] = {
        {"ladder", pair({0, 0, 40, 20}, {0, 200, 40, 220}), {9, {0, 100, 40, 120}}, {1, Side::Bottom, 20},
         {2, Side::Top, 20}, 0},
        {"astar", walled(1), {9, {100, -100, 250, 500}}, {1, Side::Bottom, 20}, {2, Side::Top, 320}, 1},
    };
    const Config config;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene = c.lattice_scene;
        scene.nodes.push_back(c.hidden);
        RefinedSeats seats;
        seats.source_ends[1] = c.source;
        seats.target_ends[1] = c.target;
        // Seeds and lattice see the scene without node 9, while the offsets and the context use
        // the one with it. Building the lattice from the full scene would let the search avoid the
        // node, and nothing would be refused.
        const LatticeSeedLists seeds = lattice_seeds(c.lattice_scene, seats, tip_offsets(scene, config));
        const RouteContext context(scene, config, SeatAssignment{}, seats,
                                   build_lattice(c.lattice_scene, config, seeds.view()));
        RouteTrace trace;
        const RouteOutcome o = route_edges(context, EdgeSelection{}, 0, trace);
        ASSERT_EQ(o.reports.size(), 1u);
        EXPECT_EQ(o.reports[0].kind, RouteKind::rejected) << route_kind_name(o.reports[0].kind);
        // The ladder case expects 0 searches: a refused ladder route ends the edge, whereas a
        // refused shot goes on to the later stages.
        EXPECT_EQ(o.astar_searches, c.searches);
        EXPECT_EQ(o.candidates_rejected, 1u);
        EXPECT_TRUE(o.routes.empty());
        ASSERT_FALSE(o.reports[0].route_issues.empty());
        EXPECT_EQ(o.reports[0].route_issues[0].kind, RouteIssueKind::ObstaclePenetration);
        EXPECT_EQ(o.reports[0].route_issues[0].node_id, 9u);
        EXPECT_EQ(o.reports[0].ladder_found, c.searches == 0 ? 1 : 0);
    }
}

}  // namespace

namespace {

TEST(RouterRoutingPass, ASceneTooLargeForTheLatticeEndsWithoutSearching) {
    // 1,500 nodes on a diagonal give some 6,000 lines each way, far beyond the node budget.
    Scene scene;
    for (std::uint32_t i = 0; i < 1500; ++i) {
        const float p = 100.0f * static_cast<float>(i);
        scene.nodes.push_back({i + 1, {p, p, p + 30, p + 30}});
    }
    // Node 1 ends at x = 30 and this box starts at x = 34, so the gap is 4.
    scene.nodes.push_back({2000, {34, 0, 64, 30}});  // close beside node 1, facing it: a shot
    scene.edges = {{1, 1, 2, 8, 0, {}, {}}, {2, 700, 1400, 8, 0, {}, {}}, {3, 1, 2000, 8, 0, {}, {}}};
    const RouteContext context = build_route_context(scene, Config{});
    ASSERT_TRUE(context.lattice().over_budget);
    RouteTrace trace;
    const RouteOutcome o = route_edges(context, EdgeSelection{}, 0, trace);
    ASSERT_EQ(o.reports.size(), 3u);
    EXPECT_EQ(o.reports[0].kind, RouteKind::no_tips);
    EXPECT_EQ(o.reports[1].kind, RouteKind::no_tips);
    // The shot is found although the lattice is over budget, so running out of lattice stops the
    // other two edges but not this one.
    EXPECT_EQ(o.reports[2].kind, RouteKind::shot);
    EXPECT_EQ(o.astar_searches, 0u);
    // One routed edge out of three is still an incomplete result.
    EXPECT_EQ(route(scene, Config{}, RouteRequest{}, nullptr).status, RouteStatus::Incomplete);
}

}  // namespace
