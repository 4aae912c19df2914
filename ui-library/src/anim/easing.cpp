/*
 * Maps progress t to an eased value for the curve chosen by Easing::kind. ease settles both ends
 * first, so the formulas only see t strictly between 0 and 1. Back and elastic curves can leave
 * the range 0 to 1 on the way.
 */
#include "ui2/anim/easing.hpp"

#include <cmath>

namespace ui2 {
namespace {

// Four parabola pieces that meet at the bounces. For t = 0.5 the second piece applies: u is about
// -0.04545, so the result is 7.5625 * 0.002066 + 0.75, about 0.7656.
float out_bounce(float t) noexcept {
    constexpr float n = 7.5625f;
    if (t < 0.36363637f) return n * t * t;
    if (t < 0.72727275f) {
        const float u = t - 0.54545456f;
        return n * u * u + 0.75f;
    }
    if (t < 0.90909094f) {
        const float u = t - 0.8181818f;
        return n * u * u + 0.9375f;
    }
    const float u = t - 0.95454544f;
    return n * u * u + 0.984375f;
}

// One coordinate of a cubic Bezier whose end points are 0 and 1, which is why the first term
// vanishes and the last has no factor.
float bezier_coord(float s, float p1, float p2) noexcept {
    const float r = 1.0f - s;
    return 3.0f * r * r * s * p1 + 3.0f * r * s * s * p2 + s * s * s;
}

float bezier_slope(float s, float p1, float p2) noexcept {
    const float r = 1.0f - s;
    return 3.0f * r * r * p1 + 6.0f * r * s * (p2 - p1) + 3.0f * s * s * (1.0f - p2);
}

// The curve gives x and y in terms of s, so s is first solved from x(s) = t and then put into y.
// Newton's method gets up to seven updates, with bisection as the fallback.
float cubic_bezier(const Easing& e, float t) noexcept {
    constexpr float tolerance = 0.0001f;
    float s = t;
    for (int step = 0;; ++step) {
        if (std::fabs(bezier_coord(s, e.x1, e.x2) - t) < tolerance) return bezier_coord(s, e.y1, e.y2);
        if (step == 7) break;
        const float slope = bezier_slope(s, e.x1, e.x2);
        // Dividing by a nearly flat slope would throw s far out of range, so bisection takes over.
        if (std::fabs(slope) < 0.000001f) break;
        s = s - (bezier_coord(s, e.x1, e.x2) - t) / slope;
    }
    // Bisection: the bracket halves each round, so this ends.
    float lo = 0.0f;
    float hi = 1.0f;
    s = t;
    for (;;) {
        if (bezier_coord(s, e.x1, e.x2) < t) {
            if (hi - s <= tolerance) {
                s = (hi + s) / 2.0f;
                break;
            }
            lo = s;
            s = (hi + s) / 2.0f;
        } else {
            if (s - lo <= tolerance) {
                s = (lo + s) / 2.0f;
                break;
            }
            hi = s;
            s = (lo + s) / 2.0f;
        }
    }
    return bezier_coord(s, e.y1, e.y2);
}

}  // namespace

float ease(const Easing& easing, float t) noexcept {
    // Written as a negation so that NaN also returns 0.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    using K = Easing::Kind;
    switch (easing.kind) {
        case K::EaseInCubic:
            return t * t * t;
        case K::EaseOutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case K::EaseInOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u * 0.5f;
        }
        case K::EaseOutBack: {
            const float u = t - 1.0f;
            return 1.0f + 2.70158f * u * u * u + 1.70158f * u * u;
        }
        case K::EaseInBack:
            return t * t * (2.70158f * t - 1.70158f);
        case K::EaseInOutBack: {
            if (t < 0.5f) {
                const float x = 2.0f * t;
                // Dips below zero early on: t = 0.25 gives x = 0.5 and a result of about -0.0997.
                return (3.5949094f * x - 2.5949094f) * x * x * 0.5f;
            }
            const float y = 2.0f * t - 2.0f;
            return ((3.5949094f * y + 2.5949094f) * y * y + 2.0f) * 0.5f;
        }
        case K::EaseOutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * 2.0944f) + 1.0f;
        case K::EaseInElastic:
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * 2.0944f);
        case K::EaseOutBounce:
            return out_bounce(t);
        case K::EaseInBounce:
            return 1.0f - out_bounce(1.0f - t);
        case K::CubicBezier:
            return cubic_bezier(easing, t);
        case K::Linear:
        default:
            return t;
    }
}

}  // namespace ui2
