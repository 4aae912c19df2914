#pragma once

// The floating toolbar at the top of the diagram canvas: zoom, fit, grid
// and snap, export, the optional style buttons and the layout-engine menu;
// the operations behind its buttons; its per-frame placement and repaint.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/diagram_type.hpp"
#include "layout/engine_kind.hpp"

namespace ui2 {
class UIContext;
class ElementBuilder;
}  // namespace ui2

namespace app {

struct AppState;

// A run of buttons that wraps as a whole, after a gap (its separator's width).
struct ToolbarGroup {
    float gap = 0.0f;
    float width = 0.0f;
};

struct ToolbarWrapResult {
    glm::vec2 position{0.0f, 0.0f};
    glm::vec2 size{0.0f, 0.0f};
    float last_width = 0.0f;       // given to the last group
    std::uint32_t start_mask = 0;  // bit i: group i starts a row
    bool wrapped = false;
};

// What the last toolbar layout placed; no top before the first one.
struct ToolbarPlacement {
    ToolbarWrapResult wrap;
    std::optional<float> top;
};

inline constexpr std::uint8_t kToggleNotShown = 0xFF;

// The toolbar's element ids (0: not built) and what its per-frame work last
// painted, so that an unchanged frame writes nothing.
struct ZoomToolbarIds {
    bool c4_sequence_request = false;  // taken by the C4 interaction editor
    std::uint32_t c4_sequence_button = 0;
    bool c4_sequence_shown = false;
    std::uint32_t toolbar = 0;
    std::uint32_t zoom_out = 0;
    std::uint32_t zoom_label = 0;
    std::uint32_t zoom_in = 0;
    std::uint32_t fit = 0;
    std::uint32_t grid = 0;
    std::uint32_t snap = 0;
    std::uint32_t export_button = 0;
    std::uint32_t shared_styles = 0;
    std::uint32_t engine_button = 0;
    // One per row of the engine menu on display; none for a separator row.
    std::vector<std::optional<layout::LayoutEngineKind>> engine_menu_ids;
    float shown_zoom = 0.0f;
    std::optional<layout::LayoutEngineKind> shown_engine;
    std::optional<diagram::DiagramType> shown_kind;
    std::optional<bool> shown_engine_enabled;
    std::uint8_t shown_grid = kToggleNotShown;
    std::uint8_t shown_snap = kToggleNotShown;
    // "zoom_sep", "zoom_sep_grid", "zoom_sep_snap", "zoom_sep_export", "zoom_sep_engine".
    std::array<std::uint32_t, 5> separators{};
    float last_width = -1.0f;  // below 0 until the first layout
    bool shared_styles_shown = false;
    ToolbarPlacement placement;
};

// What the toolbar's placement depends on.
struct ZoomToolbarInputs {
    float available = 0.0f;  // visible canvas width
    bool shared_styles = false;
    bool c4_sequence = false;
    float top = 8.0f;
};

// Wraps the groups into rows no wider than available less twice the margin
// when they do not fit in one; the last group narrows to no less than
// min_last_width. Centred horizontally, at y = margin.
ToolbarWrapResult wrap_toolbar_groups(std::span<const ToolbarGroup> groups, float min_last_width, float row_height,
                                      float available, float margin);

// A separator of that width filling its row's height.
ui2::ElementBuilder toolbar_separator(float width);

// Builds "zoom_controls" under the canvas panel (the parent) and stores its
// ids; the buttons do nothing until wire_zoom_controls_callbacks.
void build_zoom_controls(ui2::UIContext& ui, AppState& app, std::uint32_t parent);
void wire_zoom_controls_callbacks(ui2::UIContext& ui, AppState& app);

// Zooms to the factor about the canvas centre; nothing without a canvas or
// for a change below 1e-6.
void set_canvas_zoom(AppState& app, ui2::UIContext& ui, float zoom);
// 100 %, centred; nothing without a canvas.
void reset_canvas_zoom(AppState& app, ui2::UIContext& ui);
// Each flips its setting and saves the settings.
void toggle_canvas_grid(AppState& app);
void toggle_snap_to_grid(AppState& app);

// The inputs of this frame: the canvas's width up to the workspace split's right
// edge, the optional buttons' availability, and the top offset (40 while a
// history snapshot is previewed, else 8).
ZoomToolbarInputs zoom_toolbar_inputs(const ui2::UIContext& ui, const AppState& app);
// Places and wraps the toolbar; nothing when the inputs are those of the last call.
void layout_zoom_controls(ui2::UIContext& ui, AppState& app, const ZoomToolbarInputs& inputs);
void layout_zoom_controls(ui2::UIContext& ui, AppState& app);

// Per frame, each writing only what changed since it last ran.
void sync_zoom_label(ui2::UIContext& ui, AppState& app);
void sync_engine_button(ui2::UIContext& ui, AppState& app);
void sync_grid_snap_buttons(ui2::UIContext& ui, AppState& app);
// Opens the export or engine menu a click asked for, below its button.
void open_requested_toolbar_menus(ui2::UIContext& ui, AppState& app);

// Whether the shared-styles and C4 interaction editors can open for the
// active document; false while neither editor exists.
bool shared_styles_available(const AppState& app);
bool c4_sequence_available(const AppState& app);

}  // namespace app
