/*
 * Grows min/max boxes to cover rectangles and points, converts them to and from origin-and-size
 * rectangles, and derives padded or icon boxes from corners, margins and fallback sizes.
 */
#include "diagram/geometry/bounds.hpp"

namespace diagram::geometry {

void Bounds::include_rect(glm::vec2 position, glm::vec2 size) {
    // Written as "if below" so that a NaN, which compares false, changes nothing.
    if (position.x < min_x) min_x = position.x;
    if (position.y < min_y) min_y = position.y;
    if (position.x + size.x > max_x) max_x = position.x + size.x;
    if (position.y + size.y > max_y) max_y = position.y + size.y;
}

void Bounds::include_point(glm::vec2 point) { include_rect(point, glm::vec2(0.0f)); }

Bounds bounds_of(const ui2::Rect& rect) { return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}; }

ui2::Rect rect_of(const Bounds& bounds) {
    return {bounds.min_x, bounds.min_y, bounds.max_x - bounds.min_x, bounds.max_y - bounds.min_y};
}

// A NaN in a compares false, so it yields b just as zero and negatives do.
float positive_or(float a, float b) { return a > 0.0f ? a : b; }

float first_positive(float a, float b, float c) {
    if (a > 0.0f) return a;
    if (b > 0.0f) return b;
    return c;
}

// With a = (0, 0), b = (5, 2) and c.x = 0, v is 5 and the result is (7, 5).
glm::vec2 pick_first_positive_extent(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    const float v = first_positive(a.x, a.y, b.x);
    return {(c.x > 0.0f ? c.x : v) + b.y, v};
}

// margins.x pads the top only; margins.y pads left, right and bottom. Corners (0, 0) and (10, 10)
// with margins (4, 2) give width 14; a minimum of 20 then moves x from -2 to -5, keeping the box
// centred.
ui2::Rect padded_box_min_width(glm::vec2 a, glm::vec2 b, glm::vec2 margins, float min_width) {
    const float top = margins.x;
    const float side = margins.y;
    ui2::Rect box{a.x - side, a.y - top, (b.x - a.x) + 2.0f * side, (b.y - a.y) + top + side};
    if (min_width - box.width > 0.0f) {
        box.x -= (min_width - box.width) / 2.0f;
        box.width = min_width;
    }
    return box;
}

// Vertical centring is within a band of height size at the box's top; box.height plays no part.
ui2::Rect icon_square_in_box(const ui2::Rect& box, float size) {
    const float m = size < box.width ? size : box.width;
    return {box.x + (box.width - m) / 2.0f, box.y + (size - m) / 2.0f, m, m};
}

}  // namespace diagram::geometry
