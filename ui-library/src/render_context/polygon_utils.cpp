/*
 * Tests polygons for convexity and reorders their points so that the signed area is not negative.
 */
#include "ui2/render_context/polygon_utils.hpp"

#include <algorithm>
#include <cmath>

namespace ui2::detail {

bool polygon_is_convex(const glm::vec2* p, std::size_t n) {
    if (n <= 2) return false;
    bool have_sign = false;
    bool positive = false;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = p[i];
        const glm::vec2 b = p[(i + 1) % n];
        const glm::vec2 c = p[(i + 2) % n];
        const float t = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        // Nearly straight corners have no usable turn direction and are skipped, so extra points
        // along an edge do not make a polygon count as concave.
        if (std::fabs(t) <= 0.0001f) continue;
        if (!have_sign) {
            have_sign = true;
            positive = t > 0.0f;
        } else if ((t > 0.0f) != positive) {
            return false;
        }
    }
    return true;
}

float polygon_signed_area(const glm::vec2* p, std::size_t n) {
    if (n == 0) return 0.0f;
    float sum = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = p[i];
        const glm::vec2 b = p[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum * 0.5f;
}

void normalize_polygon_winding(glm::vec2* p, std::size_t n) {
    if (n < 2 || !(polygon_signed_area(p, n) < 0.0f)) return;
    // Keeps the first point in place while flipping the direction: a, b, c, d becomes a, d, c, b.
    std::reverse(p + 1, p + n);
}

void normalize_polygon_winding(std::vector<glm::vec2>& points) {
    normalize_polygon_winding(points.data(), points.size());
}

}  // namespace ui2::detail
