#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "lumaret/router/records.hpp"
#include "lumaret/router/seats.hpp"

// The second seating pass: straight bundles between facing sides become
// evenly spaced parallel lines, then every side is fitted again around its
// aligned and pinned seats.
namespace lumaret::router {

struct RefinedSeats {
    std::unordered_map<std::uint32_t, EndSeat> source_ends;
    std::unordered_map<std::uint32_t, EndSeat> target_ends;
};

// A side as a bundle placement sees it.
struct SideLoad {
    float lo = 0.0f;  // the usable span
    float hi = 0.0f;
    std::uint32_t seat_count = 0;
    std::span<const float> held;  // positions of its aligned or pinned seats

    // The side still holds its other seats at the pitch with these k added.
    bool admits(std::size_t k, std::span<const float> positions) const;
};

// The keys of the lists holding at least minimum seats, ascending.
std::vector<SideKey> side_keys_with(const std::map<SideKey, std::vector<EndpointSeat>>& lists, std::size_t minimum);

// k positions at most 12 apart, centred on x and slid into the overlap of
// both sides' spans; none when either side could not hold its other seats.
std::optional<std::vector<float>> place_bundle(const SideLoad& a, const SideLoad& b, std::size_t k, float x);

RefinedSeats refine_seats(const Scene& scene, const SeatAssignment& assignment);

}  // namespace lumaret::router
