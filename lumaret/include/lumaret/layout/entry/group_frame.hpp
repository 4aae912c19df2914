#pragma once

#include <limits>

#include "lumaret/layout/entry/layered_records.hpp"

// The frame of a group around the boxes of its content.
namespace lumaret::layout {

// Least and greatest corner of a set of boxes; empty until extended.
struct Bounds {
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    float maxX = -std::numeric_limits<float>::max();
    float maxY = -std::numeric_limits<float>::max();

    bool valid() const { return !(maxX < minX); }
};

// Grows the bounds over a box; a NaN coordinate leaves them as they are.
// Returns the new maxY.
float extendBounds(float& minX, float& minY, float& maxX, float& maxY, float x, float y, float width,
                   float height);
inline void extendBounds(Bounds& bounds, const Rect& box) {
    extendBounds(bounds.minX, bounds.minY, bounds.maxX, bounds.maxY, box.x, box.y, box.width, box.height);
}

// The frame around content from (minX, minY) to (maxX, maxY): insetTop above,
// insetSide on the other three sides, at least minWidth wide with the content
// centred.
Rect groupBox(float minX, float minY, float maxX, float maxY, float insetTop, float insetSide, float minWidth);
inline Rect groupBox(const Bounds& bounds, float insetTop, float insetSide, float minWidth) {
    return groupBox(bounds.minX, bounds.minY, bounds.maxX, bounds.maxY, insetTop, insetSide, minWidth);
}

}  // namespace lumaret::layout
