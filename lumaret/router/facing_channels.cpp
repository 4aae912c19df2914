#include "lumaret/router/facing_channels.hpp"

#include <algorithm>
#include <cmath>

namespace lumaret::router {

namespace {

// The across band between the side of node and the facing edge of other.
Interval band_between(const Box& node, Side side, const Box& other) {
    switch (side) {
        case Side::Left: return {other.x1, node.x0};
        case Side::Right: return {node.x1, other.x0};
        case Side::Top: return {other.y1, node.y0};
        default: return {node.y1, other.y0};
    }
}

}  // namespace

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
        cursor = std::max(cursor, i.hi);
    }
    if (cursor <= hi) consider(cursor, hi);
    return best;
}

std::optional<float> straight_channel_position(const SceneNode& node, Side side, const SceneNode& other,
                                               std::span<const SceneNode> obstacles, std::vector<Interval>& scratch,
                                               float fallback_inflation, float first_inflation) {
    if (!(side_gap(node.box, side, other.box) > 0.0f)) return std::nullopt;
    const SideExtent a = usable_side_span(node.box, side);
    const SideExtent b = usable_side_span(other.box, opposite_side(side));
    const float lo = std::max(a.lo, b.lo);
    const float hi = std::min(a.hi, b.hi);
    if (!(lo <= hi)) return std::nullopt;
    const Interval band = band_between(node.box, side, other.box);
    const float target = (lo + hi) * 0.5f;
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
