#pragma once

#include <array>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace diagram::interaction {

// On the rectangle (x, y, width, height) grown by margin on every side: the
// corners top-left, top-right, bottom-right, bottom-left, then the
// midpoints of the top, right, bottom and left sides.
std::array<glm::vec2, 8> handle_points(const glm::vec4& rect, float margin) noexcept;

}  // namespace diagram::interaction
