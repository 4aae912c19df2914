#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "lumaret/router/channel_tracks.hpp"
#include "lumaret/router/config.hpp"

// Separation of close parallel segments of different edges: an end segment
// of one of the two edges moves one track spacing beside the other, recorded
// as a seat range for that end.
namespace lumaret::router {

// Which end of its route a segment is, when it may move.
enum class TerminalEnd : std::uint8_t {
    Both = 0,    // the only segment of a one-segment route
    Target = 1,  // the last segment
    Source = 2,  // the first segment
};

struct SegmentRef {
    double coordinate = 0.0;  // shared y of a horizontal segment, x of a vertical one
    double lo = 0.0;
    double hi = 0.0;
    std::uint32_t edge = 0;
    std::optional<std::uint8_t> terminal;  // a TerminalEnd value; none for a segment that cannot move

    bool operator==(const SegmentRef&) const = default;
};

// The one with the smaller coordinate first.
struct SegmentConflict {
    SegmentRef first;
    SegmentRef second;

    bool operator==(const SegmentConflict&) const = default;
};

// The extent of each end's node along the segments' coordinate axis.
struct EdgeEndSpans {
    std::uint32_t edge = 0;
    double source_lo = 0.0;
    double source_hi = 0.0;
    double target_lo = 0.0;
    double target_hi = 0.0;

    bool operator==(const EdgeEndSpans&) const = default;
};

struct SingleSegmentSpan {
    double lo = 0.0;
    double hi = 0.0;
    bool valid = false;

    bool operator==(const SingleSegmentSpan&) const = default;
};

struct SeatRange {
    double lo = 0.0;
    double hi = 0.0;

    bool operator==(const SeatRange&) const = default;
};

// Kept across the separation passes of one route call.
struct SeparationState {
    std::map<std::uint32_t, SingleSegmentSpan> single_segment_spans;         // by edge id
    std::map<std::pair<std::uint32_t, std::uint8_t>, SeatRange> seat_ranges;  // (edge, end 1 source / 0 target)
    std::set<std::uint32_t> exhausted_edges;

    bool operator==(const SeparationState&) const = default;
};

struct SeparationUsage {
    std::map<std::pair<std::uint32_t, std::uint8_t>, std::int32_t> moves;  // by (edge, terminal end)

    void count_move(std::uint32_t edge, std::uint8_t end);
};

struct SeparationMove {
    std::uint8_t blocked = 0;  // 1: the new coordinate lies outside the allowed range
    std::uint32_t usage = 0;   // moves already made at that end
    double displacement = 0.0;
    std::uint32_t edge = 0;
    std::uint8_t end = 0;
    double coordinate = 0.0;
    std::int32_t direction = 0;  // +1 or -1
    double allowed_lo = 0.0;
    double allowed_hi = 0.0;
    bool moved = false;  // false when no candidate existed

    bool operator==(const SeparationMove&) const = default;
};

// Axis 0 collects horizontal segments, axis 1 vertical ones, sorted; the
// movable edge ids are ascending.
std::vector<SegmentRef> collect_segment_refs(const std::vector<RoutePath>& routes,
                                             const std::vector<std::uint32_t>& movable_edges, int axis);
// Pairs of different edges closer than the threshold that overlap by more
// than 1e-6, from sorted references.
std::vector<SegmentConflict> find_segment_conflicts(const std::vector<SegmentRef>& refs, double threshold);
// The spans are ascending by edge id.
SeparationMove resolve_segment_conflict(const SegmentConflict& conflict, const std::vector<EdgeEndSpans>& spans,
                                        SeparationState& state, SeparationUsage& usage, const Config& config);

}  // namespace lumaret::router
