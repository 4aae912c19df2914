#pragma once

#include "app/settings/app_settings.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace app {

// The background grid over the visible rectangle, in up to three levels of
// the zoom-dependent spacing, each at most 500 lines per direction.
// Nothing when the grid is hidden or the cell size is not positive.
void draw_canvas_grid(ui2::IUIRenderContext& context, const ui2::Rect& visible,
                      const diagram::render::RenderViewport& view, const CanvasSettings& grid, int z);

}  // namespace app
