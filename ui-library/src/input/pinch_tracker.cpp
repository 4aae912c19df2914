/*
 * The distance between two touch points is turned into a relative change from one update to the
 * next, and any other pointer count ends the pinch.
 */
#include "ui2/input/pinch_tracker.hpp"

#include <cmath>

namespace ui2::input {

float PinchTracker::update(float x0, float y0, float x1, float y1, int pointer_count) noexcept {
    if (pointer_count != 2) {
        active_ = false;
        return 0.0f;
    }
    const float d = std::sqrt((y1 - y0) * (y1 - y0) + (x1 - x0) * (x1 - x0));
    const bool was_active = active_;
    active_ = true;
    const float previous = last_distance_;
    last_distance_ = d;
    // The first update only sets the baseline and returns 0. A previous distance near zero does
    // too, avoiding a huge ratio. Going from 100 to 110 returns 0.1.
    return was_active && previous > 1e-6f ? (d - previous) / previous : 0.0f;
}

}  // namespace ui2::input
