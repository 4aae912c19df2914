/*
 * Looks for free straight room between two boxes that face each other, and picks a side for going
 * round them when a detour is wanted. The channel functions share one scheme: the usable spans of
 * the facing sides give a range, obstacles that reach into the band between the boxes become
 * intervals on it, and the gaps between the sorted intervals are the candidates. The interval
 * vector is scratch storage lent by the caller and is refilled on each pass. The detour choice
 * works instead from the outer edges of both boxes and the obstacles beside them.
 */
#include "lumaret/router/facing_channels.hpp"

#include "lumaret/router/side_probes.hpp"

#include <algorithm>
#include <cmath>

namespace lumaret::router {

namespace {

// The across band between the side of node and the facing edge of other.
Interval band_between(const Box& node, Side side, const Box& other) {
    // The result has lo below hi only if other lies beyond the given side, which is why the
    // callers test side_gap before they ask for the band.
    switch (side) {
        case Side::Left: return {other.x1, node.x0};
        case Side::Right: return {node.x1, other.x0};
        case Side::Top: return {other.y1, node.y0};
        default: return {node.y1, other.y0};
    }
}

}  // namespace

// Each obstacle is grown by w and kept only if it then reaches into both the band and the window.
// The comparisons are strict, so mere contact does not block: with w 4 and a band of 10 to 30, an
// obstacle starting at 34 across is ignored. The intervals come out in obstacle order, may overlap
// and may stick out of the window, so callers sort them before walking the gaps.
void blocking_intervals(const SceneNode& node, Side side, const SceneNode& other, std::span<const SceneNode> obstacles,
                        std::vector<Interval>& out, float w, float window_lo, float window_hi, float band_lo,
                        float band_hi) {
    out.clear();
    const bool horizontal = is_horizontal_side(side);
    for (const SceneNode& o : obstacles) {
        if (o.id == node.id || o.id == other.id) continue;
        const float along_min = horizontal ? o.box.x0 : o.box.y0;
        const float along_max = horizontal ? o.box.x1 : o.box.y1;
        const float across_min = horizontal ? o.box.y0 : o.box.x0;
        const float across_max = horizontal ? o.box.y1 : o.box.x1;
        if (across_min - w < band_hi && across_max + w > band_lo && along_min - w < window_hi &&
            along_max + w > window_lo)
            out.push_back({along_min - w, along_max + w});
    }
}

// Walks the gaps of lo..hi from left to right and clamps target into each one, keeping the closest
// result. Intervals must be sorted by their lower end. With 0 to 100, target 50 and one interval
// 40 to 70, the gaps offer 40 and 70, and 40 wins. A tie stays with the earlier gap, and a gap of
// zero width still counts.
std::optional<float> nearest_free_position(std::span<const Interval> intervals, float lo, float hi, float target) {
    std::optional<float> best;
    auto consider = [&](float g0, float g1) {
        const float candidate = std::min(g1, std::max(g0, target));
        if (!best || std::abs(candidate - target) < std::abs(*best - target)) best = candidate;
    };
    float cursor = lo;
    for (const Interval& i : intervals) {
        const float end = i.lo > hi ? hi : i.lo;
        if (cursor <= end) consider(cursor, end);
        // The maximum matters when an interval lies inside an earlier one; a plain assignment
        // would move the cursor back into blocked ground.
        cursor = std::max(cursor, i.hi);
    }
    if (cursor <= hi) consider(cursor, hi);
    return best;
}

std::optional<float> straight_channel_position(const SceneNode& node, Side side, const SceneNode& other,
                                               std::span<const SceneNode> obstacles, std::vector<Interval>& scratch,
                                               float fallback_inflation, float first_inflation) {
    // The negated test also turns away a NaN gap, which a plain comparison with zero would let
    // through.
    if (!(side_gap(node.box, side, other.box) > 0.0f)) return std::nullopt;
    const SideExtent a = usable_side_span(node.box, side);
    const SideExtent b = usable_side_span(other.box, opposite_side(side));
    const float lo = std::max(a.lo, b.lo);
    const float hi = std::min(a.hi, b.hi);
    if (!(lo <= hi)) return std::nullopt;
    const Interval band = band_between(node.box, side, other.box);
    const float target = (lo + hi) * 0.5f;
    // The fallback inflation is used only when the first one leaves no position at all, so a spot
    // found with the first wins even if the fallback would allow one nearer the midpoint.
    for (const float inflation : {first_inflation, fallback_inflation}) {
        blocking_intervals(node, side, other, obstacles, scratch, inflation, lo, hi, band.lo, band.hi);
        if (scratch.empty()) return target;
        std::sort(scratch.begin(), scratch.end(),
                  [](const Interval& x, const Interval& y) { return x.lo < y.lo || (x.lo == y.lo && x.hi < y.hi); });
        if (const auto position = nearest_free_position(scratch, lo, hi, target)) return position;
    }
    return std::nullopt;
}

}  // namespace lumaret::router

namespace lumaret::router {

// Boxes that only touch at an edge do not overlap, because both comparisons are strict.
bool spans_overlap(const Box& a, const Box& b, Side side) {
    if (is_horizontal_side(side)) return a.x0 < b.x1 && a.x1 > b.x0;
    return a.y0 < b.y1 && a.y1 > b.y0;
}

float side_overlap_length(const Box& a, Side side, const Box& b) {
    const SideExtent x = usable_side_span(a, side);
    const SideExtent y = usable_side_span(b, opposite_side(side));
    // Spans that miss each other give a negative difference, which is reported as zero.
    return std::max(0.0f, std::min(x.hi, y.hi) - std::max(x.lo, y.lo));
}

// Takes the centre of b along the side and clamps it into the usable span of a, so the seat stays
// on a even when b lies far to one end.
float seat_toward(const Box& a, Side side, const Box& b) {
    const SideExtent span = usable_side_span(a, side);
    return std::min(span.hi, std::max(span.lo, along_coordinate(side, box_center(b))));
}

// Finds the widest gap between the sorted blocking intervals. With a range of 0 to 100 and
// intervals -5 to 20 and 60 to 80, the gaps are 20 to 60 and 80 to 100, so out becomes 20 to 60.
// Of equal gaps the first is kept. When the result is false, out has not been written.
bool widest_channel(const SceneNode& node, Side side, const SceneNode& other, std::span<const SceneNode> obstacles,
                    std::vector<Interval>& scratch, float inflation, Interval& out, ChannelMode mode) {
    if (!(side_gap(node.box, side, other.box) > 0.0f)) return false;
    const SideExtent a = usable_side_span(node.box, side);
    const SideExtent b = usable_side_span(other.box, opposite_side(side));
    const bool whole = mode == ChannelMode::union_of_spans;
    // The union covers everything either side spans, including stretches where the two do not face
    // each other; the other mode keeps only the shared part and can come out empty.
    const float lo = whole ? std::min(a.lo, b.lo) : std::max(a.lo, b.lo);
    const float hi = whole ? std::max(a.hi, b.hi) : std::min(a.hi, b.hi);
    if (!(lo <= hi)) return false;
    const Interval band = band_between(node.box, side, other.box);
    blocking_intervals(node, side, other, obstacles, scratch, inflation, lo, hi, band.lo, band.hi);
    std::sort(scratch.begin(), scratch.end(),
              [](const Interval& x, const Interval& y) { return x.lo < y.lo || (x.lo == y.lo && x.hi < y.hi); });
    float best = 0.0f;
    float cursor = lo;
    for (const Interval& i : scratch) {
        // No clipping against hi is needed here, since blocking_intervals keeps only intervals
        // that start below the end of the window.
        if (i.lo > cursor && i.lo - cursor > best) {
            best = i.lo - cursor;
            out = {cursor, i.lo};
        }
        cursor = std::max(cursor, i.hi);
        if (cursor >= hi) return best > 0.0f;
    }
    if (cursor < hi && hi - cursor > best) {
        best = hi - cursor;
        out = {cursor, hi};
    }
    return best > 0.0f;
}

float widest_channel_width(const SceneNode& node, Side side, const SceneNode& other,
                           std::span<const SceneNode> obstacles, std::vector<Interval>& scratch, float inflation,
                           ChannelMode mode) {
    Interval out;
    return widest_channel(node, side, other, obstacles, scratch, inflation, out, mode) ? out.hi - out.lo : 0.0f;
}

namespace {

// How far a box reaches outward past the line E on side s (negative: it stays inside).
float reach_past(const Box& o, Side s, float e) {
    switch (s) {
        case Side::Left: return e - o.x0;
        case Side::Right: return o.x1 - e;
        case Side::Top: return e - o.y0;
        default: return o.y1 - e;
    }
}

// The distance from E outward to the near edge of a box wholly beyond it, or
// a negative value when the box is not wholly beyond.
float distance_beyond(const Box& o, Side s, float e) {
    switch (s) {
        case Side::Left: return o.x1 <= e ? e - o.x1 : -1.0f;
        case Side::Right: return o.x0 >= e ? o.x0 - e : -1.0f;
        case Side::Top: return o.y1 <= e ? e - o.y1 : -1.0f;
        default: return o.y0 >= e ? o.y0 - e : -1.0f;
    }
}

}  // namespace

// Compares the two sides perpendicular to the direct connection and prefers the one where
// neighbouring obstacles stick out less, with Left or Top winning a tie. The other side is tried
// only if the preferred one lacks room; a blocked stub on the preferred side ends the choice with
// no result.
std::optional<Side> choose_detour_side(const SeatContext& context, const SceneNode& a, const SceneNode& b, Side side,
                                       std::uint32_t bundle_size, float lead_a, float lead_b) {
    const bool stacked = is_horizontal_side(side);
    const Side first = stacked ? Side::Left : Side::Top;
    const Side second = stacked ? Side::Right : Side::Bottom;
    const float range_lo = stacked ? std::min(a.box.y0, b.box.y0) : std::min(a.box.x0, b.box.x0);
    const float range_hi = stacked ? std::max(a.box.y1, b.box.y1) : std::max(a.box.x1, b.box.x1);
    std::vector<const SceneNode*> beside;
    for (const SceneNode& o : context.nodes) {
        if (o.id == a.id || o.id == b.id) continue;
        const float lo = stacked ? o.box.y0 : o.box.x0;
        const float hi = stacked ? o.box.y1 : o.box.x1;
        if (lo < range_hi && hi > range_lo) beside.push_back(&o);
    }
    auto outer_edge = [&](Side s) {
        switch (s) {
            case Side::Left: return std::min(a.box.x0, b.box.x0);
            case Side::Right: return std::max(a.box.x1, b.box.x1);
            case Side::Top: return std::min(a.box.y0, b.box.y0);
            default: return std::max(a.box.y1, b.box.y1);
        }
    };
    auto protrusion = [&](Side s) {
        float most = 0.0f;
        for (const SceneNode* o : beside) most = std::max(most, reach_past(o->box, s, outer_edge(s)));
        return most;
    };
    const ObstacleProbe probe{context.nodes, context.margin};
    // A bundle of n lines has n - 1 spaces between them, so 4 lines need 36. The test for zero
    // stops the unsigned subtraction from wrapping.
    const float needed = static_cast<float>(bundle_size > 0 ? bundle_size - 1 : 0) * 12.0f;
    // Steps 5 to 7 for one side: nothing when a strip is taken, else whether the room suffices.
    auto try_side = [&](Side s) -> std::optional<bool> {
        if (!probe.stub_clear(a, s, b.id, lead_a) || !probe.stub_clear(b, s, a.id, lead_b)) return std::nullopt;
        const float e = outer_edge(s);
        bool bounded = false;
        float nearest = 0.0f;
        float deepest = 0.0f;
        for (const SceneNode* o : beside) {
            const float d = distance_beyond(o->box, s, e);
            if (d >= 0.0f) {
                // The flag marks the first box found beyond the edge, because the initial zero in
                // nearest would otherwise win every minimum.
                nearest = bounded ? std::min(nearest, d) : d;
                bounded = true;
            } else {
                deepest = std::max(deepest, reach_past(o->box, s, e));
            }
        }
        if (!bounded) return true;
        // The strip runs from the deepest protrusion to the nearest box beyond, with the margin
        // taken off at both ends. With nearest 60, deepest 10 and margin 5, 40 remains, which is
        // enough for 4 lines but not for 5.
        return nearest - context.margin - (deepest + context.margin) >= needed;
    };
    const Side preferred = protrusion(second) < protrusion(first) ? second : first;
    const Side other = preferred == first ? second : first;
    const std::optional<bool> room = try_side(preferred);
    if (!room) return std::nullopt;
    if (*room) return preferred;
    if (try_side(other).value_or(false)) return other;
    return std::nullopt;
}

}  // namespace lumaret::router
