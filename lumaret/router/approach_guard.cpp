/*
 * Sets up zones in front of a route's target side and tells a search which points and steps they
 * rule out. build_approach_guard fills the boxes and directions once, and the queries only read
 * them. The bits are kept per axis so that a lattice search can compute them once for a column and
 * a row and combine them with an AND.
 */
#include "lumaret/router/approach_guard.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumaret::router {

namespace {

constexpr float kTolerance = 0.001f;

bool inside_grown(float v, float lo, float hi) { return v >= lo - kTolerance && v <= hi + kTolerance; }

// A point on the edge is outside here but inside for inside_grown: in the range 0 to 10, the value
// 10 fails this test and passes that one.
bool strictly_inside(float v, float lo, float hi) { return v > lo + kTolerance && v < hi - kTolerance; }

bool strictly_inside(const Box& b, Point p) {
    return strictly_inside(p.x, b.x0, b.x1) && strictly_inside(p.y, b.y0, b.y1);
}

std::uint8_t axis_bits(float v, float keep_lo, float keep_hi, float tip_lo, float tip_hi, float front_lo,
                       float front_hi) {
    // Each bit stands for one box, so after the AND it survives only where both coordinates lie in
    // that box.
    return static_cast<std::uint8_t>(strictly_inside(v, keep_lo, keep_hi) | inside_grown(v, tip_lo, tip_hi) << 1 |
                                     inside_grown(v, front_lo, front_hi) << 2);
}

float dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }

}  // namespace

Box empty_guard_box() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // The bounds are inverted, so no finite coordinate passes a range test.
    return {inf, inf, -inf, -inf};
}

bool ApproachGuard::blocks(Point p) const { return (x_bits(p.x) & y_bits(p.y)) == kBlockedBits; }

std::uint8_t ApproachGuard::x_bits(float x) const {
    return axis_bits(x, keep_out.x0, keep_out.x1, tip_line.x0, tip_line.x1, front_strip.x0, front_strip.x1);
}

std::uint8_t ApproachGuard::y_bits(float y) const {
    return axis_bits(y, keep_out.y0, keep_out.y1, tip_line.y0, tip_line.y1, front_strip.y0, front_strip.y1);
}

bool ApproachGuard::runs_backward(Point step) const { return dot(step, source_dir) < -kTolerance; }

bool ApproachGuard::leaves_target(Point step) const { return dot(step, target_dir) > kTolerance; }

ApproachGuard build_approach_guard(Side source_side, Side target_side, const Box& t, std::span<const Point> points,
                                   float margin, float depth) {
    ApproachGuard guard;
    guard.source_dir = side_normal(source_side);
    guard.target_dir = side_normal(target_side);
    switch (target_side) {
        case Side::Left: guard.keep_out = {t.x0 - depth, t.y0 - margin, t.x0, t.y1 + margin}; break;
        // A target of 0, 0, 100, 40 with margin 8 and depth 20 gives 100, -8, 120, 48.
        case Side::Right: guard.keep_out = {t.x1, t.y0 - margin, t.x1 + depth, t.y1 + margin}; break;
        case Side::Top: guard.keep_out = {t.x0 - margin, t.y0 - depth, t.x1 + margin, t.y0}; break;
        case Side::Bottom: guard.keep_out = {t.x0 - margin, t.y1, t.x1 + margin, t.y1 + depth}; break;
        default: guard.keep_out = {}; break;
    }
    const Box& k = guard.keep_out;
    const bool any_inside = std::any_of(points.begin(), points.end(), [&](Point p) { return strictly_inside(k, p); });
    // An empty span also returns here, so front() below has a point to read.
    if (!any_inside) return guard;

    const Point p = points.front();
    // If the front point lies outside the zone, the bounds come out reversed, such as 100 to 90,
    // and the line matches nothing.
    if (std::fabs(guard.source_dir.x) > std::fabs(guard.source_dir.y))
        guard.tip_line = {std::max(k.x0, p.x), k.y0, std::min(k.x1, p.x), k.y1};
    else
        guard.tip_line = {k.x0, std::max(k.y0, p.y), k.x1, std::min(k.y1, p.y)};
    if (target_side == Side::Top || target_side == Side::Bottom)
        guard.front_strip = {t.x0, k.y0, t.x1, k.y1};
    else
        guard.front_strip = {k.x0, t.y0, k.x1, t.y1};
    return guard;
}

AxisClass axis_class(Point direction) {
    // x is tested first, so a diagonal counts as x.
    if (std::fabs(direction.x) > kTolerance) return AxisClass::x;
    if (std::fabs(direction.y) > kTolerance) return AxisClass::y;
    return AxisClass::none;
}

}  // namespace lumaret::router
