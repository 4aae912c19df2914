#pragma once

#include <limits>

#include <glm/vec2.hpp>

#include "ui2/rect.hpp"

namespace diagram::geometry {

// A box grown by what it includes. A fresh one is empty: its minimum lies
// above its maximum until something is included.
struct Bounds {
    float min_x = std::numeric_limits<float>::max();
    float min_y = std::numeric_limits<float>::max();
    float max_x = -std::numeric_limits<float>::max();
    float max_y = -std::numeric_limits<float>::max();

    // Grows the box to hold the rectangle at position (top-left) with size.
    // A NaN coordinate leaves the box as it was.
    void include_rect(glm::vec2 position, glm::vec2 size);
    void include_point(glm::vec2 point);
    bool is_empty() const { return min_x > max_x; }

    bool operator==(const Bounds&) const = default;
};

// The corners of the rectangle, and the rectangle between the corners.
Bounds bounds_of(const ui2::Rect& rect);
ui2::Rect rect_of(const Bounds& bounds);

// a when it is greater than 0, else b; a NaN is never chosen.
float positive_or(float a, float b);
// a when it is greater than 0, else b when it is, else c (c is not tested).
float first_positive(float a, float b, float c);

// The extent (width, height) of the first candidate pair that is set: the
// height is the first positive of a.x, a.y and b.x (b.x untested); the width
// is c.x when positive, else that height, plus b.y.
glm::vec2 pick_first_positive_extent(glm::vec2 a, glm::vec2 b, glm::vec2 c);
inline glm::vec2 swap_xy(glm::vec2 p) { return {p.y, p.x}; }

// The frame around the content from corner a to corner b: margins.x above,
// margins.y left, right and below; a frame narrower than min_width widens to
// it evenly on both sides.
ui2::Rect padded_box_min_width(glm::vec2 a, glm::vec2 b, glm::vec2 margins, float min_width);

// A square of side min(size, box width), centred across the box and in a
// band of height size at its top.
ui2::Rect icon_square_in_box(const ui2::Rect& box, float size);

}  // namespace diagram::geometry
