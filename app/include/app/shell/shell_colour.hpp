#pragma once

// Opaque colours of the shell, written as sRGB bytes.

#include <glm/vec4.hpp>

namespace app {

constexpr glm::vec4 rgb(float r, float g, float b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

}  // namespace app
