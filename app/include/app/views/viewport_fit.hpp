#pragma once

// Fitting the diagram into the canvas and restoring a saved view.

#include <cstdint>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "app/shell/viewport_geometry.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

// Canvas-local pixels = diagram units x zoom + the margin - the scroll
// offset; the margin is the canvas size plus 40 on each axis.
glm::vec2 canvas_scroll_margin(glm::vec2 canvas_size) noexcept;

// Sizes the scrolled content to the zoomed diagram with a margin of the
// canvas size plus 40 on each side, keeps the diagram in place when the
// canvas changes size and centres it while a centring is pending.
void sync_canvas_viewport(AppState& app, ui2::UIContext& ui);

// Zooms to the fit of the active diagram into the canvas, not below the
// minimum, and centres it; false when there is no canvas or nothing to fit.
bool zoom_to_fit(AppState& app, ui2::UIContext& ui, float min_zoom);

// Applies the saved view waiting for the canvas and forgets it.
void apply_pending_camera(AppState& app, ui2::UIContext& ui);

// Scrolls the pending reveal's element or edge into the middle of the
// canvas once the canvas is ready, or drops a request that no longer fits
// what is shown.
void reveal_pending_target(AppState& app, ui2::UIContext& ui);

// Per axis: clamped to [0, maximum] where the element scrolls, else 0.
// True when the offset changed.
bool set_scroll_offset_clamped(ui2::UIContext& ui, std::uint32_t element, glm::vec2 offset);

}  // namespace app
