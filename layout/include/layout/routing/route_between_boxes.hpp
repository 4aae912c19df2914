#pragma once

#include <span>

#include <glm/vec2.hpp>

#include "diagram/geometry/bounds.hpp"
#include "diagram/layout/layout_result.hpp"

namespace diagram::layout {

// How far outside an obstacle's side a detour runs.
inline constexpr float kBoxDetourClearance = 12.0f;

// An orthogonal route from box a to box b, each given by its centre and half
// size, that keeps out of the obstacles. It leaves a through the side facing
// b and enters b through the side facing a, horizontally first when the
// centres lie at least as far apart across as down, with its middle run
// halfway between the two sides. When that route crosses an obstacle, the
// first clear detour along a line 12 outside an obstacle's side is taken,
// the lines nearest the midpoint between the centres first; when none is
// clear, the plain route. The ends' own boxes must not be among the
// obstacles.
RoutePoints route_between_boxes(glm::vec2 a_centre, glm::vec2 a_half, glm::vec2 b_centre, glm::vec2 b_half,
                                std::span<const geometry::Bounds> obstacles);

}  // namespace diagram::layout
