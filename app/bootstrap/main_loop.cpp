/*
 * Runs the per-frame work around layout and paints the diagram into its canvas. run_frame takes
 * finished image loads, applies tab requests and refreshes the tools, then does the work that must
 * wait for the primary button to be up. Paths of loaded remote images pass through MainLoopState
 * from the step that collects them to the one that rebuilds the view, which may be several frames
 * later. Painting asks place_diagram_in_canvas for an offset and a zoom, and reports whether
 * another paint is needed.
 */
#include "app/bootstrap/main_loop.hpp"

#include <algorithm>
#include <cmath>

#include "app/bootstrap/frame_work.hpp"
#include "app/canvas/canvas_view.hpp"
#include "app/canvas/document_row.hpp"
#include "app/canvas/image_reference.hpp"
#include "app/editor/diagnostics_toasts.hpp"
#include "app/shell/status_footer.hpp"
#include "app/edits/active_view_rebuild.hpp"
#include "app/export/raster_opacity_layers.hpp"
#include "app/preview/image_assets.hpp"
#include "app/settings/settings_store.hpp"
#include "app/shell/empty_state.hpp"
#include "app/shell/file_tab_bar.hpp"
#include "app/shell/view_mode.hpp"
#include "app/views/viewport_fit.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/assets/async_image_loader.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/runtime/ui_system.hpp"

namespace app {

namespace {

constexpr float kCanvasMargin = 24.0f;

}  // namespace

namespace {

// Images that finished loading are drawn from the next canvas picture on;
// remote ones may change a node's size.
void take_image_loads(AppState& app, MainLoopState& loop, ui2::UIContext& ui) {
    if (!app.image_loader) return;
    const std::vector<ui2::AsyncImageLoader::LoadEvent> loads = app.image_loader->process_completions();
    if (loads.empty()) return;
    ++app.view.view_generation;
    ui.request_repaint();
    for (const ui2::AsyncImageLoader::LoadEvent& load : loads) {
        // Failed loads are left out, so they cause no rebuild. Insertion into a set also folds
        // repeated loads of one path together.
        if (load.ok && is_remote_image_reference(load.path)) loop.loaded_remote_images.insert(load.path);
    }
}

void relayout_for_remote_images(AppState& app, MainLoopState& loop) {
    if (loop.loaded_remote_images.empty()) return;
    const bool hit = flowchart_uses_image(app, loop.loaded_remote_images);
    // Emptied whether or not the diagram uses the images, so one batch of loads leads to at most
    // one rebuild.
    loop.loaded_remote_images.clear();
    if (hit) rebuild_active_view(app, RebuildRequest(RebuildReason::refresh));
}

}  // namespace

void run_frame(AppState& app, MainLoopState& loop, ui2::runtime::UISystem& ui, float) {
    take_image_loads(app, loop, ui.context());
    // Tab choices and closes of the last frame, then the tools that follow them.
    process_tab_requests(app, ui.context());
    sync_workspace_tools(ui.context(), app);
    update_diagnostics_views(app, ui.context(), ui.ui_input());
    update_status_footer(ui.context(), app, ui.ui_input());
    const bool primary_down = ui.input().mouse_down(0);
    // While the button is held, the image paths stay in the loop state and settings_dirty stays
    // set. Both are handled in the first frame that finds the button up, so a drag sees no
    // relayout from here and no settings write.
    if (primary_down) return;
    relayout_for_remote_images(app, loop);
    save_deferred_settings(app, primary_down);
}

void post_layout_updates(AppState& app, MainLoopState& loop, ui2::runtime::UISystem& ui, float dt) {
    update_view_mode_for_width(ui.context(), app);
    poll_background_jobs(app, ui.context(), ui.ui_input(), loop, FrameServices{&ui.input()}, dt);
}

// The set is compared with resolved paths, so its entries must have the form that
// resolve_asset_path returns. Diagrams of other families, and nodes whose media is an icon, never
// match.
bool flowchart_uses_image(const AppState& app, const std::unordered_set<std::string>& images) {
    const auto* family = std::get_if<FlowchartFamilyState>(&app.diagram_state);
    if (family == nullptr) return false;
    for (const diagram::DiagramNode& node : family->flowchart.graph.nodes) {
        if (!node.media || node.media->is_icon) continue;
        if (images.contains(resolve_asset_path(app, node.media->source))) return true;
    }
    return false;
}

// True means that a save was tried, not that it succeeded.
bool save_deferred_settings(AppState& app, bool primary_button_down) {
    if (!app.settings_dirty || primary_button_down) return false;
    // Cleared first: a save that fails waits for the next change.
    app.settings_dirty = false;
    save_settings(app);
    return true;
}

// The result maps a diagram point p to offset + p * zoom. A canvas with a scroll trait follows the
// user's zoom and scroll position; otherwise the diagram is centred and shrunk to fit. No value
// means that there is nothing to draw.
std::optional<CanvasPlacement> place_diagram_in_canvas(const AppState& app, const ui2::Rect& canvas,
                                                       const ui2::UIContext* ui) {
    const std::optional<ContentBounds> bounds = active_diagram_content_bounds(app);
    // Written as negated comparisons so that a NaN size is refused too.
    if (!bounds || !(bounds->size.x > 0.0f) || !(bounds->size.y > 0.0f)) return std::nullopt;
    const ui2::ScrollTrait* scroll =
        ui != nullptr && app.canvas_element != 0 && ui->contains(app.canvas_element)
            ? ui->try_trait<ui2::ScrollTrait>(app.canvas_element)
            : nullptr;
    if (scroll != nullptr) {
        CanvasPlacement placement;
        placement.zoom = app.view.zoom > 0.0f ? app.view.zoom : 1.0f;
        // Scrolling moves the content the opposite way, hence the subtraction: a scroll offset of
        // 50 down puts the diagram 50 higher.
        placement.offset = glm::vec2{canvas.x, canvas.y} + canvas_scroll_margin({canvas.width, canvas.height}) -
                           scroll->offset;
        return placement;
    }
    // At least 1, so a canvas smaller than its margins still gives a positive zoom.
    const float room_x = std::max(1.0f, canvas.width - 2 * kCanvasMargin);
    const float room_y = std::max(1.0f, canvas.height - 2 * kCanvasMargin);
    const float limit = app.view.zoom > 0.0f ? app.view.zoom : 1.0f;
    CanvasPlacement placement;
    // The user's zoom is an upper limit here, so a small diagram is not enlarged to fill the
    // canvas. With a canvas of 848 by 648, content of 1000 by 300 and a limit of 1, the room is
    // 800 by 600, the ratios are 0.8 and 2, and the zoom is 0.8. The content is then drawn 800 by
    // 240, with its corner 24 right of and 204 below the canvas corner.
    placement.zoom = std::min({limit, room_x / bounds->size.x, room_y / bounds->size.y});
    if (!std::isfinite(placement.zoom) || !(placement.zoom > 0.0f)) return std::nullopt;
    const glm::vec2 drawn = bounds->size * placement.zoom;
    const glm::vec2 corner{canvas.x + (canvas.width - drawn.x) * 0.5f, canvas.y + (canvas.height - drawn.y) * 0.5f};
    // Content need not start at the origin: its scaled minimum is taken off so that bounds->min
    // lands on the corner. A minimum of (10, 20) at zoom 0.8 shifts the offset by (-8, -16).
    placement.offset = corner - bounds->min * placement.zoom;
    return placement;
}

namespace bootstrap {

// Returns true when the picture just painted should be painted again. The result stays false if
// the paint callback does not run or has no placement to paint with.
bool render_diagram_canvas(AppState& app, const ui2::UIContext& ui, ui2::IUIRenderContext& context,
                           const ui2::Rect& rect, int z,
                           export_utils::RasterOpacityLayers& layers, float scale, std::optional<std::uint64_t> key) {
    if (app.canvas_element == 0) return false;
    const std::optional<CanvasPlacement> placement = place_diagram_in_canvas(app, rect, &ui);
    bool repaint = false;  // an image still on its way: paint again without the cache
    layers.draw_canvas(context, {rect.x, rect.y, rect.width, rect.height}, scale, z, key,
                       [&](ui2::IUIRenderContext& canvas) {
                           // Without a placement the layer is still requested, but nothing is
                           // painted into it.
                           if (!placement) return;
                           const diagram::render::RenderViewport viewport =
                               diagram::render::make_export_viewport(canvas, placement->offset, placement->zoom);
                           RenderOptions options;
                           options.opacity_layers = &layers;
                           options.elapsed_seconds = app.ui_clock;
                           paint_diagram_canvas(app, canvas, viewport, rect, z, {-1.0f, -1.0f}, options);
                           // Read after painting, since the flag tells how this paint went.
                           repaint = app.render_cache.repaint_wanted;
                       });
    return repaint;
}

}  // namespace bootstrap

}  // namespace app
