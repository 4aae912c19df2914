/*
 * Copies the user's layout settings into the base layout configuration and runs the PNG and SVG
 * exports through one shared guard that reports on the status line. The snap grid depends on two
 * canvas settings at once, so it is worked out in one function.
 */
#include "app/rebuild/layout_tuning.hpp"

#include <functional>
#include <variant>

#include "app/pipeline/status_line.hpp"

namespace app {

namespace {

void run_export_action(AppState& app, const std::function<ExportHookResult()>& export_function) {
    if (std::holds_alternative<std::monostate>(app.diagram_state)) {
        set_status_text(app, "Nothing to export");
        return;
    }
    // A hook that is not set ends the action quietly and leaves the status text alone.
    if (!export_function) return;
    ExportHookResult result = export_function();
    if (!result.message.empty()) set_status_text(app, std::move(result.message));
}

}  // namespace

void apply_layout_tuning_settings(AppState& app) {
    diagram::layout::LayoutConfig& config = app.base_layout_config;
    const LayoutSettings& layout = app.settings.layout;
    config.grid_snap = effective_snap_grid(app);
    config.node_spacing = layout.node_spacing;
    config.layer_spacing = layout.layer_spacing;
    config.edge_label_pad = layout.edge_label_pad;
    config.edge_node_spacing = layout.edge_node_spacing;
    config.subgraph_margin = layout.subgraph_margin;
    app.base_label_placement = app.settings.label_placement;
}

// Zero stands for no snapping: a cell size of 20 gives 20 with snapping on and 0 with it off, and
// a negative size also gives 0.
float effective_snap_grid(const AppState& app) noexcept {
    const CanvasSettings& canvas = app.settings.canvas;
    return canvas.snap_enabled && canvas.grid_cell_size > 0.0f ? canvas.grid_cell_size : 0.0f;
}

void run_png_export_action(AppState& app) { run_export_action(app, app.export_png); }

void run_svg_export_action(AppState& app) { run_export_action(app, app.export_svg); }

}  // namespace app
