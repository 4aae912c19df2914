/*
 * Scores a seating by its route conflicts and seating troubles, and decides whether a variant for
 * one edge may replace a baseline. A full evaluation builds the segment table and index and
 * searches all routes; the incremental one reuses the baseline's conflicts and searches again only
 * around edges whose segments differ. Both end in make_evaluation, so their counts are comparable,
 * and judge_variant compares those counts with the baseline's. The sorted order of tables and
 * conflict lists must hold throughout.
 */
#include "lumaret/router/route_evaluation.hpp"

#include <algorithm>
#include <cmath>

namespace lumaret::router {

namespace {

constexpr double kEps = 1e-6;

bool pair_less(const IndexPair& a, const IndexPair& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

bool finite_segment(const AxisSegment& s) { return !std::isnan(s.coord) && !std::isnan(s.lo) && !std::isnan(s.hi); }

// Compares exactly, with no tolerance, so even a tiny shift marks a route as changed. A NaN equals
// nothing, so a route holding one always counts as changed.
bool same_segments(const std::vector<AxisSegment>& a, const std::vector<AxisSegment>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i].orientation == b[i].orientation && a[i].coord == b[i].coord && a[i].lo == b[i].lo &&
              a[i].hi == b[i].hi))
            return false;
    return true;
}

// Needs a table sorted by edge id. When at is given, it receives the position, and it is left
// untouched if the edge is not found.
const EdgeSegments* find_segments(const EdgeSegmentTable& table, std::uint32_t edge, std::size_t* at = nullptr) {
    const auto it = std::lower_bound(table.begin(), table.end(), edge,
                                     [](const EdgeSegments& e, std::uint32_t id) { return e.edge < id; });
    if (it == table.end() || it->edge != edge) return nullptr;
    if (at != nullptr) *at = std::size_t(it - table.begin());
    return &*it;
}

}  // namespace

const std::vector<AxisSegment>* RouteEvaluation::segments_of(std::uint32_t edge) const {
    const EdgeSegments* found = find_segments(segments, edge);
    return found ? &found->segments : nullptr;
}

RouteEvaluation make_evaluation(const SeatingResult& seating, EdgeSegmentTable table, ConflictSet conflicts) {
    RouteEvaluation e;
    // The counts are taken before the conflicts are moved into the result below, as the moved-from
    // lists can no longer be relied on.
    e.counts.crossings = std::uint32_t(conflicts.crossings.size());
    e.counts.overlaps = std::uint32_t(conflicts.overlaps.size());
    e.counts.tights = std::uint32_t(conflicts.tights.size());
    e.counts.seated = std::uint32_t(seating.seated.size());
    e.counts.open_conflicts = std::uint32_t(seating.open_conflicts.size());
    e.counts.flagged_lanes = std::uint32_t(
        std::count_if(seating.lanes.begin(), seating.lanes.end(), [](const ChannelReport& r) { return r.compressed; }));
    e.segments = std::move(table);
    e.conflicts = std::move(conflicts);
    return e;
}

RouteEvaluation evaluate_seating(const SeatingResult& seating, const Config& config) {
    EdgeSegmentTable table = segments_by_edge(seating.routes);
    const SegmentIndex index = build_segment_index(table);
    ConflictSet conflicts = find_conflicts(table, index, config);
    return make_evaluation(seating, std::move(table), std::move(conflicts));
}

// Keeps a pair only if neither edge is in changed, which must be sorted. The order of the pairs is
// preserved, which the later merge depends on.
void keep_unchanged_pairs(const std::vector<IndexPair>& pairs, const std::vector<std::uint32_t>& changed,
                          std::vector<IndexPair>& out) {
    for (const IndexPair& p : pairs)
        if (!std::binary_search(changed.begin(), changed.end(), p.first) &&
            !std::binary_search(changed.begin(), changed.end(), p.second))
            out.push_back(p);
}

// Aims at the result of find_conflicts at lower cost. It needs base_index built from base, and
// base_conflicts found with the same distance limits and sorted by edge ids. Pairs of unchanged
// edges are copied over, and pairs with at least one changed edge are measured again.
ConflictSet find_conflicts_incremental(const EdgeSegmentTable& table, const EdgeSegmentTable& base,
                                       const SegmentIndex& base_index, const ConflictSet& base_conflicts,
                                       const Config& config) {
    std::vector<std::uint32_t> changed_ids;
    std::vector<std::uint32_t> changed_at;
    std::size_t y = 0;
    // Walks both sorted tables together. With base edges 1, 2, 4 and table edges 1, 2, 5, where 2
    // has moved, changed_ids becomes 2, 4, 5 and changed_at becomes 1, 2. Edge 4 is gone, so it
    // has an id to purge but no table position to search from.
    for (std::size_t x = 0; x < table.size(); ++x) {
        const std::uint32_t z = table[x].edge;
        while (y < base.size() && base[y].edge < z) changed_ids.push_back(base[y++].edge);
        if (y < base.size() && base[y].edge == z) {
            const bool same = same_segments(table[x].segments, base[y].segments);
            ++y;
            if (same) continue;
        }
        changed_at.push_back(std::uint32_t(x));
        changed_ids.push_back(z);
    }
    for (; y < base.size(); ++y) changed_ids.push_back(base[y].edge);
    std::sort(changed_ids.begin(), changed_ids.end());

    ConflictSet out;
    keep_unchanged_pairs(base_conflicts.crossings, changed_ids, out.crossings);
    keep_unchanged_pairs(base_conflicts.overlaps, changed_ids, out.overlaps);
    keep_unchanged_pairs(base_conflicts.tights, changed_ids, out.tights);
    // If edges were only removed, dropping their old pairs was all the work needed.
    if (changed_at.empty()) return out;
    // Marks where the copied pairs end and the newly found ones begin, for the merge at the end.
    const std::size_t kept[3] = {out.crossings.size(), out.overlaps.size(), out.tights.size()};

    const double margin = conflict_margin(config);
    std::vector<IndexPair> candidates;
    std::vector<std::uint32_t> hits;
    for (const std::uint32_t x : changed_at)
        for (const AxisSegment& s : table[x].segments) {
            base_index.query_segment(s, hits, margin);
            for (const std::uint32_t b : hits) {
                if (b >= base.size()) continue;
                const std::uint32_t id = base[b].edge;
                // The index holds the old segments of this edge, so a hit on it says nothing about
                // its new place. Pairs of two changed edges are added further down instead.
                if (std::binary_search(changed_ids.begin(), changed_ids.end(), id)) continue;
                // Positions in base and table differ once an edge is added or removed, so the hit
                // is translated through its edge id.
                std::size_t other = 0;
                if (find_segments(table, id, &other) == nullptr) continue;
                candidates.push_back({std::min(x, std::uint32_t(other)), std::max(x, std::uint32_t(other))});
            }
        }
    // No index covers the new segments, so every pair of changed edges becomes a candidate: three
    // changed edges give three pairs.
    for (std::size_t i = 0; i < changed_at.size(); ++i)
        for (std::size_t j = i + 1; j < changed_at.size(); ++j)
            candidates.push_back({std::min(changed_at[i], changed_at[j]), std::max(changed_at[i], changed_at[j])});
    // Two routes can meet through several segments, so repeats are removed lest classify_conflicts
    // report a pair twice. The sort also makes its output ordered by edge id.
    std::sort(candidates.begin(), candidates.end(), pair_less);
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    classify_conflicts(table, candidates, config, out);

    std::vector<IndexPair>* lists[3] = {&out.crossings, &out.overlaps, &out.tights};
    // Both parts of each list are sorted, so a merge restores full order. They share no pair,
    // because the copied ones involve no changed edge and the new ones involve at least one.
    for (int k = 0; k < 3; ++k)
        std::inplace_merge(lists[k]->begin(), lists[k]->begin() + std::ptrdiff_t(kept[k]), lists[k]->end(),
                           pair_less);
    return out;
}

// The index must belong to baseline.segments, as its hits are read as positions in that table.
RouteEvaluation evaluate_seating_incremental(const RouteEvaluation& baseline, const SegmentIndex& baseline_index,
                                             const SeatingResult& seating, const Config& config) {
    EdgeSegmentTable table = segments_by_edge(seating.routes);
    ConflictSet conflicts =
        find_conflicts_incremental(table, baseline.segments, baseline_index, baseline.conflicts, config);
    return make_evaluation(seating, std::move(table), std::move(conflicts));
}

// Runs the checks in a fixed order and returns the first that fails, so a verdict says nothing
// about the later ones. The edge's own seating and shape come first, then its closeness to other
// routes, then spacing on a node side, and last the totals against base.
VariantVerdict judge_variant(const SeatingResult& seating, const RouteEvaluation& evaluation,
                             const EvaluationCounts& base, std::uint32_t edge, bool axis, const Config& config) {
    if (!std::binary_search(seating.seated.begin(), seating.seated.end(), edge)) return VariantVerdict::not_seated;
    const auto outcome = seating.outcomes.find(edge);
    if (outcome == seating.outcomes.end() || outcome->second.state != 1) return VariantVerdict::seat_rejected;
    const std::vector<AxisSegment>* s = evaluation.segments_of(edge);
    // Only a route of exactly two segments, a single bend, is accepted.
    if (s == nullptr || s->size() != 2) return VariantVerdict::not_an_l;

    // Rejects the variant if either segment runs alongside another route, sharing more than kEps
    // of length, at less than the seat distance. A gap equal to the limit passes.
    for (const EdgeSegments& other : evaluation.segments) {
        if (other.edge == edge) continue;
        for (const AxisSegment& r : other.segments)
            for (const AxisSegment& t : *s)
                if (r.orientation == t.orientation && finite_segment(r) && finite_segment(t) &&
                    std::min(r.hi, t.hi) - std::max(r.lo, t.lo) > kEps &&
                    std::fabs(r.coord - t.coord) < config.seat_close_distance)
                    return VariantVerdict::too_close;
    }

    if (const ChainPlan* p = find_chain_plan(seating.plans, edge)) {
        const bool h = is_horizontal_side(p->source_side);
        // Picks the end to check: when the source side's being horizontal matches axis, it is the
        // target, otherwise the source. Node and side must use the same test so that they describe
        // one end.
        const std::uint32_t node = h == axis ? p->target : p->source;
        const Side side = h == axis ? p->target_side : p->source_side;
        const auto group = std::find_if(seating.layout.groups.begin(), seating.layout.groups.end(),
                                        [&](const SeatGroup& g) { return g.node == node && g.side == side; });
        if (group != seating.layout.groups.end()) {
            std::vector<double> positions;
            for (const std::uint64_t i : group->seats) {
                if (i >= seating.layout.seats.size()) continue;
                const ChainSeat& seat = seating.layout.seats[i];
                if (const std::optional<double> at = seating.seat_table.position(seat.edge, seat.end))
                    positions.push_back(*at);
            }
            // NaN positions are ordered last, which keeps the comparison consistent for sort. A
            // gap involving a NaN then compares false below and does not count as crowded.
            std::sort(positions.begin(), positions.end(),
                      [](double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; });
            // After sorting, neighbours have the smallest gaps, so checking them is enough. With a
            // spacing of 10, positions 0, 10, 19 fail on the gap of 9, while kEps forgives
            // rounding.
            for (std::size_t i = 1; i < positions.size(); ++i)
                if (positions[i] - positions[i - 1] < config.track_spacing - kEps) return VariantVerdict::side_crowded;
        }
    }

    // Equal counts pass, so a variant need not improve anything, only avoid making a total worse.
    // With 3 crossings in base, 3 is accepted and 4 is not.
    const EvaluationCounts& n = evaluation.counts;
    if (n.overlaps > base.overlaps || n.tights > base.tights) return VariantVerdict::more_proximity;
    if (n.seated < base.seated) return VariantVerdict::fewer_seated;
    if (n.open_conflicts > base.open_conflicts || n.flagged_lanes > base.flagged_lanes)
        return VariantVerdict::more_seat_trouble;
    if (n.crossings > base.crossings) return VariantVerdict::more_crossings;
    return VariantVerdict::accepted;
}

}  // namespace lumaret::router
