#include "lumaret/router/seat_spacing.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lumaret::router;

EndpointSeat seat(std::uint32_t edge, float position, bool straight = false, float turn = 0, float weight = 0) {
    EndpointSeat s;
    s.edge = edge;
    s.position = position;
    s.straight = straight;
    s.turn = turn;
    s.turn_weight = weight;
    return s;
}

std::vector<float> distributed(const std::vector<EndpointSeat>& seats, float lo, float hi) {
    std::vector<float> out{-1};
    distribute_side(seats, lo, hi, out);
    return out;
}

TEST(RouterSeatSpacing, Pitch) {
    EXPECT_EQ(seat_pitch(1, 0, 100), 0.0f);
    EXPECT_EQ(seat_pitch(3, 0, 100), 12.0f);
    EXPECT_EQ(seat_pitch(10, 0, 45), 5.0f);
}

TEST(RouterSeatSpacing, DistributeKeepsOrderPitchAndSpan) {
    struct Case {
        const char* what;
        std::vector<EndpointSeat> seats;
        float lo, hi;
        std::vector<float> positions;
    };
    const std::vector<Case> cases = {
        {"all at 0", {seat(1, 0), seat(2, 0), seat(3, 0)}, 0, 100, {0, 12, 24}},
        {"all at 50", {seat(1, 50), seat(2, 50), seat(3, 50)}, 0, 100, {38, 50, 62}},
        {"a straight seat without room moves", {seat(1, 5), seat(2, 10, true), seat(3, 20)}, 0, 100, {0, 12, 24}},
        {"a straight seat with room stays", {seat(1, 5), seat(2, 40, true), seat(3, 41)}, 0, 100, {5, 40, 52}},
        {"runs between two straight seats",
         {seat(1, 20, true), seat(2, 25), seat(3, 25), seat(4, 80, true)},
         0,
         100,
         {20, 32, 44, 80}},
        {"one seat outside is clamped", {seat(1, 140)}, 0, 100, {100}},
        {"none", {}, 0, 100, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(distributed(c.seats, c.lo, c.hi), c.positions) << c.what;

    std::vector<EndpointSeat> ten;
    for (std::uint32_t i = 0; i < 10; ++i) ten.push_back(seat(i, 22.5f));
    const std::vector<float> spread = distributed(ten, 0, 45);
    for (std::size_t i = 0; i < spread.size(); ++i) EXPECT_FLOAT_EQ(spread[i], 5.0f * static_cast<float>(i)) << i;
}

TEST(RouterSeatSpacing, FitKeepsOwnPositionsWithinATenThousandth) {
    const std::vector<float> values = {10.00005f, 30};
    const std::vector<float> fit = fit_values_in_order(values, 0, 100, 12);
    EXPECT_EQ(fit, values);
}

TEST(RouterSeatSpacing, OrderByTurnWeightPositionAndEdge) {
    std::vector<EndpointSeat> seats = {
        seat(1, 50, false, 1, -20), seat(2, 50, false, 1, -40), seat(3, 10), seat(4, 5),
        seat(5, 70, false, -1, 30), seat(6, 10),                seat(7, 50, false, 1, -20)};
    seats[5].other_node = 9;  // same position as seat 3, further other node
    EndpointSeat target = seat(4, 5);
    seats.push_back(target);
    seats[3].is_source = true;
    order_side_seats(seats);
    std::vector<std::uint32_t> edges;
    for (const EndpointSeat& s : seats) edges.push_back(s.edge);
    // Low turners, then no turn by position (source before target of edge 4), then
    // high turners by weight, larger edge first among equals.
    EXPECT_EQ(edges, (std::vector<std::uint32_t>{5, 4, 4, 3, 6, 2, 7, 1}));
    EXPECT_TRUE(seats[1].is_source);
}

TEST(RouterSeatSpacing, FreeSeatsLeaveStraightZones) {
    // Pitch 12 for four seats on 0..100: the straight seat at 50 claims 38..62.
    std::vector<EndpointSeat> seats = {seat(1, 50, true), seat(2, 45), seat(0, 55), seat(3, 20)};
    clear_fixed_zones(seats, 0, 100);
    EXPECT_EQ(seats[0].position, 50.0f);
    EXPECT_EQ(seats[1].position, 62.0f);  // edge 2 after edge 1: the zone's upper end
    EXPECT_EQ(seats[2].position, 38.0f);  // edge 0 before it: the lower end
    EXPECT_EQ(seats[3].position, 20.0f);  // outside every zone

    // A chain of zones carries the candidate on, but not past the span.
    std::vector<EndpointSeat> chain = {seat(1, 80, true), seat(2, 90, true), seat(3, 85)};
    clear_fixed_zones(chain, 0, 95);
    EXPECT_EQ(chain[2].position, 85.0f);  // 92 + 12 would leave the span
}

TEST(RouterSeatSpacing, FitBetweenFixedSeats) {
    FixedFitScratch scratch;
    std::vector<float> out;
    struct Case {
        const char* what;
        std::vector<float> preferred;
        std::vector<std::uint8_t> fixed;
        float lo, hi;
        std::vector<float> positions;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"one fixed, two free below", {50, 40, 45}, {1, 0, 0}, 0, 100, {50, 26, 38}, true},
        {"the earlier of equally far gaps", {20, 30, 25}, {1, 1, 0}, 0, 100, {20, 30, 8}, true},
        {"no fixed seat", {60, 10}, {}, 0, 100, {60, 10}, true},
        {"a single seat on an inverted span", {5}, {}, 10, 0, {5}, false},
        {"all fixed", {3, 1}, {1, 1}, 0, 100, {3, 1}, true},
        // Pitch 2.5: between fixed seats at 4 and 6 there is no slot, and the two
        // outer gaps hold one seat each. Two of the three free seats are spread
        // between the fixed ones without touching them.
        {"a gap too small",
         {4, 6, 5, 5, 5},
         {1, 1, 0, 0, 0},
         0,
         10,
         {4, 6, 4.0f + 2.0f / 3.0f, 4.0f + 4.0f / 3.0f, 8.5f},
         false},
    };
    for (const Case& c : cases) {
        const bool fits = fit_between_fixed(c.preferred, c.fixed, scratch, out, c.lo, c.hi);
        EXPECT_EQ(out, c.positions) << c.what;
        EXPECT_EQ(fits, c.fits) << c.what;
    }
}

TEST(RouterSeatSpacing, SlotCount) {
    EXPECT_EQ(slot_count(-0.01f, 12), 0u);
    EXPECT_EQ(slot_count(-0.0005f, 12), 1u);
    EXPECT_EQ(slot_count(38, 12), 4u);
    EXPECT_EQ(slot_count(36, 12), 4u);
    EXPECT_EQ(slot_count(5, 0), 16777216u);
}

}  // namespace
