#pragma once

// Painting the active document's diagram into a render context, as the
// canvas and the exports do.

#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "app/views/content_bounds.hpp"
#include "diagram/render/text_carrier.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {
class IUIRenderContext;
}
namespace diagram::render {
class OpacityLayerTarget;
}

namespace app {

struct RenderOptions {
    bool suppress_grid = false;
    bool suppress_selection = false;
    bool suppress_controls = false;  // the canvas's own buttons, such as group toggles
    diagram::render::LabelImageRenderer draw_image;  // empty: images are not drawn
    // Where translucent groups are composited; null: no group layers.
    diagram::render::OpacityLayerTarget* opacity_layers = nullptr;
};

// True for a title the kind does not draw itself.
bool draws_generic_title(diagram::DiagramType kind, std::string_view title) noexcept;

// The largest rectangle of the size's proportions centred in the target.
ui2::Rect fit_aspect_rect(const ui2::Rect& target, glm::vec2 size);

// The diagram alone, by its kind.
void render_active_diagram(const AppState& app, ui2::IUIRenderContext& context,
                           const diagram::render::RenderViewport& viewport, int z, const RenderOptions& options);

// The view of the active document into the area: the diagram, then the
// overlays unless the options suppress them.
void paint_canvas_view(const AppState& app, ui2::IUIRenderContext& context,
                       const diagram::render::RenderViewport& viewport, const ui2::Rect& area, int z,
                       glm::vec2 pointer, const RenderOptions& options);

}  // namespace app
