#pragma once

// Placement of satellites beside their target elements.

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"

namespace ui2 {

struct AnchorPlacement {
    AnchorSide side = AnchorSide::Below;
    float tail_offset = 0.0f;
    glm::vec2 position{0.0f};
};

// Places a satellite on the preferred side of a target, flipped when it does not
// fit and clamped into the viewport. clearance is (largest corner radius, tail
// width). Unset and unknown sides are treated as below.
AnchorPlacement place_anchored(glm::vec2 target_position, glm::vec2 target_size, glm::vec2 satellite_size,
                               glm::vec2 viewport, AnchorSide side, glm::vec2 align, float gap, glm::vec2 clearance);

struct AnchorTailPoint {
    AnchorSide side = AnchorSide::Below;
    glm::vec2 point{0.0f};
    glm::vec2 direction{0.0f};  // from the satellite towards the target
    float tail_width = 0.0f;
};

}  // namespace ui2
