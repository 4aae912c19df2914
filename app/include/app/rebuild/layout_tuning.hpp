#pragma once

// The layout tuning every rebuild starts from, the grid edits snap to, and
// the export actions of the zoom toolbar and the canvas menu.

#include "app/app_state.hpp"

namespace app {

// Copies the settings' spacing, the snap grid and the label spreading into
// the base layout configuration. At start-up, after the command line read
// the environment, and when snapping is switched.
void apply_layout_tuning_settings(AppState& app);
// The grid cell size while snapping is on (and the size is above 0), else 0.
float effective_snap_grid(const AppState& app) noexcept;

// "Nothing to export" without a diagram; otherwise the export's message,
// when it has one, becomes the status text. Nothing without an export.
void run_png_export_action(AppState& app);
void run_svg_export_action(AppState& app);

}  // namespace app
