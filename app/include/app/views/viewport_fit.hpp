#pragma once

// Fitting the diagram into the canvas and restoring a saved view.

#include <glm/vec2.hpp>

#include "app/app_state.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

// The zoom that shows content of that size inside the canvas less the
// margin on each side, between 0.05 and 1.0.
float fit_zoom(glm::vec2 content, glm::vec2 canvas, float margin) noexcept;

// Zooms to the fit of the active diagram into the canvas, not below the
// minimum; false when there is no canvas or nothing to fit.
bool zoom_to_fit(AppState& app, ui2::UIContext& ui, float min_zoom);

// Applies the saved view waiting for the canvas and forgets it.
void apply_pending_camera(AppState& app, ui2::UIContext& ui);

}  // namespace app
