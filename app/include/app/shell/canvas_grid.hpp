#pragma once

#include <cstdint>

#include "diagram/render/viewport.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace app {

struct CanvasGridSettings {
    bool grid_visible = true;
    float grid_cell_size = 20.0f;  // diagram units
    std::int32_t grid_subdivisions = 4;
};

// Lines of the grid over the canvas rectangle: every cell, and its
// subdivisions while they are far enough apart to see. Nothing when the grid
// is hidden or the cell size is not positive.
void draw_canvas_grid(ui2::IUIRenderContext& context, const ui2::Rect& canvas_rect,
                      const diagram::render::RenderViewport& view, const CanvasGridSettings& grid, int z);

}  // namespace app
