#include "lumaret/router/seat_refinement.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lumaret::router;

EndpointSeat seat(std::uint32_t edge, std::uint32_t node, Side side, float position, bool is_source,
                  std::uint32_t other, bool straight = true) {
    EndpointSeat s;
    s.edge = edge;
    s.node = node;
    s.side = side;
    s.position = position;
    s.is_source = is_source;
    s.other_node = other;
    s.straight = straight;
    return s;
}

// Two side-by-side nodes joined by two straight edges, source ends on A's
// Right side and target ends on the side of B given.
struct Pair {
    Scene scene;
    SeatAssignment assignment;

    explicit Pair(Side target_side, float first = 40, float second = 45) {
        scene.nodes = {{1, {0, 0, 40, 100}}, {2, {100, 0, 140, 100}}};
        for (const auto& [edge, position] : {std::pair{1u, first}, std::pair{2u, second}}) {
            assignment.side_seats[side_key(1, Side::Right)].push_back(seat(edge, 1, Side::Right, position, true, 2));
            assignment.side_seats[side_key(2, target_side)].push_back(seat(edge, 2, target_side, position, false, 1));
            assignment.source_ends[edge] = {1, Side::Right, position};
            assignment.target_ends[edge] = {2, target_side, position};
        }
    }
};

TEST(RouterSeatRefinement, StraightBundlesBecomeParallelLinesTwelveApart) {
    const Pair pair(Side::Left);
    const RefinedSeats refined = refine_seats(pair.scene, pair.assignment);
    // Centred on the first edge's straight position 40.
    EXPECT_EQ(refined.source_ends.at(1).position, 34.0f);
    EXPECT_EQ(refined.source_ends.at(2).position, 46.0f);
    EXPECT_EQ(refined.target_ends.at(1).position, 34.0f);
    EXPECT_EQ(refined.target_ends.at(2).position, 46.0f);
    EXPECT_EQ(refined.target_ends.at(1).side, Side::Left);
}

TEST(RouterSeatRefinement, PartnersOnAnotherSideAreOnlyRefitted) {
    const Pair pair(Side::Top);
    const RefinedSeats refined = refine_seats(pair.scene, pair.assignment);
    // Not aligned: each side is fitted at the pitch around the preferred 40 and 45.
    EXPECT_EQ(refined.source_ends.at(1).position, 36.5f);
    EXPECT_EQ(refined.source_ends.at(2).position, 48.5f);
    EXPECT_EQ(refined.target_ends.at(1).position, 103.0f);  // the start of B's top side
    EXPECT_EQ(refined.target_ends.at(2).position, 115.0f);
}

TEST(RouterSeatRefinement, AlignmentNeedsRoomForTheOtherSeats) {
    Pair pair(Side::Left, 5, 10);
    // A short Right side (usable 3..17) with three more seats: no room for them at the pitch.
    pair.scene.nodes[0].box = {0, 0, 40, 20};
    auto& right = pair.assignment.side_seats[side_key(1, Side::Right)];
    for (std::uint32_t edge = 3; edge <= 5; ++edge) {
        right.push_back(seat(edge, 1, Side::Right, 10, true, 7, false));
        pair.assignment.source_ends[edge] = {1, Side::Right, 10};
    }
    const RefinedSeats refined = refine_seats(pair.scene, pair.assignment);
    // Re-fitted like all others: five seats 3.5 apart over 3..17.
    EXPECT_EQ(refined.source_ends.at(1).position, 3.0f);
    EXPECT_EQ(refined.source_ends.at(2).position, 6.5f);
    EXPECT_EQ(refined.source_ends.at(5).position, 17.0f);
    // B's side was not aligned either.
    EXPECT_EQ(refined.target_ends.at(1).position, 3.0f);
    EXPECT_EQ(refined.target_ends.at(2).position, 15.0f);
}

TEST(RouterSeatRefinement, PinnedSeatsStayAndZeroLengthSidesKeepTheirSeats) {
    Scene scene;
    scene.nodes = {{1, {0, 0, 100, 50}}, {2, {0, 200, 100, 200}}};
    SeatAssignment a;
    EndpointSeat pinned = seat(1, 1, Side::Bottom, 50, true, 9, true);
    pinned.pinned = true;
    a.side_seats[side_key(1, Side::Bottom)] = {pinned, seat(2, 1, Side::Bottom, 52, true, 9, false)};
    a.source_ends[1] = {1, Side::Bottom, 50};
    a.source_ends[2] = {1, Side::Bottom, 52};
    a.side_seats[side_key(2, Side::Left)] = {seat(3, 2, Side::Left, 200, false, 1, false)};
    a.target_ends[3] = {2, Side::Left, 200};
    const RefinedSeats refined = refine_seats(scene, a);
    EXPECT_EQ(refined.source_ends.at(1).position, 50.0f);
    EXPECT_EQ(refined.source_ends.at(2).position, 62.0f);  // moved round the pinned seat
    EXPECT_EQ(refined.target_ends.at(3).position, 200.0f);
}

TEST(RouterSeatRefinement, PlaceBundleSlidesIntoTheOverlap) {
    const SideLoad a{0, 100, 2, {}};
    const SideLoad b{50, 200, 2, {}};
    EXPECT_EQ(place_bundle(a, b, 2, 48), (std::vector<float>{50, 62}));
    EXPECT_EQ(place_bundle(a, b, 2, 99), (std::vector<float>{88, 100}));
    EXPECT_EQ(place_bundle(a, b, 0, 60), std::nullopt);
    EXPECT_EQ(place_bundle(a, {150, 200, 2, {}}, 2, 60), std::nullopt);  // spans do not meet
    EXPECT_EQ(place_bundle(a, b, 1, 70), (std::vector<float>{70}));
}

}  // namespace
