/*
 * Spreads apart parallel route segments that run too close to each other. The segments lying along
 * one axis are gathered and sorted by coordinate, and that order lets a sweep list the close pairs
 * of different edges. Each pair is then settled by choosing one move for one of its terminal
 * segments. A move does not touch the routes: it narrows the ranges kept in SeparationState and
 * raises a counter in SeparationUsage, and both steer the choices made for later conflicts.
 */
#include "lumaret/router/separation.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace lumaret::router {

namespace {

constexpr double kEps = 1e-6;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Numbers by value with a NaN after every number, so the sort stays a
// strict weak order whatever the routes hold.
int compare_numbers(double a, double b) {
    const bool na = std::isnan(a);
    const bool nb = std::isnan(b);
    if (na || nb) return na == nb ? 0 : (na ? 1 : -1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool ref_less(const SegmentRef& a, const SegmentRef& b) {
    // Unequal numbers decide at once; ties and NaNs take the full order.
    if (a.coordinate < b.coordinate) return true;
    if (b.coordinate < a.coordinate) return false;
    if (const int c = compare_numbers(a.coordinate, b.coordinate)) return c < 0;
    if (const int c = compare_numbers(a.lo, b.lo)) return c < 0;
    if (const int c = compare_numbers(a.hi, b.hi)) return c < 0;
    if (a.edge != b.edge) return a.edge < b.edge;
    return a.terminal < b.terminal;  // none before any value
}

// The terminal of ref must be set, and spans must be sorted by edge for the binary search. A valid
// single-segment span wins and is returned without the corner margin; an edge with no spans is
// unbounded. Otherwise the margin comes off both ends: a source span of 10 to 50 with margin 5
// gives 15 to 45.
SeatRange allowed_range(const SegmentRef& ref, const std::vector<EdgeEndSpans>& spans, const SeparationState& state,
                        const Config& config) {
    const std::uint8_t end = *ref.terminal;
    if (end == std::uint8_t(TerminalEnd::Both)) {
        const auto single = state.single_segment_spans.find(ref.edge);
        if (single != state.single_segment_spans.end() && single->second.valid)
            return {single->second.lo, single->second.hi};
    }
    const auto it = std::lower_bound(spans.begin(), spans.end(), ref.edge,
                                     [](const EdgeEndSpans& s, std::uint32_t edge) { return s.edge < edge; });
    if (it == spans.end() || it->edge != ref.edge) return {-kInf, kInf};
    SeatRange range;
    if (end == std::uint8_t(TerminalEnd::Source)) {
        range = {it->source_lo, it->source_hi};
    } else if (end == std::uint8_t(TerminalEnd::Both)) {
        // One straight segment has the same coordinate at both nodes, so only the overlap of the
        // two spans will do: 0 to 40 and 20 to 60 give 20 to 40. Disjoint spans give lo above hi,
        // which makes the moves come out blocked.
        range = {std::max(it->source_lo, it->target_lo), std::min(it->source_hi, it->target_hi)};
    } else {
        range = {it->target_lo, it->target_hi};
    }
    return {range.lo + config.seat_corner_margin, range.hi - config.seat_corner_margin};
}

// Tuples compare from left to right: an unblocked move beats a blocked one, then the less used end
// wins, then the shorter shift. The remaining fields break ties, so the choice does not hang on
// probe order.
auto order_key(const SeparationMove& m) {
    return std::make_tuple(m.blocked, m.usage, m.displacement, m.edge, m.end, m.coordinate, m.direction, m.allowed_lo,
                           m.allowed_hi);
}

void narrow_seat_range(SeparationState& state, std::uint32_t edge, std::uint8_t seat_end, const SeatRange& range) {
    const auto key = std::make_pair(edge, seat_end);
    const auto it = state.seat_ranges.find(key);
    if (it == state.seat_ranges.end()) {
        state.seat_ranges.emplace(key, range);
        return;
    }
    const SeatRange both{std::max(it->second.lo, range.lo), std::min(it->second.hi, range.hi)};
    // When the old and new ranges do not meet, the new one replaces the old: 10 to infinity
    // followed by minus infinity to 5 leaves minus infinity to 5. The stored range is therefore
    // not emptied by a contradicting move.
    it->second = both.lo > both.hi ? range : both;
}

}  // namespace

void SeparationUsage::count_move(std::uint32_t edge, std::uint8_t end) { ++moves[{edge, end}]; }

// Expects movable_edges in ascending order. Axis 0 takes segments of constant y, any other value
// those of constant x. Segments of fixed edges are collected too, since a movable segment can
// conflict with them.
std::vector<SegmentRef> collect_segment_refs(const std::vector<RoutePath>& routes,
                                             const std::vector<std::uint32_t>& movable_edges, int axis) {
    std::vector<SegmentRef> refs;
    std::size_t segments = 0;
    // The size is unsigned, so subtracting 1 from an empty route would wrap to a huge reserve.
    for (const RoutePath& route : routes) segments += route.points.size() > 1 ? route.points.size() - 1 : 0;
    refs.reserve(segments);
    for (const RoutePath& route : routes) {
        const std::size_t n = route.points.size();
        if (n < 2) continue;
        const bool movable = std::binary_search(movable_edges.begin(), movable_edges.end(), route.edge);
        for (std::size_t k = 0; k + 1 < n; ++k) {
            const PointD& p = route.points[k];
            const PointD& q = route.points[k + 1];
            SegmentRef ref;
            if (axis == 0) {
                // Written as a negated <= so that a NaN difference is skipped along with slanted
                // segments.
                if (!(std::fabs(p.y - q.y) <= kEps)) continue;
                ref = {p.y, std::min(p.x, q.x), std::max(p.x, q.x), route.edge, std::nullopt};
            } else {
                if (!(std::fabs(p.x - q.x) <= kEps)) continue;
                ref = {p.x, std::min(p.y, q.y), std::max(p.y, q.y), route.edge, std::nullopt};
            }
            // Only the first and last segments touch a node and get a terminal; a two-point route
            // has one segment that is both. Inner segments keep nullopt, so they can take part in
            // a conflict but are not moved.
            if (movable) {
                if (k == 0)
                    ref.terminal = std::uint8_t(n == 2 ? TerminalEnd::Both : TerminalEnd::Source);
                else if (k == n - 2)
                    ref.terminal = std::uint8_t(TerminalEnd::Target);
            }
            refs.push_back(ref);
        }
    }
    std::sort(refs.begin(), refs.end(), [](const SegmentRef& a, const SegmentRef& b) { return ref_less(a, b); });
    return refs;
}

std::vector<SegmentConflict> find_segment_conflicts(const std::vector<SegmentRef>& refs, double threshold) {
    std::vector<SegmentConflict> conflicts;
    for (std::size_t i = 0; i < refs.size(); ++i) {
        // Stopping early relies on the coordinate order from collect_segment_refs. With threshold
        // 8 and coordinates 10, 14 and 18, the first pairs with 14 and stops at 18, because 8 is
        // not below 8. A NaN difference also ends the loop.
        for (std::size_t j = i + 1; j < refs.size() && refs[j].coordinate - refs[i].coordinate < threshold; ++j) {
            if (refs[i].edge == refs[j].edge) continue;
            // Segments that merely meet end to end, such as 0 to 10 and 10 to 20, share no length
            // and do not conflict.
            if (std::min(refs[i].hi, refs[j].hi) - std::max(refs[i].lo, refs[j].lo) > kEps)
                conflicts.push_back({refs[i], refs[j]});
        }
    }
    return conflicts;
}

SeparationMove resolve_segment_conflict(const SegmentConflict& conflict, const std::vector<EdgeEndSpans>& spans,
                                        SeparationState& state, SeparationUsage& usage, const Config& config) {
    const SegmentRef& a = conflict.first;
    const SegmentRef& b = conflict.second;
    const double spacing = config.track_spacing;
    struct Probe {
        const SegmentRef* moving;
        double base;
        std::int32_t direction;
    };
    // Each segment is tried one spacing to either side of the other. With a at 100, b at 103 and
    // spacing 8, the shifts are b to 108 and a to 95 (5 each), then b to 92 and a to 111 (11
    // each).
    const Probe probes[4] = {{&b, a.coordinate, +1}, {&a, b.coordinate, -1}, {&b, a.coordinate, -1},
                             {&a, b.coordinate, +1}};

    std::optional<SeparationMove> best;
    for (const Probe& probe : probes) {
        const SegmentRef& ref = *probe.moving;
        if (!ref.terminal) continue;
        SeparationMove m;
        m.edge = ref.edge;
        m.end = *ref.terminal;
        m.direction = probe.direction;
        m.coordinate = probe.base + double(probe.direction) * spacing;
        const SeatRange range = allowed_range(ref, spans, state, config);
        m.allowed_lo = range.lo;
        m.allowed_hi = range.hi;
        m.blocked = (m.coordinate >= range.lo - kEps && m.coordinate <= range.hi + kEps) ? 0 : 1;
        const auto used = usage.moves.find({m.edge, m.end});
        m.usage = used == usage.moves.end() ? 0 : static_cast<std::uint32_t>(used->second);
        m.displacement = std::fabs(m.coordinate - ref.coordinate);
        if (!best || order_key(m) < order_key(*best)) best = m;
    }
    // Neither segment is terminal, so the usage and the state stay as they were.
    if (!best) return SeparationMove{};

    SeparationMove& m = *best;
    usage.count_move(m.edge, m.end);
    const auto single = state.single_segment_spans.find(m.edge);
    if (m.end == std::uint8_t(TerminalEnd::Both) && single != state.single_segment_spans.end() &&
        single->second.valid) {
        SingleSegmentSpan& span = single->second;
        if (m.direction < 0)
            span.hi = std::min(m.coordinate, span.hi);
        else
            span.lo = std::max(m.coordinate, span.lo);
        // A blocked move can still win when no better probe exists. A span of 0 to 100 with a move
        // up to 108 becomes 108 to 100, which is invalid: the edge is recorded as exhausted, and
        // later calls fall back to the ordinary end spans.
        span.valid = span.lo <= span.hi;
        if (!span.valid) state.exhausted_edges.insert(m.edge);
    } else {
        // Pulls a blocked coordinate back to the nearest allowed one, then leaves the range open
        // in the direction of the move. With 15 to 45 allowed, an upward move to 48 is stored as
        // 45 to infinity.
        const double c = std::min(m.allowed_hi, std::max(m.allowed_lo, m.coordinate));
        const SeatRange range = m.direction > 0 ? SeatRange{c, kInf} : SeatRange{-kInf, c};
        // Seat ends: 1 the source, 0 the target.
        if (m.end == std::uint8_t(TerminalEnd::Both)) {
            narrow_seat_range(state, m.edge, 1, range);
            narrow_seat_range(state, m.edge, 0, range);
        } else if (m.end == std::uint8_t(TerminalEnd::Source)) {
            narrow_seat_range(state, m.edge, 1, range);
        } else {
            narrow_seat_range(state, m.edge, 0, range);
        }
    }
    m.moved = true;
    return m;
}

}  // namespace lumaret::router
