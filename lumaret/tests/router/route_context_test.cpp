/*
 * Checks how a scene and the seats of its edge ends become the coordinate lists of a lattice, and
 * that A* can then route on that lattice. Hand-written seats go through lattice_seeds and
 * build_lattice to pin the exact lists, a lone self-loop shows a lattice without seeds, and a
 * random scene runs the whole way from build_route_context to astar_search. That last run must use
 * one scene and one config throughout, because seats, tips and lattice are derived from them in
 * separate calls and have to agree.
 */
#include "lumaret/router/route_context.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "lumaret/router/astar.hpp"

namespace {

using namespace lumaret::router;

SceneEdge edge(std::uint32_t id, std::uint32_t src, std::uint32_t dst) {
    return {id, src, dst, 0, 0, std::nullopt, std::nullopt};
}

TEST(RouterRouteContext, SeedsFromSeatsAndTips) {
    Scene scene;
    scene.nodes = {{1, {0, 0, 100, 50}}, {2, {200, 0, 300, 50}}};
    scene.edges = {edge(1, 1, 2), edge(2, 1, 2), edge(3, 2, 2), edge(4, 2, 2), edge(5, 1, 2)};
    scene.edges[3].to_port = EndpointPort{PortAxis::X, 10};
    RefinedSeats seats;
    seats.source_ends = {{1, {1, Side::Right, 40}},
                         {2, {1, Side::Top, 30}},
                         {3, {2, Side::Left, 5}},     // a plain self-loop: left out
                         {4, {2, Side::Bottom, 7}},   // a self-loop with a port: kept
                         {9, {1, Side::Top, 1}},      // no such edge
                         {5, {77, Side::Top, 2}}};    // no such node
    seats.target_ends = {{1, {2, Side::Top, 210}}, {2, {2, Side::Top, 210}}, {3, {2, Side::Top, 5}},
                         {4, {2, Side::Right, 12}}};
    // Source tips stand 16 off the box and target tips 20. Edge 1 leaves node 1's right side at x
    // = 100, so its tip is at 116 and its seat gives y = 40. A left or right seat feeds tip_xs and
    // seat_ys, a top or bottom seat tip_ys and seat_xs. The lists come out sorted with duplicates
    // kept, which is why -20 and 210 appear twice.
    const LatticeSeedLists s = lattice_seeds(scene, seats, {16, 20});
    EXPECT_EQ(s.tip_xs, (std::vector<float>{116, 320}));
    EXPECT_EQ(s.seat_ys, (std::vector<float>{12, 40}));
    EXPECT_EQ(s.tip_ys, (std::vector<float>{-20, -20, -16, 66}));
    EXPECT_EQ(s.seat_xs, (std::vector<float>{7, 30, 210, 210}));

    // The same x twice gives one line.
    Config config;
    const Lattice lat = build_lattice(scene, config, s.view());
    EXPECT_EQ(std::count(lat.xs.begin(), lat.xs.end(), 210.0f), 1);
}

TEST(RouterRouteContext, OnlyAPlainSelfLoopAddsNothing) {
    Scene scene;
    scene.nodes = {{1, {0, 0, 100, 50}}};
    scene.edges = {edge(1, 1, 1)};
    const RouteContext plain = build_route_context(scene, Config{});
    EXPECT_FALSE(plain.lattice().over_budget);
    // Only the grown box's envelope remains.
    EXPECT_EQ(plain.lattice().xs, (std::vector<float>{-20, 120}));
    // The default Config grows the box by 20 on each side, so y runs from 0 - 20 to 50 + 20.
    EXPECT_EQ(plain.lattice().ys, (std::vector<float>{-20, 70}));
}

// Each tip of a seated end lies on a lattice node, and A* joins the tips.
TEST(RouterRouteContext, TipsAreLatticeNodesThatTheSearchJoins) {
    std::mt19937 rng(41);
    std::uniform_int_distribution<int> pick(0, 19);
    Scene scene;
    for (std::uint32_t i = 0; i < 20; ++i) {
        const float x = 180.0f * static_cast<float>(i % 5), y = 150.0f * static_cast<float>(i / 5);
        scene.nodes.push_back({i + 1, {x, y, x + 90, y + 50}});
    }
    for (std::uint32_t e = 1; e <= 30; ++e) {
        const int a = pick(rng), b = pick(rng);
        // Pairs drawn as self-loops are skipped, so edge ids can have gaps and must not be used as
        // indices into scene.edges.
        if (a != b) scene.edges.push_back(edge(e, static_cast<std::uint32_t>(a + 1), static_cast<std::uint32_t>(b + 1)));
    }
    const Config config;
    const RouteContext ctx = build_route_context(scene, config);
    const Lattice& lat = ctx.lattice();
    ASSERT_FALSE(lat.over_budget);
    const TipOffsets offsets = tip_offsets(scene, config);
    const LatticeSearchSpace space(&lat);
    SearchScratch scratch;
    int routed = 0;
    for (const SceneEdge& e : scene.edges) {
        const EndSeat& src = ctx.refined_seats().source_ends.at(e.id);
        const EndSeat& dst = ctx.refined_seats().target_ends.at(e.id);
        const Box& sbox = find_node(scene, src.node)->box;
        const Box& tbox = find_node(scene, dst.node)->box;
        const Point ta = tip_point(sbox, src, offsets.source), tb = tip_point(tbox, dst, offsets.target);
        for (const Point tip : {ta, tb}) {
            const Point at = lat.grid[*lat.locate(tip)];
            EXPECT_LE(std::fabs(at.x - tip.x) + std::fabs(at.y - tip.y), 0.002f) << "edge " << e.id;
        }
        SearchRequest req;
        const std::vector<Point> s{ta}, t{tb};
        req.sources = s;
        req.targets = t;
        req.guard = build_approach_guard(src.side, dst.side, tbox, s, config.clearance, offsets.target);
        const SearchResult r = astar_search(space, req, scratch);
        // A search may end without a route; the count after the loop keeps the test from passing
        // when too few paths were checked.
        if (r.reason != FailureReason::none) continue;
        ++routed;
        for (std::size_t i = 0; i + 1 < r.path.size(); ++i)
            for (const SceneNode& n : scene.nodes)
                EXPECT_FALSE(n.box.inflated(config.clearance).segment_hits(r.path[i], r.path[i + 1], 0.001f))
                    << "edge " << e.id << " enters node " << n.id;
    }
    EXPECT_GT(routed, static_cast<int>(scene.edges.size()) / 2);
    // The context refers to the caller's scene instead of copying it, so the scene has to outlive
    // the context.
    EXPECT_EQ(&ctx.scene(), &scene);
    EXPECT_EQ(ctx.seat_assignment().source_ends.size(), scene.edges.size());
}

}  // namespace
