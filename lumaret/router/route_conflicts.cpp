/*
 * Finds pairs of routes that cross, overlap or run too close together. Routes become axis-aligned
 * segments in a table sorted by edge id, and a grid over the segment boxes narrows the search to
 * candidate pairs, which are then measured exactly. Candidate pairs hold table positions, while
 * the reported pairs hold edge ids. An index is tied to the table it was built from, because its
 * owners are positions in that table.
 */
#include "lumaret/router/route_conflicts.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumaret::router {

namespace {

constexpr double kEps = 1e-6;

bool pair_less(const IndexPair& a, const IndexPair& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

// One pair of routes can be found through several segments, so duplicates are removed. The sort
// must come first, as unique only drops equal neighbours.
void sort_unique(std::vector<IndexPair>& pairs) {
    std::sort(pairs.begin(), pairs.end(), pair_less);
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
}

// std::min and std::max are not symmetric in a NaN, so such segments are
// kept out of the distance tests altogether.
bool has_nan(const AxisSegment& s) { return std::isnan(s.coord) || std::isnan(s.lo) || std::isnan(s.hi); }

// One NaN field turns the whole box into NaN, so no half-valid box reaches the grid.
BoxD segment_bounds(const AxisSegment& s) {
    if (has_nan(s)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return {nan, nan, nan, nan};
    }
    if (s.orientation == 1) return {s.lo, s.coord, s.hi, s.coord};
    return {s.coord, s.lo, s.coord, s.hi};
}

// Later code relies on this order, both for binary search by edge id and for conflict lists that
// come out sorted. Being stable, it leaves entries with equal ids in route order.
void sort_table(EdgeSegmentTable& table) {
    std::stable_sort(table.begin(), table.end(),
                     [](const EdgeSegments& a, const EdgeSegments& b) { return a.edge < b.edge; });
}

}  // namespace

// Orientation 0 is vertical, with coord as x, and 1 is horizontal, with coord as y; lo and hi are
// sorted whatever the direction of travel. The points (0,0), (0,5), (8,5) give {0, 0, 0, 5} and
// {1, 5, 0, 8}. Fewer than two points give no segments.
std::vector<AxisSegment> segments_of_polyline(const std::vector<PointD>& points) {
    std::vector<AxisSegment> out;
    if (points.size() < 2) return out;
    out.reserve(points.size() - 1);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const PointD& p = points[i];
        const PointD& q = points[i + 1];
        // Whatever is not vertical within kEps is stored as horizontal at p.y, so slanted input
        // would lose its slope; orthogonal_segments normalizes points first where needed.
        if (std::fabs(p.x - q.x) < kEps)
            out.push_back({0, p.x, std::min(p.y, q.y), std::max(p.y, q.y)});
        else
            out.push_back({1, p.y, std::min(p.x, q.x), std::max(p.x, q.x)});
    }
    return out;
}

std::vector<AxisSegment> orthogonal_segments(const std::vector<PointD>& points) {
    if (is_normal_polyline(points)) return segments_of_polyline(points);
    return segments_of_polyline(normalize_polyline(points));
}

EdgeSegmentTable segments_by_edge(const std::vector<RoutePath>& routes) {
    EdgeSegmentTable table;
    table.reserve(routes.size());
    for (const RoutePath& route : routes) table.push_back({route.edge, orthogonal_segments(route.points)});
    sort_table(table);
    return table;
}

EdgeSegmentTable segments_by_edge_f(const std::vector<EdgeRoute>& routes) {
    EdgeSegmentTable table;
    table.reserve(routes.size());
    for (const EdgeRoute& route : routes)
        table.push_back({route.edge, orthogonal_segments(to_double_points(route.points))});
    sort_table(table);
    return table;
}

SegmentIndex build_segment_index(const EdgeSegmentTable& table) {
    SegmentIndex index;
    for (std::size_t i = 0; i < table.size(); ++i)
        for (const AxisSegment& s : table[i].segments) {
            index.owners.push_back(std::uint32_t(i));
            index.boxes.push_back(segment_bounds(s));
        }
    index.grid = build_box_grid(index.boxes);
    return index;
}

// The grid answers with segment box numbers, and these are replaced in place by the table
// positions of the routes that own them. A route may therefore appear more than once in out.
void SegmentIndex::query_segment(const AxisSegment& segment, std::vector<std::uint32_t>& out, double margin) const {
    grid.query(padded_box(segment_bounds(segment), margin), out);
    for (std::uint32_t& hit : out) hit = hit < owners.size() ? owners[hit] : hit;
}

std::vector<IndexPair> candidate_route_pairs(const EdgeSegmentTable& table, const SegmentIndex& index,
                                             double margin) {
    std::vector<IndexPair> pairs;
    std::vector<std::uint32_t> hits;
    for (std::size_t i = 0; i < table.size(); ++i)
        for (const AxisSegment& s : table[i].segments) {
            // Keeping only hits with t > i drops a route's matches with itself and records each
            // pair once, with the smaller position first.
            index.query_segment(s, hits, margin);
            for (const std::uint32_t t : hits)
                if (t > i && t < table.size()) pairs.push_back({std::uint32_t(i), t});
        }
    sort_unique(pairs);
    return pairs;
}

// Returns the smallest gap between parallel segments that run side by side, or infinity if there
// are none. Spans 0 to 10 at coord 5 and 4 to 20 at coord 8 share a length of 6, so the distance
// is 3.
double min_parallel_distance(const std::vector<AxisSegment>& a, const std::vector<AxisSegment>& b) {
    double best = std::numeric_limits<double>::infinity();
    for (const AxisSegment& s : a)
        for (const AxisSegment& t : b) {
            if (s.orientation != t.orientation || has_nan(s) || has_nan(t)) continue;
            // Segments that merely touch end to end share no length and are not compared. The
            // negated test also skips a NaN result.
            if (!(std::min(s.hi, t.hi) - std::max(s.lo, t.lo) > kEps)) continue;
            const double d = std::fabs(s.coord - t.coord);
            if (d < best) best = d;
        }
    return best;
}

bool any_segments_cross(const std::vector<AxisSegment>& a, const std::vector<AxisSegment>& b) {
    for (const AxisSegment& s : a)
        for (const AxisSegment& t : b) {
            if (s.orientation == t.orientation) continue;
            const AxisSegment& h = s.orientation == 1 ? s : t;
            const AxisSegment& v = s.orientation == 1 ? t : s;
            // The crossing must lie strictly inside both segments, so corners and T-shaped
            // contacts do not count. A horizontal span from 0 to 10 is not crossed by a vertical
            // at x = 10. A NaN makes the test false.
            if (h.lo + kEps < v.coord && v.coord < h.hi - kEps && v.lo + kEps < h.coord && h.coord < v.hi - kEps)
                return true;
        }
    return false;
}

// Crossing is judged apart from distance, so a pair may be listed as crossing and also as overlap
// or tight, but not as both of the latter. With limits 1 and 4, a gap of 0.5 is an overlap, 3 is
// tight and 4 is neither. Results are appended in candidate order.
void classify_conflicts(const EdgeSegmentTable& table, const std::vector<IndexPair>& candidates,
                        const Config& config, ConflictSet& out) {
    for (const IndexPair& pair : candidates) {
        if (pair.first >= table.size() || pair.second >= table.size()) continue;
        const EdgeSegments& a = table[pair.first];
        const EdgeSegments& b = table[pair.second];
        const IndexPair edges{a.edge, b.edge};
        if (any_segments_cross(a.segments, b.segments)) out.crossings.push_back(edges);
        const double d = min_parallel_distance(a.segments, b.segments);
        if (d < config.overlap_distance)
            out.overlaps.push_back(edges);
        else if (d < config.tight_distance)
            out.tights.push_back(edges);
    }
}

// The search must reach as far as the larger limit, or pairs that classify_conflicts would report
// could be missed. A negative overlap distance counts as 0 here.
double conflict_margin(const Config& config) {
    return std::max(config.tight_distance, config.overlap_distance > 0.0 ? config.overlap_distance : 0.0);
}

ConflictSet find_conflicts(const EdgeSegmentTable& table, const SegmentIndex& index, const Config& config) {
    ConflictSet out;
    classify_conflicts(table, candidate_route_pairs(table, index, conflict_margin(config)), config, out);
    return out;
}

// A margin of 0 is enough, since routes that cross have segment boxes that meet.
std::vector<IndexPair> crossing_pairs(const EdgeSegmentTable& table) {
    const SegmentIndex index = build_segment_index(table);
    std::vector<IndexPair> out;
    for (const IndexPair& pair : candidate_route_pairs(table, index, 0.0))
        if (any_segments_cross(table[pair.first].segments, table[pair.second].segments))
            out.push_back({table[pair.first].edge, table[pair.second].edge});
    return out;
}

ProximityReport proximity_pairs(const EdgeSegmentTable& table, const Config& config) {
    const double margin = std::max(config.tight_distance, config.overlap_distance);
    const SegmentIndex index = build_segment_index(table);
    ProximityReport report;
    // Overlaps are both listed and counted, while tight pairs are only counted.
    for (const IndexPair& pair : candidate_route_pairs(table, index, margin)) {
        const double d = min_parallel_distance(table[pair.first].segments, table[pair.second].segments);
        if (d < config.overlap_distance) {
            report.overlap_pairs.push_back({table[pair.first].edge, table[pair.second].edge});
            ++report.overlap_count;
        } else if (d < config.tight_distance) {
            ++report.tight_count;
        }
    }
    return report;
}

}  // namespace lumaret::router
