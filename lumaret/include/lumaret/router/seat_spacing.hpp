#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "lumaret/router/seats.hpp"

// The order of the seats on one node side and their final positions: in
// order, inside the side's usable span, at least a pitch apart, each as near
// its preferred position as the others allow.
namespace lumaret::router {

// 0 for fewer than two seats, else the span shared out, at most 12.
float seat_pitch(std::size_t count, float lo, float hi);
// Moves free seats out of the zones the straight seats claim.
void clear_fixed_zones(std::vector<EndpointSeat>& seats, float lo, float hi);
// Low-turning ends first, then those without a turn by preferred position,
// then high-turning ends.
void order_side_seats(std::vector<EndpointSeat>& seats);
// The least-squares positions that keep the run's order at least pitch
// apart inside lo..hi; one appended to out per seat.
void fit_in_order(std::span<const EndpointSeat> seats, float lo, float hi, float pitch, std::vector<float>& out);
// The same over plain values.
std::vector<float> fit_values_in_order(std::span<const float> values, float lo, float hi, float pitch);
// Positions for an ordered side: straight seats keep theirs where the free
// seats between them fit at the pitch.
void distribute_side(std::span<const EndpointSeat> seats, float lo, float hi, std::vector<float>& out);

// One gap between fixed seats (or a span end).
struct GapBounds {
    float inner_lo = 0.0f;  // where free seats may sit
    float inner_hi = 0.0f;
    float outer_lo = 0.0f;  // the fixed seats (or span ends) around the gap
    float outer_hi = 0.0f;
    bool first = false;  // touches the span's lo
    bool last = false;   // touches the span's hi

    bool operator==(const GapBounds&) const = default;
};

struct FixedFitScratch {
    std::vector<std::uint32_t> free_seats;
    std::vector<std::int32_t> capacities;
    std::vector<float> fixed_positions;
};

// Seats a length can hold at the pitch; 16777216 (unbounded) for a pitch of 0.
std::uint32_t slot_count(float length, float pitch);
// Fits the seats of indexes into the gap at the pitch, or, when they do not
// fit, spreads them evenly between its outer bounds and answers false.
bool place_in_gap(const GapBounds& gap, std::span<const float> preferred, std::span<const std::uint32_t> indexes,
                  std::vector<float>& out, float pitch);
// Free seats go, in order of preference, to the nearest gap between fixed
// seats that can still take them and every seat after them; false when some
// gap had to hold more than fits at the pitch.
bool fit_between_fixed(std::span<const float> preferred, std::span<const std::uint8_t> fixed, FixedFitScratch& scratch,
                       std::vector<float>& out, float lo, float hi);

}  // namespace lumaret::router
