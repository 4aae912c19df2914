#pragma once

// Wheel, pinch and drag-pan of the diagram canvas. Wheel amounts are fed
// into pending zoom and pan that the frame plays out with an ease.

#include <optional>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "app/shell/viewport_geometry.hpp"
#include "app/views/canvas_click.hpp"

namespace ui2 {
class UIContext;
}
namespace ui2::input {
class Input;
}

namespace app {

// The share of what is pending that a frame keeps: e^(-dt / 80 ms), with a
// 1/60 s frame when dt is not positive.
float canvas_ease_keep(float dt) noexcept;

// Once per frame, zoom before pan.
void step_canvas_zoom_smoothing(AppState& app, ui2::UIContext& ui, float dt);
void step_canvas_pan_smoothing(AppState& app, ui2::UIContext& ui, float dt);

// A pinch zooms at once about the pointer; the wheel feeds the pending zoom
// (with Ctrl, or a given amount) or the pending pan.
void handle_canvas_wheel(AppState& app, ui2::UIContext& ui, const ui2::input::Input& input,
                         const CanvasPointer& pointer, std::optional<float> wheel_zoom, float pinch_delta);

void handle_canvas_middle_button_pan(AppState& app, ui2::UIContext& ui, const ui2::input::Input& input,
                                     const CanvasPointer& pointer);
void handle_canvas_space_drag_pan(AppState& app, ui2::UIContext& ui, const ui2::input::Input& input,
                                  const CanvasPointer& pointer);

// The frame's canvas step: with no modal open, the wheel and the drag pans
// for the frame's input (when there is one), then the eased zoom and pan.
// A handler that meets a state it cannot read is logged, not thrown on.
void run_canvas_viewport_frame(AppState& app, ui2::UIContext& ui, const ui2::input::Input* input, float dt);

}  // namespace app
