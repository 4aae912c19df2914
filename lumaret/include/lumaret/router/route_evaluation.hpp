#pragma once

#include <cstdint>
#include <vector>

#include "lumaret/router/config.hpp"
#include "lumaret/router/route_conflicts.hpp"
#include "lumaret/router/seating.hpp"

// Measures of a seating's routes, an incremental re-measure of a changed
// seating, and the verdict on one tried side variant.
namespace lumaret::router {

struct EvaluationCounts {
    std::uint32_t crossings = 0;
    std::uint32_t overlaps = 0;
    std::uint32_t tights = 0;
    std::uint32_t seated = 0;
    std::uint32_t open_conflicts = 0;
    std::uint32_t flagged_lanes = 0;  // compressed channels

    bool operator==(const EvaluationCounts&) const = default;
};

struct RouteEvaluation {
    EdgeSegmentTable segments;
    ConflictSet conflicts;
    EvaluationCounts counts;

    // Null when the table has no route of the edge.
    const std::vector<AxisSegment>* segments_of(std::uint32_t edge) const;
};

// The first condition that holds, in this order.
enum class VariantVerdict : std::uint8_t {
    accepted = 0,
    not_seated = 1,
    seat_rejected = 2,
    not_an_l = 3,
    too_close = 4,
    side_crowded = 5,
    more_proximity = 6,
    fewer_seated = 7,
    more_seat_trouble = 8,
    more_crossings = 9,
};

RouteEvaluation make_evaluation(const SeatingResult& seating, EdgeSegmentTable table, ConflictSet conflicts);
RouteEvaluation evaluate_seating(const SeatingResult& seating, const Config& config);
// Pairs of unchanged routes are carried over from the baseline; only the
// pairs around changed routes are measured again.
RouteEvaluation evaluate_seating_incremental(const RouteEvaluation& baseline, const SegmentIndex& baseline_index,
                                             const SeatingResult& seating, const Config& config);
ConflictSet find_conflicts_incremental(const EdgeSegmentTable& table, const EdgeSegmentTable& base,
                                       const SegmentIndex& base_index, const ConflictSet& base_conflicts,
                                       const Config& config);
// Appends the pairs that name no changed id (ascending ids).
void keep_unchanged_pairs(const std::vector<IndexPair>& pairs, const std::vector<std::uint32_t>& changed,
                          std::vector<IndexPair>& out);
VariantVerdict judge_variant(const SeatingResult& seating, const RouteEvaluation& evaluation,
                             const EvaluationCounts& base, std::uint32_t edge, bool axis, const Config& config);

}  // namespace lumaret::router
