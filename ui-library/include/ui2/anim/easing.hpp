#pragma once

// Easing curves: map the elapsed fraction of a run to the fraction of the way
// from start to target.

#include <cstdint>

namespace ui2 {

struct Easing {
    enum class Kind : uint8_t {
        Linear = 0,
        EaseInCubic = 1,
        EaseOutCubic = 2,
        EaseInOutCubic = 3,
        EaseOutBack = 4,
        EaseInBack = 5,
        EaseInOutBack = 6,
        EaseOutElastic = 7,
        EaseInElastic = 8,
        EaseOutBounce = 9,
        EaseInBounce = 10,
        CubicBezier = 11,  // other values behave as Linear
    };

    Kind kind = Kind::Linear;
    // Inner control points of a cubic Bezier from (0, 0) to (1, 1); read only
    // by CubicBezier.
    float x1 = 0.25f;
    float y1 = 0.1f;
    float x2 = 0.25f;
    float y2 = 1.0f;
};

// t <= 0 (or NaN) gives 0 and t >= 1 gives 1 for every kind; the overshooting
// kinds overshoot only inside the run. Allocates nothing.
float ease(const Easing& easing, float t) noexcept;

}  // namespace ui2
