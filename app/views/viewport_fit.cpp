#include "app/views/viewport_fit.hpp"

#include <algorithm>
#include <cmath>

#include "app/canvas/canvas_view.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace app {

namespace {

constexpr float kFitMargin = 40.0f;

}  // namespace

float fit_zoom(glm::vec2 content, glm::vec2 canvas, float margin) noexcept {
    const float room_x = std::max(0.0f, canvas.x - 2.0f * margin);
    const float room_y = std::max(0.0f, canvas.y - 2.0f * margin);
    const float zoom = std::min(room_x / content.x, room_y / content.y);
    if (!std::isfinite(zoom)) return 1.0f;
    return std::clamp(zoom, 0.05f, 1.0f);
}

bool zoom_to_fit(AppState& app, ui2::UIContext& ui, float min_zoom) {
    const ui2::Element* canvas = app.canvas_element != 0 ? ui.find_element(app.canvas_element) : nullptr;
    const std::optional<ContentBounds> bounds = active_diagram_content_bounds(app);
    if (canvas == nullptr || !bounds || !(bounds->size.x > 0.0f) || !(bounds->size.y > 0.0f)) return false;
    if (!(canvas->computed_size.x > 0.0f) || !(canvas->computed_size.y > 0.0f)) return false;
    app.view.zoom = std::max(min_zoom, fit_zoom(bounds->size, canvas->computed_size, kFitMargin));
    ++app.view.view_generation;
    return true;
}

void apply_pending_camera(AppState& app, ui2::UIContext& ui) {
    std::optional<ViewportState>& pending = app.view_navigation.pending_viewport;
    if (!pending) return;
    const ViewportState restore = *std::exchange(pending, std::nullopt);
    if (restore.zoom > 0.0f) app.view.zoom = restore.zoom;
    if (app.canvas_element != 0 && ui.contains(app.canvas_element)) {
        if (ui2::ScrollTrait* scroll = ui.try_trait<ui2::ScrollTrait>(app.canvas_element)) {
            scroll->offset = {restore.pan_x, restore.pan_y};
        }
    }
    ++app.view.view_generation;
}

}  // namespace app
