/*
 * Answers geometric questions about points and axis-parallel boxes without changing them. The
 * segment test clips both axes into one shared parameter range and reports a hit only if some of
 * that range is left.
 */
#include "lumaret/router/scene.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lumaret::router {

bool Point::finite() const { return std::isfinite(x) && std::isfinite(y); }

// Boxes of zero width or height count as valid.
bool Box::valid() const {
    return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) && x0 <= x1 && y0 <= y1;
}

Box Box::inflated(float margin) const { return {x0 - margin, y0 - margin, x1 + margin, y1 + margin}; }

bool Box::thinner_than(float limit) const { return std::min(std::fabs(x1 - x0), std::fabs(y1 - y0)) <= limit; }

// Never negative: outside it is the straight distance to the box, inside the gap to the nearest
// side. For a box from 0 to 10 on both axes, (13, 14) gives 5 and (5, 2) gives 2.
float Box::distance_to(Point p) const {
    const float dx = std::max(p.x - x1, x0 - p.x);
    const float dy = std::max(p.y - y1, y0 - p.y);
    if (dx > 0.0f || dy > 0.0f) {
        float sum = 0.0f;
        if (dx > 0.0f) sum += dx * dx;
        if (dy > 0.0f) sum += dy * dy;
        return std::sqrt(sum);
    }
    return std::min({p.x - x0, x1 - p.x, p.y - y0, y1 - p.y});
}

namespace {

// Narrows [lo, hi] to the parameters where a + t * d lies strictly inside
// (min, max); false when that leaves nothing.
bool clip_axis(float a, float d, float min, float max, float& lo, float& hi) {
    // A segment that does not move along this axis is wholly inside or outside, and dividing by d
    // would fail. Otherwise the result is true even if lo passes hi, which the caller must test.
    if (d == 0.0f) return min < a && a < max;
    float t0 = (min - a) / d;
    float t1 = (max - a) / d;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    return true;
}

}  // namespace

// A positive margin shrinks the box, the opposite of inflated. A box 4 wide with margin 3 turns
// inside out and is never hit.
bool Box::segment_hits(Point a, Point b, float margin) const {
    const float sx0 = x0 + margin;
    const float sy0 = y0 + margin;
    const float sx1 = x1 - margin;
    const float sy1 = y1 - margin;
    if (!std::isfinite(sx0) || !std::isfinite(sy0) || !std::isfinite(sx1) || !std::isfinite(sy1)) return false;
    if (sx0 > sx1 || sy0 > sy1) return false;
    if (!a.finite() || !b.finite()) return false;
    float lo = 0.0f;
    float hi = 1.0f;
    if (!clip_axis(a.x, b.x - a.x, sx0, sx1, lo, hi)) return false;
    if (!clip_axis(a.y, b.y - a.y, sy0, sy1, lo, hi)) return false;
    // Strict, so touching a corner or running along a side is no hit.
    return lo < hi;
}

}  // namespace lumaret::router
