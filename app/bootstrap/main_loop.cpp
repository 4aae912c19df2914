#include "app/bootstrap/main_loop.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "app/bootstrap/icon_registry.hpp"
#include "app/canvas/canvas_view.hpp"
#include "app/canvas/image_reference.hpp"
#include "app/export/raster_opacity_layers.hpp"
#include "app/preview/image_assets.hpp"
#include "app/settings/settings_store.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/assets/async_image_loader.hpp"
#include "ui2/runtime/ui_system.hpp"

namespace app {

namespace {

constexpr float kCanvasMargin = 24.0f;
constexpr int kIconsPerFrame = 4;

}  // namespace

void run_frame(AppState& app, MainLoopState& loop, ui2::runtime::UISystem& ui, float dt) {
    (void)loop;
    // Images that finished loading are drawn from the next canvas picture on.
    if (app.image_loader && !app.image_loader->process_completions().empty()) ++app.view.view_generation;
    // A save waits while the document is being changed.
    if (app.file_picker && !app.document_mutation_in_progress) app.file_picker->pump(app, ui.context());
    // Icons the last paint asked for are packed a few a frame; the next paint
    // finds them.
    if (app.icon_registry != nullptr && app.icon_registry->pack_pending(kIconsPerFrame)) {
        ++app.view.view_generation;
        ui.context().request_repaint();
    }
    save_deferred_settings(app, ui.input().mouse_down(0));
    // The timer counts frame time only while armed.
    step_autosave(app, app.autosave.armed ? dt : 0.0f);
}

bool save_deferred_settings(AppState& app, bool primary_button_down) {
    if (!app.settings_dirty || primary_button_down) return false;
    // Cleared first: a save that fails waits for the next change.
    app.settings_dirty = false;
    save_settings(app);
    return true;
}

bool CanvasPaintState::refresh_snapshot(const AppState& app, glm::vec2 canvas_size) {
    const bool changed = !valid || view_generation != app.view.view_generation ||
                         zoom != app.view.zoom || size != canvas_size;
    view_generation = app.view.view_generation;
    zoom = app.view.zoom;
    size = canvas_size;
    valid = true;
    return changed;
}

std::optional<std::uint64_t> CanvasPaintState::paint_hint() const {
    if (!valid || suppress_cache) return std::nullopt;
    return view_generation * 0x9E3779B97F4A7C15ull ^ std::bit_cast<std::uint32_t>(zoom);
}

std::optional<CanvasPlacement> place_diagram_in_canvas(const AppState& app, const ui2::Rect& canvas) {
    const std::optional<ContentBounds> bounds = active_diagram_content_bounds(app);
    if (!bounds || !(bounds->size.x > 0.0f) || !(bounds->size.y > 0.0f)) return std::nullopt;
    const float room_x = std::max(1.0f, canvas.width - 2 * kCanvasMargin);
    const float room_y = std::max(1.0f, canvas.height - 2 * kCanvasMargin);
    const float limit = app.view.zoom > 0.0f ? app.view.zoom : 1.0f;
    CanvasPlacement placement;
    placement.zoom = std::min({limit, room_x / bounds->size.x, room_y / bounds->size.y});
    if (!std::isfinite(placement.zoom) || !(placement.zoom > 0.0f)) return std::nullopt;
    const glm::vec2 drawn = bounds->size * placement.zoom;
    const glm::vec2 corner{canvas.x + (canvas.width - drawn.x) * 0.5f, canvas.y + (canvas.height - drawn.y) * 0.5f};
    placement.offset = corner - bounds->min * placement.zoom;
    return placement;
}

namespace bootstrap {

bool render_diagram_canvas(AppState& app, ui2::IUIRenderContext& context, const ui2::Rect& rect, int z,
                           export_utils::RasterOpacityLayers& layers, float scale, std::optional<std::uint64_t> key) {
    if (app.canvas_element == 0) return false;
    const std::optional<CanvasPlacement> placement = place_diagram_in_canvas(app, rect);
    bool loading = false;  // an image still on its way: paint again without the cache
    layers.draw_canvas(context, {rect.x, rect.y, rect.width, rect.height}, scale, z, key,
                       [&](ui2::IUIRenderContext& canvas) {
                           if (!placement) return;
                           const diagram::render::RenderViewport viewport =
                               diagram::render::make_export_viewport(canvas, placement->offset, placement->zoom);
                           RenderOptions options;
                           options.opacity_layers = &layers;
                           options.draw_image = [&app, &loading](ui2::IUIRenderContext& into, std::string_view source,
                                                                 const ui2::Rect& target, int depth) {
                               // Read as the document names it: beside the document, inside the project.
                               const std::string path = resolve_asset_path(app, source);
                               if (path.empty()) return diagram::render::ImageDrawResult::unavailable;
                               const diagram::render::ImageDrawResult drawn =
                                   draw_image_reference(app, into, path, target, depth);
                               if (drawn == diagram::render::ImageDrawResult::loading) loading = true;
                               return drawn;
                           };
                           paint_canvas_view(app, canvas, viewport, rect, z, {-1.0f, -1.0f}, options);
                       });
    return loading;
}

}  // namespace bootstrap

}  // namespace app
