/*
 * Finds where the line from a rectangle's centre toward a point crosses the border, scaling the
 * offset by the nearer of its two side crossings.
 */
#include "diagram/geometry/border_point.hpp"

#include <algorithm>
#include <cmath>

namespace diagram::geometry {

glm::vec2 border_point_toward(glm::vec2 position, glm::vec2 size, glm::vec2 point) noexcept {
    constexpr float kTiny = 0.001f;
    const glm::vec2 centre = position + size * 0.5f;
    const glm::vec2 d = point - centre;
    if (std::fabs(d.x) < kTiny && std::fabs(d.y) < kTiny) return centre;
    // The clamp avoids dividing by zero on an axis-aligned offset; a point inside gives a factor
    // above 1 and moves outward.
    const float tx = size.x * 0.5f / std::max(std::fabs(d.x), kTiny);
    const float ty = size.y * 0.5f / std::max(std::fabs(d.y), kTiny);
    return centre + d * std::min(tx, ty);
}

}  // namespace diagram::geometry
