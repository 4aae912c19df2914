#pragma once

// Zoom, pan and fit of a diagram card's canvas, and the canvas's draw
// callback that records the diagram once and replays it while the zoom and
// the draw layer stay the same.

#include <array>
#include <functional>
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/markdown/diagram_block.hpp"

namespace ui2 {
class IUIRenderContext;
class UIContext;
struct Rect;
}  // namespace ui2

namespace diagram::markdown {

// Zoom range of the card toolbar.
inline constexpr float kCardMinZoom = 0.1f;
inline constexpr float kCardMaxZoom = 4.0f;

// Zooms by factor within [min_zoom, max_zoom], keeping point fixed.
void zoom_at(DiagramBlockViewport& viewport, glm::vec2 point, float factor, float min_zoom, float max_zoom);
void pan_by(DiagramBlockViewport& viewport, glm::vec2 delta);
// By 1.2 and 1/1.2 about the centre of the last fitted canvas.
void zoom_in(DiagramBlockViewport& viewport, float min_zoom, float max_zoom);
void zoom_out(DiagramBlockViewport& viewport, float min_zoom, float max_zoom);
void request_fit(DiagramBlockViewport& viewport);
// bounds: left, top, right, bottom. Never enlarges past zoom 1.
void fit_viewport(const std::array<float, 4>& bounds, DiagramBlockViewport& viewport, glm::vec2 canvas);
float diagram_card_height(const std::array<float, 4>& bounds, bool toolbar, float available_width, float min_height,
                          float max_height);

// Shows the source panel instead of the canvas, or back.
void toggle_source(ui2::UIContext& ui, DiagramBlockRenderState& state);

using CanvasRenderFn = std::function<void(ui2::IUIRenderContext&, const ui2::Rect&, int)>;

// The viewport must outlive the callback.
CanvasRenderFn make_diagram_block_renderer(std::shared_ptr<const DiagramBlockContent> content,
                                           DiagramBlockViewport* viewport);

}  // namespace diagram::markdown
