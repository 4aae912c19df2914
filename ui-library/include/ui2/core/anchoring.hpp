#pragma once

// Placement of satellites beside their target elements.

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"

namespace ui2 {

struct AnchorPlacement {
    int32_t side = 2;  // 1 above, 2 below, 3 left, 4 right
    float tail_offset = 0.0f;
    glm::vec2 position{0.0f};
};

// Places a satellite on the preferred side of a target, flipped when it does not
// fit and clamped into the viewport. clearance is (largest corner radius, tail
// width). A side outside 1..4 is treated as 2 (below).
AnchorPlacement place_anchored(glm::vec2 target_position, glm::vec2 target_size, glm::vec2 satellite_size,
                               glm::vec2 viewport, int32_t side, glm::vec2 align, float gap, glm::vec2 clearance);

struct AnchorTailPoint {
    int32_t side = 2;
    glm::vec2 point{0.0f};
    glm::vec2 direction{0.0f};  // from the satellite towards the target
    float tail_width = 0.0f;
};

}  // namespace ui2
