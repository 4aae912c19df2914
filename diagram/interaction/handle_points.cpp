/*
 * Computes eight handle points around a rectangle grown by a margin: the corners clockwise from
 * top left, then the edge middles clockwise from the top.
 */
#include "diagram/interaction/handle_points.hpp"

namespace diagram::interaction {

std::array<glm::vec2, 8> handle_points(const glm::vec4& rect, float margin) noexcept {
    const float left = rect.x - margin;
    const float top = rect.y - margin;
    const float right = rect.x + rect.z + margin;
    const float bottom = rect.y + rect.w + margin;
    // The margin cancels out here: x 10, width 100 and margin 5 give 5 and 115, with the middle at
    // 60.
    const float mid_x = (left + right) * 0.5f;
    const float mid_y = (top + bottom) * 0.5f;
    return {glm::vec2{left, top},    {right, top},   {right, bottom}, {left, bottom},
            glm::vec2{mid_x, top},   {right, mid_y}, {mid_x, bottom}, {left, mid_y}};
}

}  // namespace diagram::interaction
