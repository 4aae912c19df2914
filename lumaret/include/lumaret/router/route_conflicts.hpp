#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "lumaret/router/box_grid.hpp"
#include "lumaret/router/channel_tracks.hpp"
#include "lumaret/router/config.hpp"
#include "lumaret/router/records.hpp"
#include "lumaret/router/settle_report.hpp"

// How finished routes interfere: which cross, which run alongside each
// other closer than the overlap distance, and which closer than the tight
// distance. Tolerance 1e-6 throughout.
namespace lumaret::router {

struct AxisSegment {
    std::int32_t orientation = 0;  // 0: vertical (x fixed), 1: horizontal
    double coord = 0.0;
    double lo = 0.0;
    double hi = 0.0;

    bool operator==(const AxisSegment&) const = default;
};

struct EdgeSegments {
    std::uint32_t edge = 0;
    std::vector<AxisSegment> segments;

    bool operator==(const EdgeSegments&) const = default;
};

// Ascending by edge id; a position in it is a route position.
using EdgeSegmentTable = std::vector<EdgeSegments>;

struct SegmentIndex {
    std::vector<std::uint32_t> owners;  // route position per indexed segment
    std::vector<BoxD> boxes;
    BoxGrid grid;

    // Owners of the segments whose boxes meet the segment's box grown by
    // the margin, one per box hit.
    void query_segment(const AxisSegment& segment, std::vector<std::uint32_t>& out, double margin) const;
};

struct ConflictSet {
    std::vector<IndexPair> crossings;  // edge ids
    std::vector<IndexPair> overlaps;
    std::vector<IndexPair> tights;

    bool operator==(const ConflictSet&) const = default;
};

struct ProximityReport {
    std::vector<IndexPair> overlap_pairs;
    std::uint32_t overlap_count = 0;
    std::uint32_t tight_count = 0;

    bool operator==(const ProximityReport&) const = default;
};

std::vector<AxisSegment> segments_of_polyline(const std::vector<PointD>& points);
// Normalises a polyline that is not in normal form first.
std::vector<AxisSegment> orthogonal_segments(const std::vector<PointD>& points);
EdgeSegmentTable segments_by_edge(const std::vector<RoutePath>& routes);
EdgeSegmentTable segments_by_edge_f(const std::vector<EdgeRoute>& routes);
SegmentIndex build_segment_index(const EdgeSegmentTable& table);
// Route-position pairs, smaller first, ascending, each once.
std::vector<IndexPair> candidate_route_pairs(const EdgeSegmentTable& table, const SegmentIndex& index,
                                             double margin);
// The least distance of parallel segments overlapping by more than 1e-6;
// +infinity when there are none.
double min_parallel_distance(const std::vector<AxisSegment>& a, const std::vector<AxisSegment>& b);
// A strict crossing inside both segments; touching ends and T-junctions do
// not count.
bool any_segments_cross(const std::vector<AxisSegment>& a, const std::vector<AxisSegment>& b);
void classify_conflicts(const EdgeSegmentTable& table, const std::vector<IndexPair>& candidates,
                        const Config& config, ConflictSet& out);
ConflictSet find_conflicts(const EdgeSegmentTable& table, const SegmentIndex& index, const Config& config);
std::vector<IndexPair> crossing_pairs(const EdgeSegmentTable& table);
ProximityReport proximity_pairs(const EdgeSegmentTable& table, const Config& config);
// The larger of the tight and overlap distances, a non-positive overlap
// distance counting as 0.
double conflict_margin(const Config& config);

}  // namespace lumaret::router
