#pragma once

// Diagram units to screen pixels under a viewport, for the scene passes.

#include <glm/vec2.hpp>

#include "diagram/render/viewport.hpp"
#include "ui2/render_context/types.hpp"

namespace diagram::render {

inline glm::vec2 to_view(glm::vec2 p, const RenderViewport& view) noexcept { return p * view.zoom + view.offset; }

inline ui2::Rect to_view(const ui2::Rect& r, const RenderViewport& view) noexcept {
    return {r.x * view.zoom + view.offset.x, r.y * view.zoom + view.offset.y, r.width * view.zoom,
            r.height * view.zoom};
}

}  // namespace diagram::render
