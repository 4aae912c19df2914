#pragma once

#include <glm/vec2.hpp>

#include "diagram/render/viewport.hpp"

namespace app {

// The last pointer position over the canvas, for lookups made later (the
// edge a right click names in a mixed view).
struct LastHover {
    glm::vec2 canvas_point{0.0f, 0.0f};
    glm::vec2 local_position{0.0f, 0.0f};  // pointer minus the canvas element's position
    diagram::render::RenderViewport viewport;
};

}  // namespace app
