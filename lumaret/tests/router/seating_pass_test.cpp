#include "lumaret/router/seating_pass.hpp"

#include <gtest/gtest.h>

#include <random>

#include "lumaret/router/side_probes.hpp"

namespace {

using namespace lumaret::router;

SceneEdge edge(std::uint32_t id, std::uint32_t src, std::uint32_t dst) {
    return {id, src, dst, 0, 0, std::nullopt, std::nullopt};
}

TEST(RouterSeatingPass, EmptySceneGivesEmptyMaps) {
    const SeatAssignment a = plan_seats(Scene{}, Config{});
    EXPECT_TRUE(a.source_ends.empty());
    EXPECT_TRUE(a.target_ends.empty());
    EXPECT_TRUE(a.side_seats.empty());
}

TEST(RouterSeatingPass, DiagonalBoxesGetAnL) {
    Scene scene;
    scene.nodes = {{1, {0, 0, 100, 50}}, {2, {300, 200, 400, 250}}};
    scene.edges = {edge(1, 1, 2)};
    const SeatAssignment a = plan_seats(scene, Config{});
    // Both Ls are free; the facing side (Right) is not the vertical one, so
    // the source leaves on Right at its preferred 47 and enters B's Top at 303.
    EXPECT_EQ(a.source_ends.at(1), (EndSeat{1, Side::Right, 47}));
    EXPECT_EQ(a.target_ends.at(1), (EndSeat{2, Side::Top, 303}));
}

TEST(RouterSeatingPass, FacingBoxesMeetOnAStraightLane) {
    Scene scene;
    scene.nodes = {{1, {0, 0, 100, 50}}, {2, {200, 0, 300, 50}}};
    scene.edges = {edge(1, 1, 2)};
    const SeatAssignment a = plan_seats(scene, Config{});
    EXPECT_EQ(a.source_ends.at(1), (EndSeat{1, Side::Right, 25}));
    EXPECT_EQ(a.target_ends.at(1), (EndSeat{2, Side::Left, 25}));
}

TEST(RouterSeatingPass, BundleInBothDirectionsUsesTheFacingSides) {
    Scene scene;
    scene.nodes = {{1, {0, 0, 100, 50}}, {2, {200, 0, 300, 50}}};
    scene.edges = {edge(1, 1, 2), edge(2, 2, 1)};
    const SeatAssignment a = plan_seats(scene, Config{});
    EXPECT_EQ(a.source_ends.at(1), (EndSeat{1, Side::Right, 19}));
    EXPECT_EQ(a.target_ends.at(1), (EndSeat{2, Side::Left, 19}));
    EXPECT_EQ(a.source_ends.at(2), (EndSeat{2, Side::Left, 31}));
    EXPECT_EQ(a.target_ends.at(2), (EndSeat{1, Side::Right, 31}));
}

TEST(RouterSeatingPass, BlockedCorridorSendsBothEndsToOneSide) {
    Scene scene;
    // B below A, with a node filling the gap between them.
    scene.nodes = {{1, {0, 0, 100, 50}}, {2, {0, 100, 100, 150}}, {3, {10, 60, 90, 90}}};
    scene.edges = {edge(1, 1, 2)};
    const SeatAssignment a = plan_seats(scene, Config{});
    EXPECT_EQ(a.source_ends.at(1).side, Side::Left);
    EXPECT_EQ(a.target_ends.at(1).side, Side::Left);
    EXPECT_EQ(a.source_ends.at(1).position, 47.0f);
    EXPECT_EQ(a.target_ends.at(1).position, 103.0f);
}

TEST(RouterSeatingPass, SelfLoopsTakeTheLeastCrowdedClearSide) {
    Scene scene;
    scene.nodes = {{1, {0, 0, 100, 50}}, {2, {110, 0, 200, 50}}};
    scene.edges = {edge(1, 1, 1), edge(2, 1, 1)};
    const SeatAssignment a = plan_seats(scene, Config{});
    // Right is blocked by node 2: the first loop goes to Bottom, the second to Left.
    const auto& bottom = a.side_seats.at(side_key(1, Side::Bottom));
    ASSERT_EQ(bottom.size(), 2u);
    EXPECT_TRUE(bottom[0].is_source);
    EXPECT_TRUE(bottom[0].is_loop);
    EXPECT_EQ(a.source_ends.at(2).side, Side::Left);
    EXPECT_EQ(a.target_ends.at(2).side, Side::Left);
}

TEST(RouterSeatingPass, PortsKeepTheirPositionAndEveryEndHasOneSeat) {
    Scene scene;
    scene.nodes = {{1, {0, 0, 100, 50}}, {2, {200, 0, 300, 50}}};
    scene.edges = {edge(1, 1, 2), edge(2, 1, 2), edge(3, 2, 1)};
    scene.edges[1].from_port = EndpointPort{PortAxis::Y, 20};
    const SeatAssignment a = plan_seats(scene, Config{});
    EXPECT_EQ(a.source_ends.at(2), (EndSeat{1, Side::Right, 20}));
    std::size_t seats = 0;
    for (const auto& [key, list] : a.side_seats) seats += list.size();
    EXPECT_EQ(seats, 6u);
    EXPECT_EQ(a.source_ends.size(), 3u);
    EXPECT_EQ(a.target_ends.size(), 3u);
    // The seats of the right side stay in order and 12 apart around the pinned one.
    const auto& right = a.side_seats.at(side_key(1, Side::Right));
    std::vector<float> positions;
    for (const EndpointSeat& s : right) positions.push_back(s.final_position);
    ASSERT_EQ(positions.size(), 3u);
    std::sort(positions.begin(), positions.end());
    EXPECT_GE(positions[1] - positions[0], 12.0f - 1e-4f);
    EXPECT_GE(positions[2] - positions[1], 12.0f - 1e-4f);
}

TEST(RouterSeatingPass, OneBendLegsAvoidNodesAndKeepTheirSeats) {
    Scene scene;
    scene.nodes = {{1, {0, 0, 100, 50}}, {2, {300, 200, 400, 250}}};
    const OneBend free = find_one_bend(1, scene.nodes[0], Side::Right, scene.nodes[1], Side::Top, nullptr, 20, nullptr,
                                       scene.nodes);
    EXPECT_EQ(free, (OneBend{true, 47, 303}));

    // A node below the preferred horizontal leg pushes it up to y 10 and the
    // vertical leg right to x 310; alone on their sides the ends keep there.
    scene.nodes.push_back({3, {280, 30, 290, 60}});
    const OneBend moved = find_one_bend(1, scene.nodes[0], Side::Right, scene.nodes[1], Side::Top, nullptr, 20,
                                        nullptr, scene.nodes);
    EXPECT_EQ(moved, (OneBend{true, 10, 310}));

    // Four seats already on A's right side would push the new end off its leg.
    std::vector<EndpointSeat> crowded(4);
    for (std::uint32_t e = 0; e < 4; ++e) {
        crowded[e].edge = 10 + e;
        crowded[e].position = 47;
    }
    EXPECT_FALSE(find_one_bend(1, scene.nodes[0], Side::Right, scene.nodes[1], Side::Top, &crowded, 20, nullptr,
                               scene.nodes)
                     .found);

    // A node across the whole horizontal window leaves no L at all.
    scene.nodes.back() = {3, {280, -10, 290, 60}};
    EXPECT_FALSE(find_one_bend(1, scene.nodes[0], Side::Right, scene.nodes[1], Side::Top, nullptr, 20, nullptr,
                               scene.nodes)
                     .found);
}

// A grid over the nodes narrows the one-bend scans without changing them.
TEST(RouterSeatingPass, OneBendWithAGridMatchesTheFullScan) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> coord(0, 900), size(20, 90);
    Scene scene;
    for (std::uint32_t id = 1; id <= 60; ++id) {
        const float x = static_cast<float>(coord(rng)), y = static_cast<float>(coord(rng));
        scene.nodes.push_back({id, {x, y, x + static_cast<float>(size(rng)), y + static_cast<float>(size(rng))}});
    }
    const auto grid = node_box_grid(scene.nodes);
    const Side horizontal[] = {Side::Top, Side::Bottom}, vertical[] = {Side::Left, Side::Right};
    int found = 0;
    for (std::size_t a = 0; a < scene.nodes.size(); ++a) {
        for (std::size_t b = a + 1; b < scene.nodes.size(); b += 7) {
            for (const Side sa : horizontal) {
                for (const Side sb : vertical) {
                    // A margin as wide as the grid's cells reaches nodes in cells the legs never touch.
                    for (const float margin : {16.0f, 60.0f}) {
                        const SceneNode& s = scene.nodes[a];
                        const SceneNode& t = scene.nodes[b];
                        const OneBend plain = find_one_bend(1, s, sa, t, sb, nullptr, margin, nullptr, scene.nodes);
                        EXPECT_EQ(find_one_bend(1, s, sa, t, sb, nullptr, margin, nullptr, scene.nodes, grid.get()),
                                  plain)
                            << s.id << " " << t.id;
                        EXPECT_EQ(find_one_bend(1, t, sb, s, sa, nullptr, margin, nullptr, scene.nodes, grid.get()),
                                  find_one_bend(1, t, sb, s, sa, nullptr, margin, nullptr, scene.nodes))
                            << t.id << " " << s.id;
                        found += plain.found ? 1 : 0;
                    }
                }
            }
        }
    }
    EXPECT_GT(found, 20);
}

TEST(RouterSeatingPass, TrialLayoutAnswersWhetherTheCandidateStays) {
    EndpointSeat candidate;
    candidate.edge = 1;
    candidate.position = 30;
    EXPECT_TRUE(seat_keeps_position(nullptr, candidate, 0, 100));
    std::vector<EndpointSeat> near(1);
    near[0].edge = 2;
    near[0].position = 25;
    EXPECT_FALSE(seat_keeps_position(&near, candidate, 0, 100));  // pushed 12 from its neighbour
    near[0].position = 10;
    EXPECT_TRUE(seat_keeps_position(&near, candidate, 0, 100));
}

}  // namespace
