#pragma once

// Feedback drawn over the diagram: the selected node's handles, the edge
// being connected, the marquee, the alignment guides, the history banner and
// the veil of a pending layout.

#include "app/app_state.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace app {

struct RenderOptions;

// z is the layer above the whole diagram; the guides draw at 9990 to 9992
// whatever it is.
void draw_canvas_status_overlay(const AppState& app, ui2::IUIRenderContext& context,
                                const diagram::render::RenderViewport& view, const ui2::Rect& canvas_rect, int z,
                                const RenderOptions& options);

// The guides of the node drag in progress with their distance labels.
void draw_alignment_guides(const AppState& app, ui2::IUIRenderContext& context);

}  // namespace app
