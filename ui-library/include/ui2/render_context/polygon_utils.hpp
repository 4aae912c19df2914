#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

namespace ui2::detail {

// Closed polygons; the point after the last is the first.

// True when every turn that is not nearly straight has the same sign.
// Two points or fewer are not convex; all-collinear points are.
bool polygon_is_convex(const glm::vec2* points, std::size_t count);

// Shoelace area; positive for counter-clockwise in y-up coordinates.
float polygon_signed_area(const glm::vec2* points, std::size_t count);

// Reverses all points but the first when the signed area is negative.
void normalize_polygon_winding(std::vector<glm::vec2>& points);
void normalize_polygon_winding(glm::vec2* points, std::size_t count);

}  // namespace ui2::detail
