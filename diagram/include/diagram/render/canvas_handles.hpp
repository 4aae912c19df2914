#pragma once

// The canvas's handles around a selected node and the line of an edge being
// connected. Handle sizes are pixels and do not follow the zoom.

#include <array>

#include <glm/vec2.hpp>

#include "diagram/render/viewport.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

// The first four points: 10 pixel squares, filled at z + 10, outlined at z + 11.
void draw_corner_handles(ui2::IUIRenderContext& context, const std::array<glm::vec2, 8>& points,
                         const RenderViewport& view, int z);
// The last four points: discs of 6 pixels, filled at z + 10, ringed at z + 11.
void draw_port_handles(ui2::IUIRenderContext& context, const std::array<glm::vec2, 8>& points,
                       const RenderViewport& view, int z);
// A dashed line between two diagram points at z + 20.
void draw_dashed_segment(ui2::IUIRenderContext& context, glm::vec2 from, glm::vec2 to, const RenderViewport& view,
                         int z);

}  // namespace diagram::render
