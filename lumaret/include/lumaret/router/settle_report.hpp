#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lumaret/router/channel_tracks.hpp"

// The figures of the settling pass of a full request: how many edges it
// seated, the seating's memory, and how the final routes interfere. A
// partial request leaves every field zero and empty.
namespace lumaret::router {

enum class SeatEnd : std::uint8_t { Target = 0, Source = 1 };

struct SeatTableEntry {
    std::uint32_t edge = 0;
    SeatEnd end = SeatEnd::Target;
    double position = 0.0;

    bool operator==(const SeatTableEntry&) const = default;
};

// A bound that lane conflict resolution put on one seat.
struct SeatBound {
    std::uint32_t edge = 0;
    SeatEnd end = SeatEnd::Target;
    double lo = 0.0;
    double hi = 0.0;

    bool operator==(const SeatBound&) const = default;
};

// Two edge ids (or route positions), the lower first.
struct IndexPair {
    std::uint32_t first = 0;
    std::uint32_t second = 0;

    bool operator==(const IndexPair&) const = default;
};

inline constexpr std::size_t kPlanClassCount = 10;
inline constexpr std::size_t kVariantVerdictCount = 10;

// One side option tried by the variant sweeps.
struct VariantDecision {
    std::uint32_t edge_id = 0;
    std::uint8_t variant = 0;
    std::int32_t source_side = 0;
    std::int32_t target_side = 0;
    std::uint32_t sweep = 0;
    std::uint8_t verdict = 0;
    std::uint32_t crossings_before = 0;
    std::uint32_t crossings_after = 0;
    std::uint32_t chain_length = 0;  // accepted only: columns of the plan
    double leg = 0.0;                // accepted only: distance of the two seats, tenths

    bool operator==(const VariantDecision&) const = default;
};

// The side variant sweeps of the settling pass.
struct VariantSweepReport {
    std::vector<VariantDecision> decisions;  // in the order tried
    std::vector<std::uint32_t> forced_edge_ids;  // ascending
    std::uint32_t candidates = 0;
    std::uint32_t tries = 0;
    std::uint32_t sweeps = 0;
    std::array<std::uint32_t, kVariantVerdictCount> verdict_counts{};
    std::uint32_t max_side_load = 0;

    bool operator==(const VariantSweepReport&) const = default;
};

struct SettleReport {
    std::uint32_t seated = 0;
    std::uint32_t unseated = 0;
    std::array<std::uint32_t, kPlanClassCount> class_counts{};
    std::int32_t rejected_seat_routes = 0;
    std::vector<ChannelReport> lanes;
    std::int32_t lane_total = 0;
    std::int32_t seat_passes = 0;
    std::uint32_t open_conflicts = 0;
    std::vector<SeatTableEntry> seat_table;
    std::vector<std::uint32_t> windows_dropped_by_face;      // ascending
    std::vector<std::uint32_t> windows_dropped_by_conflict;  // ascending
    std::vector<SeatBound> seat_bounds;                      // by edge, then end
    std::uint32_t seat_bounds_dropped = 0;
    std::vector<IndexPair> overlap_pairs;
    std::uint32_t overlap_count = 0;
    std::uint32_t tight_count = 0;
    std::vector<IndexPair> crossed_pairs;
    VariantSweepReport variants;

    bool operator==(const SettleReport&) const = default;
};

}  // namespace lumaret::router
