#pragma once

#include <glm/vec2.hpp>

namespace diagram::geometry {

// Where the ray from the box's centre towards the point leaves the box; the
// centre itself when the point lies within 0.001 of it.
glm::vec2 border_point_toward(glm::vec2 position, glm::vec2 size, glm::vec2 point) noexcept;

}  // namespace diagram::geometry
