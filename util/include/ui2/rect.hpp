#pragma once

// The rectangle record of the UI library, shared with the layers below it
// that measure and place boxes.
namespace ui2 {

// Axis-aligned rectangle: top-left corner and size (y down).
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace ui2
