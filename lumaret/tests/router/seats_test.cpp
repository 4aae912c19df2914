/*
 * Checks how edge ends get their places on the sides of node boxes, using scenes small enough to
 * work out by hand. The key and tip functions are called on their own; the other tests drive a
 * SeatPlanner step by step and read its containers directly. Grouping fills the singles, bundles
 * and loops, while adding, registering and port seating all end in side_seats, which is looked up
 * by side_key. Each planner is built after its scene has been filled. Y grows downward, so Bottom
 * is the side with the larger y.
 */
#include "lumaret/router/seats.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lumaret::router;

// Both ports start empty, so a test that needs one sets from_port or to_port on the result.
SceneEdge edge(std::uint32_t id, std::uint32_t src, std::uint32_t dst, float arrow = 0, float marker = 0) {
    return {id, src, dst, arrow, marker, std::nullopt, std::nullopt};
}

TEST(RouterSeats, KeysPackNodeAndSide) {
    // The side takes the low two bits: 5 * 4 + 3 = 23. Node 4000000000 times 4 no longer fits in
    // 32 bits, so the key has to be wider than the node id.
    EXPECT_EQ(side_key(5, Side::Bottom), 23u);
    EXPECT_EQ(side_key_node(side_key(4000000000u, Side::Top)), 4000000000u);
    EXPECT_EQ(side_key_side(side_key(7, Side::Right)), Side::Right);
    // The smaller id goes into the high half whichever way round the ids are passed, so edges
    // running in opposite directions share one key.
    EXPECT_EQ(node_pair_key(3, 9), node_pair_key(9, 3));
    EXPECT_EQ(node_pair_key(3, 9), (std::uint64_t{3} << 32) | 9u);
}

TEST(RouterSeats, TipOffsets) {
    Config config;
    config.clearance = 10;  // below the floor of 16
    Scene scene;
    EXPECT_EQ(tip_offsets(scene, config), (TipOffsets{16, 20}));  // target: corner 8 + lead 12
    // Markers drive the first offset, the source's, and arrows the second, the target's. One pair
    // serves the whole scene, so the neediest edge decides each value.
    scene.edges = {edge(1, 1, 2, 10, 0), edge(2, 2, 1, 0, 6), edge(3, 3, 3, 50, 50)};
    // Arrow 10 needs 14 of lead, plus the corner; marker 6 needs 12 + 8. The loop counts for nothing.
    EXPECT_EQ(tip_offsets(scene, config), (TipOffsets{20, 22}));
    // A clearance of 40 exceeds both needs, 20 and 22, and so sets both offsets.
    config.clearance = 40;
    EXPECT_EQ(tip_offsets(scene, config), (TipOffsets{40, 40}));
}

TEST(RouterSeats, TipPointLeavesSquareToTheSide) {
    const Box box{0, 0, 100, 50};
    // A seat's position runs along its side: 20 is a y on Left and Right, 30 is an x on Top and
    // Bottom. The offset applies to the other axis, giving 100 + 16 = 116 and 50 + 16 = 66.
    EXPECT_EQ(tip_point(box, {1, Side::Left, 20}, 16), (Point{-16, 20}));
    EXPECT_EQ(tip_point(box, {1, Side::Right, 20}, 16), (Point{116, 20}));
    EXPECT_EQ(tip_point(box, {1, Side::Top, 30}, 16), (Point{30, -16}));
    EXPECT_EQ(tip_point(box, {1, Side::Bottom, 30}, 16), (Point{30, 66}));
}

TEST(RouterSeats, GroupingIntoSinglesBundlesAndLoops) {
    Scene scene;
    scene.nodes = {{1, {0, 0, 10, 10}}, {2, {50, 0, 60, 10}}, {3, {0, 50, 10, 60}}};
    // The ids come unsorted and edge 9 runs against edges 2 and 7, so the results below depend on
    // pairing without regard to direction and on ordering a bundle by id.
    scene.edges = {edge(9, 1, 2), edge(2, 2, 1), edge(5, 1, 3), edge(4, 3, 3, 6), edge(7, 2, 1), edge(8, 3, 2)};
    Config config;
    config.clearance = 10;
    SeatPlanner planner(scene, config);
    planner.group_edges();
    ASSERT_EQ(planner.bundles.size(), 1u);
    EXPECT_EQ(planner.bundles[0], (EdgeBundle{2, 0, 3}));  // edges 2, 7, 9 between nodes 1 and 2
    std::vector<std::uint32_t> singles;
    for (const SceneEdge* e : planner.singles) singles.push_back(e->id);
    EXPECT_EQ(singles, (std::vector<std::uint32_t>{5, 8}));
    // Loop size: corner 8 + lead 12 beats max(12, clearance).
    EXPECT_EQ(planner.loops, (std::vector<SelfLoop>{{4, 3, 20}}));
    // This list holds the singles too, behind the bundled edges. The bundle's 0 and 3 refer to its
    // first three entries.
    std::vector<std::uint32_t> order;
    for (const SceneEdge* e : planner.bundle_edges) order.push_back(e->id);
    EXPECT_EQ(order, (std::vector<std::uint32_t>{2, 7, 9, 5, 8}));
}

// Ids are one above the index: node(0) is A with id 1, node(2) is C with id 3. The tests change
// the scene before they build a planner on it.
struct Fixture {
    Scene scene;
    Config config;
    Fixture() {
        // A above B with a clear gap; C far to the right.
        scene.nodes = {{1, {0, 0, 100, 20}}, {2, {0, 100, 100, 120}}, {3, {400, 0, 440, 20}}};
        scene.edges = {edge(1, 1, 2), edge(2, 1, 3)};
    }
    // The reference points into the vector, so adding a node may invalidate it. Add nodes first,
    // then call this.
    const SceneNode& node(std::size_t i) const { return scene.nodes[i]; }
};

TEST(RouterSeats, AddSeatPrefersTheStraightLaneThenTheHint) {
    Fixture f;
    SeatPlanner planner(f.scene, f.config);
    // The last two arguments are the straight lane and the hint, in that order. With neither, the
    // seat aims at the other node's centre.
    planner.add_seat(f.node(0), 2, f.node(2), Side::Right, Side::Left, false, true, std::nullopt, std::nullopt);
    planner.add_seat(f.node(0), 3, f.node(2), Side::Bottom, Side::Top, false, true, std::nullopt, std::nullopt);
    planner.add_seat(f.node(0), 4, f.node(2), Side::Bottom, Side::Top, false, true, std::nullopt, 30.0f);
    planner.add_seat(f.node(0), 5, f.node(2), Side::Bottom, Side::Top, false, true, 60.0f, 30.0f);
    const auto& right = planner.side_seats.at(side_key(1, Side::Right));
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].position, 10.0f);  // C's centre y
    const auto& bottom = planner.side_seats.at(side_key(1, Side::Bottom));
    ASSERT_EQ(bottom.size(), 3u);
    // C's centre x is 420, far beyond A's side of 0..100, whose usable part ends 3 short of the
    // corner. The seats stay in the order they were added, not sorted by position: 97, 30, 60.
    EXPECT_EQ(bottom[0].position, 97.0f);  // C's centre x clamped into the usable span
    EXPECT_EQ(bottom[1].position, 30.0f);
    EXPECT_EQ(bottom[2].position, 60.0f);
    EXPECT_TRUE(bottom[2].straight);
    EXPECT_FALSE(bottom[1].straight);
}

TEST(RouterSeats, RegisterFacingEdgeSeatsBothEndsOnTheStraightLane) {
    Fixture f;
    f.scene.nodes.push_back({4, {20, 50, 40, 70}});  // in the gap, left of the middle
    SeatPlanner planner(f.scene, f.config);
    // Empty bends offer no position, so the lane search alone places the seats. Both boxes span x
    // 0..100, but their middle, 50, is covered by the grown obstacle. Both ends must get the same
    // x or the edge would not be straight.
    planner.register_edge(f.scene.edges[0], f.node(0), f.node(1), Side::Bottom, Side::Top, OneBend{}, OneBend{});
    const auto& source = planner.side_seats.at(side_key(1, Side::Bottom));
    const auto& target = planner.side_seats.at(side_key(2, Side::Top));
    ASSERT_EQ(source.size(), 1u);
    ASSERT_EQ(target.size(), 1u);
    EXPECT_TRUE(source[0].straight);
    EXPECT_TRUE(source[0].is_source);
    EXPECT_FALSE(target[0].is_source);
    // The obstacle grown by the search margin (20) covers 0..60: the lane sits at 60.
    EXPECT_EQ(source[0].position, 60.0f);
    EXPECT_EQ(target[0].position, 60.0f);
    EXPECT_EQ(source[0].other_node, 2u);
}

TEST(RouterSeats, RegisterBentEdgeTakesFixedBeforeBendAndTurns) {
    Fixture f;
    SeatPlanner planner(f.scene, f.config);
    // The second value is the source's position and the third the target's, so the expected 80 and
    // 6 both come from the fixed bend.
    const OneBend bend{true, 90, 5};
    const OneBend fixed{true, 80, 6};
    planner.register_edge(f.scene.edges[1], f.node(0), f.node(2), Side::Right, Side::Top, bend, fixed);
    const EndpointSeat& s = planner.side_seats.at(side_key(1, Side::Right))[0];
    const EndpointSeat& t = planner.side_seats.at(side_key(3, Side::Top))[0];
    // 80 lies outside the usable y 3..17 of this side: a bend's position is stored as given,
    // unlike a centre, which is clamped.
    EXPECT_EQ(s.position, 80.0f);
    EXPECT_EQ(t.position, 6.0f);
    EXPECT_FALSE(s.straight);
    // Right side of A (usable y 3..17) against C's Top at y 0: the route turns toward the low end.
    EXPECT_EQ(s.turn, -1.0f);
    // The weight matches the gap between A's right edge at x 100 and C's left edge at x 400.
    EXPECT_EQ(s.turn_weight, 300.0f);
}

TEST(RouterSeats, PortSeatsReplaceTheRegisteredOnes) {
    Fixture f;
    f.scene.edges[1].from_port = EndpointPort{PortAxis::Y, 5};
    SeatPlanner planner(f.scene, f.config);
    // This seat stands for an earlier registration of the same edge end, on a side the port cannot
    // use: a Y port fixes a y, so it belongs on Left or Right.
    planner.add_seat(f.node(0), 2, f.node(2), Side::Bottom, Side::Top, false, true, std::nullopt, std::nullopt);
    planner.seat_port(f.scene.edges[1], true);
    // Replacing a seat empties the side's list but leaves its key in the map, so at() still finds
    // it.
    EXPECT_TRUE(planner.side_seats.at(side_key(1, Side::Bottom)).empty());
    const auto& right = planner.side_seats.at(side_key(1, Side::Right));
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].position, 5.0f);
    EXPECT_TRUE(right[0].pinned);
    EXPECT_TRUE(right[0].straight);

    // A node right in front of the port's lane flips the port to the left.
    Fixture g;
    g.scene.edges[1].from_port = EndpointPort{PortAxis::Y, 5};
    // The box starts 10 to the right of A and covers y -10..20, which includes the port's lane at
    // y 5.
    g.scene.nodes.push_back({5, {110, -10, 130, 20}});
    SeatPlanner blocked(g.scene, g.config);
    blocked.seat_port(g.scene.edges[1], true);
    // Right was never given a seat here, so its key does not exist and at() would throw; count()
    // is needed.
    EXPECT_EQ(blocked.side_seats.count(side_key(1, Side::Right)), 0u);
    ASSERT_EQ(blocked.side_seats.at(side_key(1, Side::Left)).size(), 1u);

    // Blocked on both sides: the port keeps its side.
    g.scene.nodes.push_back({6, {-30, -10, -10, 20}});
    // A fresh planner keeps the Left seat of the blocked case out of this one.
    SeatPlanner walled(g.scene, g.config);
    walled.seat_port(g.scene.edges[1], true);
    EXPECT_EQ(walled.side_seats.at(side_key(1, Side::Right)).size(), 1u);
}

TEST(RouterSeats, SelfLoopPortsWithOnePortPositionUseOppositeSides) {
    Scene scene;
    scene.nodes = {{1, {0, 0, 100, 50}}};
    SceneEdge loop = edge(1, 1, 1);
    loop.from_port = EndpointPort{PortAxis::Y, 10};
    loop.to_port = EndpointPort{PortAxis::Y, 10};
    scene.edges = {loop};
    SeatPlanner planner(scene, Config{});
    // Both ends ask for y 10 on the same node. On one side they would share a single point, so the
    // source takes Right and the target goes to Left.
    planner.seat_port(loop, true);
    planner.seat_port(loop, false);
    const auto& right = planner.side_seats.at(side_key(1, Side::Right));
    const auto& left = planner.side_seats.at(side_key(1, Side::Left));
    ASSERT_EQ(right.size(), 1u);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(right[0].is_source);
    EXPECT_TRUE(left[0].is_loop);
}

TEST(RouterSeats, SideWithFallbackTriesTheOtherAxisThenTheOpposites) {
    Fixture f;
    SeatPlanner planner(f.scene, f.config);
    const FacingSides facing = facing_sides(f.node(0).box, f.node(1).box);
    // Naming B (id 2) as the other end exempts it from blocking, since the edge is meant to arrive
    // there.
    EXPECT_EQ(planner.side_with_fallback(f.node(0), facing, Side::Bottom, 2, 10), Side::Bottom);
    // With another node named as the other end B blocks Bottom; Right comes next until its stub reaches C.
    EXPECT_EQ(planner.side_with_fallback(f.node(0), facing, Side::Bottom, 99, 70), Side::Right);
    // From A's right edge at x 100 a stub of 400 ends at 500, past C's left edge at 400. Right is
    // then lost as well, and Top, the opposite of Bottom, is free.
    EXPECT_EQ(planner.side_with_fallback(f.node(0), facing, Side::Bottom, 99, 400), Side::Top);
}

}  // namespace
