/*
 * Recognizes double clicks, either on a repeated key or on two nearby positions, using a clock
 * passed in by the caller; a last_time of -1 means no first click is waiting.
 */
#include "app/views/canvas_click_tracker.hpp"

namespace app {

namespace {

constexpr float kDoubleClickDistanceSquared = 400.0f;  // 20 pixels

}  // namespace

bool DoubleClickTracker::register_click(std::string_view key, float now) {
    if (key.empty()) {
        reset();
        return false;
    }
    if (key == last_key && last_time >= 0.0f && now - last_time < kDoubleClickSeconds) {
        // Forgetting the pair makes a third quick click start a new pair instead of reporting
        // another double click.
        reset();
        return true;
    }
    last_time = now;
    last_key.assign(key);
    return false;
}

void DoubleClickTracker::reset() {
    last_time = -1.0f;
    last_key.clear();
}

bool PointClickTracker::register_click(glm::vec2 position, float now) {
    const glm::vec2 apart = position - last_position;
    // The limit is exclusive: 12 across and 16 down gives 144 + 256 = 400, so that click starts a
    // new pair.
    if (last_time >= 0.0f && apart.x * apart.x + apart.y * apart.y < kDoubleClickDistanceSquared &&
        now - last_time < kDoubleClickSeconds) {
        last_time = -1.0f;
        return true;
    }
    last_time = now;
    last_position = position;
    return false;
}

void PointClickTracker::reset() {
    last_time = -1.0f;
    last_position = {0.0f, 0.0f};
}

}  // namespace app
