#pragma once

namespace ui2::input {

// Relative change of the distance between two pointers from frame to frame.
class PinchTracker {
public:
    // 0 unless this and the previous update both saw exactly two pointers.
    float update(float x0, float y0, float x1, float y1, int pointer_count) noexcept;
    bool active() const noexcept { return active_; }

private:
    float last_distance_ = 0.0f;
    bool active_ = false;
};

}  // namespace ui2::input
