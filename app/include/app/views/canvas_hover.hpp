#pragma once

// What the pointer is over on the canvas, for the context menu and the
// highlight, and the diagonal cursor over a resize corner.

#include <string>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "app/views/canvas_click.hpp"

namespace ui2 {
class UIContext;
}
namespace ui2::input {
class IUIInputPlatform;
}

namespace app {

// The node, else the subgraph by its title band, else the behaviour's hit;
// empty when none.
std::string hover_node_id_at(AppState& app, glm::vec2 local, const diagram::render::RenderViewport& viewport);

// While a drag, connect or resize runs, or off the canvas, nothing counts as hovered.
void update_canvas_hover(AppState& app, ui2::UIContext& ui, const CanvasPointer& pointer);

// The corner cursor while a resize runs or the pointer is over a corner of
// the single selected node; otherwise the platform's override is dropped once.
void update_canvas_cursor(AppState& app, ui2::UIContext& ui, const CanvasPointer& pointer,
                          ui2::input::IUIInputPlatform* platform);

}  // namespace app
