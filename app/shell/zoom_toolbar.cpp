/*
 * Builds the floating zoom toolbar, wires its buttons and keeps it in step with the application.
 * build_zoom_controls creates the elements and stores their ids in app.zoom_toolbar;
 * wire_zoom_controls_callbacks looks those ids up and so has to run afterwards. The same struct
 * remembers what was last shown, and the layout and sync functions compare with it to leave
 * unchanged elements alone. Clicks on the export and engine buttons just set a flag, which
 * open_requested_toolbar_menus later turns into an open menu.
 */
#include "app/shell/zoom_toolbar.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "app/app_state.hpp"
#include "app/shell/canvas_panel.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/rebuild/layout_tuning.hpp"
#include "app/settings/settings_store.hpp"
#include "app/shell/icon_button.hpp"
#include "app/shell/layout_engine_menu.hpp"
#include "app/shell/shell_colour.hpp"
#include "app/shell/shell_menu.hpp"
#include "app/shell/viewport_geometry.hpp"
#include "app/shell/zoom_label.hpp"
#include "app/views/layout_reset.hpp"
#include "app/views/viewport_fit.hpp"
#include "ui2/components/popup_actions.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/theme.hpp"

namespace app {

namespace {

constexpr glm::vec4 kPanel = rgb(41, 46, 56);
constexpr glm::vec4 kSeparator = rgb(59, 65, 76);
constexpr glm::vec4 kText = rgb(193, 199, 208);
constexpr glm::vec4 kHover = rgb(58, 65, 77);
constexpr glm::vec4 kPressed = rgb(50, 56, 67);
constexpr glm::vec4 kToggleOn = rgb(58, 68, 82);
constexpr glm::vec4 kDisabledText = rgb(111, 120, 135);
// Transparent, so a button at rest shows the panel behind it.
constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};

constexpr float kRowHeight = 28.0f;
// The one-row width with both optional buttons hidden: groups of 110, 36, 36, 36, 28 and 140 with
// gaps of 4, 4, 4, 6 and 6 make 410.
constexpr float kBuiltWidth = 410.0f;
constexpr float kMargin = 8.0f;
// The engine button comes last and is the one control that may shrink; this is as far as it goes.
constexpr float kMinEngineWidth = 64.0f;
// Distance in pixels, beyond one viewport size, from the start of the scroll area to the content
// origin.
constexpr float kScrollMargin = 40.0f;
constexpr float kFitMinZoom = 0.05f;
constexpr float kPreviewTop = 40.0f;
constexpr int kIconPx = 16;
constexpr int kTextPx = 11;

// In order from left to right. Entry i stands before toolbar group i + 1, and layout_zoom_controls
// relies on that when it hides separators.
constexpr std::array<const char*, 5> kSeparatorNames{"zoom_sep", "zoom_sep_grid", "zoom_sep_snap", "zoom_sep_export",
                                                      "zoom_sep_engine"};

ui2::TextStyle toolbar_text(const AppState& app, glm::vec4 colour) {
    return {ui2::style_family(app.font_resources.regular), ui2::TextFace::Regular,
            app.font_resources.scaled_px(kTextPx), colour};
}

void set_backgrounds(ui2::ButtonTrait& button) {
    button.normal.color = kClear;
    button.hovered.color = kHover;
    button.pressed.color = kPressed;
}

// A text button whose tooltip keeps the tooltip's own font and size.
ui2::ElementBuilder text_button(const AppState& app, const char* id, float width, std::string text,
                                const char* tooltip) {
    // The empty action is a placeholder until wire_zoom_controls_callbacks sets the real one.
    ui2::ButtonTrait button{[] {}};
    set_backgrounds(button);
    button.label = std::move(text);
    button.label_style = toolbar_text(app, kText);
    ui2::ElementBuilder b;
    b.name(id).width(ui2::Size::fixed(width)).height(ui2::Size::fill(1.0f)).interactable(true).button(std::move(button));
    b.tooltip(tooltip);
    return b;
}

ui2::ContextMenuTrait toolbar_menu(const AppState& app, std::vector<ui2::ContextMenuItem> items) {
    ui2::ContextMenuTrait menu;
    menu.items = std::move(items);
    menu.style.text_style = toolbar_text(app, kText);
    return menu;
}

std::uint32_t build_export_button(ui2::UIContext& ui, AppState& app, std::uint32_t parent) {
    ui2::ButtonTrait button{[] {}};
    set_backgrounds(button);
    button.icon_provider = app.icon_registry;
    button.icon_id = static_cast<std::int32_t>(ui2::lookup_icon(app.icon_registry, "download"));
    button.icon_tint = kText;
    button.icon_size = {static_cast<float>(kIconPx), static_cast<float>(kIconPx)};
    ui2::ElementBuilder b;
    b.name("zoom_export").width(ui2::Size::fixed(28.0f)).height(ui2::Size::fill(1.0f)).interactable(true);
    b.button(std::move(button)).tooltip("Export Diagram");
    // The order matters: the select handler tells the formats apart by row, 0 for PNG and 1 for
    // SVG.
    b.context_menu(toolbar_menu(app, {ui2::ContextMenuItem("Export PNG"), ui2::ContextMenuItem("Export SVG")}));
    return ui.create(std::move(b), parent);
}

std::uint32_t add_separator(ui2::UIContext& ui, std::uint32_t parent, std::size_t index, float width) {
    ui2::ElementBuilder b = toolbar_separator(width);
    b.name(kSeparatorNames[index]);
    return ui.create(std::move(b), parent);
}

// A mixed diagram also counts, although it is not graph based.
bool is_engine_laid_out(const DiagramState& state) {
    const DiagramStateIndex index = diagram_state_index(state);
    return is_graph_based(index) || index == DiagramStateIndex::mixed;
}

// Id 0 means the element was not created. Look the pointer up again after calls that may move the
// element storage, such as set_active.
ui2::Element* live(ui2::UIContext& ui, std::uint32_t id) { return id != 0 ? ui.find_element(id) : nullptr; }


}  // namespace

// Places the groups in one row if they fit, else fills rows from left to right without reordering.
// Bit i of start_mask is set when group i begins a row. The toolbar groups in 300 px with margin 8
// have a limit of 284: the first five take 264, the engine group would make 410 and opens a second
// row. The result is 264 by 56 px at x 18, with bits 0 and 5 set.
ToolbarWrapResult wrap_toolbar_groups(std::span<const ToolbarGroup> groups, float min_last_width, float row_height,
                                      float available, float margin) {
    ToolbarWrapResult result;
    if (groups.empty()) return result;
    float total = groups.front().width;
    // Starts at 1 because the gap before the first group is not used.
    for (std::size_t i = 1; i < groups.size(); ++i) total += groups[i].gap + groups[i].width;
    // One row may use the full width, margins included; the margins are taken off only once
    // wrapping is needed.
    if (available >= total) {
        result.size = {total, row_height};
        result.last_width = groups.back().width;
        result.start_mask = 1;
    } else {
        const float limit = available - 2.0f * margin;
        int rows = 0;
        float row_width = 0.0f;
        float max_width = 0.0f;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            float width = groups[i].width;
            if (i + 1 == groups.size()) {
                // Shrinks the last group to the row limit but not below min_last_width. With a
                // limit of 100 a width of 140 becomes 100; with a limit of 44 and a minimum of 64
                // it becomes 64.
                width = std::min(width, std::max(min_last_width, limit));
                result.last_width = width;
            }
            // The test for rows == 0 opens the first row even if the first group fits within the
            // limit. A group wider than the limit still gets a row of its own.
            if (rows == 0 || row_width + groups[i].gap + width > limit) {
                // A group that begins a row drops its gap, just as its separator is hidden.
                row_width = width;
                ++rows;
                // The mask has 32 bits, and shifting by 32 or more is undefined. Later groups
                // still wrap but leave no bit.
                if (i < 32) result.start_mask |= 1u << i;
            } else {
                row_width += groups[i].gap + width;
            }
            max_width = std::max(max_width, row_width);
        }
        result.size = {max_width, static_cast<float>(rows) * row_height};
        result.wrapped = true;
    }
    // Centred, but held at 0 when the widest row is wider than the space, so the left end stays in
    // view.
    result.position = {std::max(0.0f, (available - result.size.x) / 2.0f), margin};
    return result;
}

ui2::ElementBuilder toolbar_separator(float width) {
    ui2::ElementBuilder b;
    b.width(ui2::Size::fixed(width)).height(ui2::Size::fill(1.0f)).panel_color(kSeparator);
    return b;
}

// The order of creation is the order on screen, and it has to match the groups and separators that
// layout_zoom_controls assumes. The width set here is provisional: the layout function replaces it
// when it places the bar.
void build_zoom_controls(ui2::UIContext& ui, AppState& app, std::uint32_t parent) {
    ZoomToolbarIds& ids = app.zoom_toolbar;
    ui2::ElementBuilder bar;
    bar.name("zoom_controls")
        .width(ui2::Size::fixed(kBuiltWidth))
        .height(ui2::Size::fixed(kRowHeight))
        .panel_color(kPanel)
        .corner_radius(6.0f)
        .z_order(500)
        .overlay(true)
        .anchor(ui2::Anchor::TopLeft)
        .layout(ui2::LayoutDirection::Horizontal, 0.0f)
        .wrap();
    ids.toolbar = ui.create(std::move(bar), parent);
    const std::uint32_t t = ids.toolbar;
    const FontResources& fonts = app.font_resources;
    ui2::IIconProvider* icons = app.icon_registry;
    const auto icon_button = [&](const char* id, std::string_view icon, const char* tooltip, float width) {
        return build_toolbar_icon_button(ui, t, id, icon, tooltip, width, fonts, icons, kIconPx);
    };
    ids.zoom_out = icon_button("zoom_minus", "minus", "Zoom Out", 28.0f);
    ids.zoom_label = ui.create(text_button(app, "zoom_label", 54.0f, "100%", "Reset Zoom"), t);
    ids.zoom_in = icon_button("zoom_plus", "plus", "Zoom In", 28.0f);
    ids.separators[0] = add_separator(ui, t, 0, 4.0f);
    ids.fit = icon_button("zoom_fit", "maximize", "Fit to Screen", 36.0f);
    ids.separators[1] = add_separator(ui, t, 1, 4.0f);
    ids.grid = icon_button("zoom_grid", "table", "Toggle Grid", 36.0f);
    ids.separators[2] = add_separator(ui, t, 2, 4.0f);
    ids.snap = icon_button("zoom_snap", "arrow-down-up", "Snap to Grid", 36.0f);
    ids.separators[3] = add_separator(ui, t, 3, 6.0f);
    ids.export_button = build_export_button(ui, app, t);
    ids.shared_styles = icon_button("zoom_shared_styles", "paint-bucket", "Shared styles", 28.0f);
    // Belongs to the export group together with the two buttons before it, so no separator stands
    // between them.
    ids.c4_sequence_button = icon_button("c4_sequence_toolbar", "list", "Edit C4 interactions and numbering", 28.0f);
    ids.separators[4] = add_separator(ui, t, 4, 6.0f);
    const diagram::DiagramType kind = displayed_diagram_kind(app);
    ui2::ElementBuilder engine = text_button(app, "zoom_engine", 140.0f,
                                             engine_button_label(active_layout_engine(app, kind)),
                                             "Select Layout Engine");
    // The same call is used again in sync_engine_button when the diagram kind changes.
    engine.context_menu(toolbar_menu(app, build_engine_menu_items(app)));
    ids.engine_button = ui.create(std::move(engine), t);
    for (const std::uint32_t child : ui.children_of(t)) {  // slot indexes
        // The separators, text buttons and export button were built to fill the height. A fixed
        // row height keeps them 28 px tall once wrapping makes the bar 56 px or more.
        if (ui2::Element* e = ui.element_at(child)) e->height = ui2::Size::fixed(kRowHeight);
    }
    ui.set_active(ids.shared_styles, shared_styles_available(app));
}

// The callbacks hold plain pointers to the application state and the UI context, so both must
// outlive the toolbar elements.
void wire_zoom_controls_callbacks(ui2::UIContext& ui, AppState& app) {
    ZoomToolbarIds& ids = app.zoom_toolbar;
    AppState* state = &app;
    ui2::UIContext* context = &ui;
    const auto on_click = [&ui](std::uint32_t id, std::function<void()> action) {
        // An id of 0 or of an element that is gone is skipped, so a partly built toolbar can still
        // be wired.
        if (id != 0 && ui.contains(id)) ui2::set_button_action(ui, id, std::move(action));
    };
    // The zoom is read at the moment of the click, not when the button is wired, so repeated
    // clicks add up.
    on_click(ids.zoom_out, [state, context] { set_canvas_zoom(*state, *context, zoom_step_out(state->view.zoom)); });
    on_click(ids.zoom_in, [state, context] { set_canvas_zoom(*state, *context, zoom_step_in(state->view.zoom)); });
    on_click(ids.zoom_label, [state, context] { reset_canvas_zoom(*state, *context); });
    on_click(ids.fit, [state, context] { zoom_to_fit(*state, *context, kFitMinZoom); });
    on_click(ids.grid, [state] { toggle_canvas_grid(*state); });
    on_click(ids.snap, [state] { toggle_snap_to_grid(*state); });
    on_click(ids.c4_sequence_button, [state] { state->zoom_toolbar.c4_sequence_request = true; });
    on_click(ids.shared_styles, [state] { state->modals.open_shared_styles = true; });
    // Leaves a request instead of opening the menu inside the click handler;
    // open_requested_toolbar_menus picks it up.
    on_click(ids.export_button, [state] { state->modals.open_export_menu = true; });
    on_click(ids.engine_button, [state] { state->modals.open_engine_menu = true; });
    if (auto* menu = ids.export_button != 0 ? ui.try_trait<ui2::ContextMenuTrait>(ids.export_button) : nullptr) {
        menu->on_select = [state](std::span<const int> path, const std::string&, int) {
            // An empty path means no row was chosen, and reading path[0] would then be out of
            // range.
            if (path.empty()) return;
            if (path[0] == 0) run_png_export_action(*state);
            if (path[0] == 1) run_svg_export_action(*state);
        };
    }
    if (auto* menu = ids.engine_button != 0 ? ui.try_trait<ui2::ContextMenuTrait>(ids.engine_button) : nullptr) {
        menu->on_select = [state, context](std::span<const int> path, const std::string&, int) {
            if (path.empty()) return;
            // Runs parallel to the menu rows. It is read on selection, so it is the list that
            // belongs to the latest menu.
            const std::vector<std::optional<layout::LayoutEngineKind>>& rows = state->zoom_toolbar.engine_menu_ids;
            const int row = path[0];
            // A row without a value has no engine behind it and does nothing when picked.
            if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || !rows[static_cast<std::size_t>(row)]) return;
            apply_layout_engine_choice(*state, *context, *rows[static_cast<std::size_t>(row)]);
        };
    }
}

// Zooms about the centre of the canvas. Zero, negative, NaN and infinite values are ignored, as is
// a change below 0.000001. The zoom limits are not applied here; the step functions clamp before
// they call.
void set_canvas_zoom(AppState& app, ui2::UIContext& ui, float zoom) {
    CanvasViewport& view = app.view;
    const float old = view.zoom;
    if (!(zoom > 0.0f) || !std::isfinite(zoom) || std::fabs(zoom - old) < 1e-6f) return;
    const ui2::Element* canvas = live(ui, app.canvas_element);
    if (canvas == nullptr) return;
    // The size and scroll offset are copied before the zoom changes, because zoom_about_point
    // needs the offset that belongs to the old zoom.
    const glm::vec2 size = canvas->computed_size;
    const glm::vec2 anchor = size * 0.5f;
    // Depends on the size and not on the zoom, so one origin serves both zooms. For a width of 800
    // it is 840; with offset 840 and zoom 1 to 1.1 the new offset is 400 * 1.1 - 400 + 840 = 880.
    const glm::vec2 origin = offset_point_uniform(size, kScrollMargin);
    const ui2::ScrollTrait* scroll = ui.try_trait<ui2::ScrollTrait>(app.canvas_element);
    const glm::vec2 offset = scroll != nullptr ? scroll->offset : glm::vec2{0.0f, 0.0f};
    view.zoom = zoom;
    view.pending_zoom = 0.0f;
    ++view.view_generation;
    // Runs with the new zoom already stored and before the offset is set, since the offset was
    // worked out for the new zoom.
    sync_canvas_viewport(app, ui);
    if (set_scroll_offset_clamped(ui, app.canvas_element, zoom_about_point(anchor, offset, origin, old, zoom))) {
        ++view.view_generation;
    }
}

// Goes back to 100% and asks for centring through centre_pending. Pending zooms, pans, fits and a
// viewport waiting to be restored are cancelled first, or they could move the view again
// afterwards.
void reset_canvas_zoom(AppState& app, ui2::UIContext& ui) {
    if (live(ui, app.canvas_element) == nullptr) return;
    CanvasViewport& view = app.view;
    view.pending_zoom = 0.0f;
    view.pending_pan = {0.0f, 0.0f};
    view.middle_pan = false;
    view.space_pan = false;
    view.fit_pending = false;
    view.fit_animating = false;
    view.fit_zoom_cap = 0.0f;
    view.restore_waits_for_size = false;
    app.view_navigation.pending_viewport.reset();
    view.zoom = 1.0f;
    view.centre_pending = true;
    ++view.view_generation;
    sync_canvas_viewport(app, ui);
}

void toggle_canvas_grid(AppState& app) {
    CanvasSettings& canvas = app.settings.canvas;
    canvas.grid_visible = !canvas.grid_visible;
    // The diagram is the same but the canvas looks different, so the view generation has to move
    // on.
    ++app.view.view_generation;
    save_settings(app);
}

void toggle_snap_to_grid(AppState& app) {
    CanvasSettings& canvas = app.settings.canvas;
    canvas.snap_enabled = !canvas.snap_enabled;
    // Has to follow the flip, because the grid step for layout is worked out from the application
    // state with the new setting.
    app.base_layout_config.grid_snap = effective_snap_grid(app);
    save_settings(app);
}

// Gathers the four values the layout depends on, so that layout_zoom_controls can compare them
// with those it last used.
ZoomToolbarInputs zoom_toolbar_inputs(const ui2::UIContext& ui, const AppState& app) {
    ZoomToolbarInputs inputs;
    inputs.available = canvas_viewport_rect(ui, app).width;
    inputs.shared_styles = shared_styles_available(app);
    inputs.c4_sequence = c4_sequence_available(app);
    inputs.top = app.previewing_local_history ? kPreviewTop : kMargin;
    return inputs;
}

void layout_zoom_controls(ui2::UIContext& ui, AppState& app, const ZoomToolbarInputs& inputs) {
    ZoomToolbarIds& ids = app.zoom_toolbar;
    ui2::Element* toolbar = live(ui, ids.toolbar);
    if (toolbar == nullptr) return;
    // An exact comparison is enough for the floats: the stored values are plain copies of earlier
    // inputs.
    if (inputs.available == ids.last_width && inputs.shared_styles == ids.shared_styles_shown &&
        inputs.c4_sequence == ids.c4_sequence_shown && ids.placement.top == inputs.top) {
        return;
    }
    ids.c4_sequence_shown = inputs.c4_sequence;
    // The optional buttons are switched before the widths are added up, so the space reserved
    // matches what is shown.
    if (live(ui, ids.c4_sequence_button) != nullptr) ui.set_active(ids.c4_sequence_button, inputs.c4_sequence);
    ids.shared_styles_shown = inputs.shared_styles;
    if (live(ui, ids.shared_styles) != nullptr) ui.set_active(ids.shared_styles, inputs.shared_styles);
    // The export button is always there; each optional button adds 28, so the group is 28, 56 or
    // 84 wide.
    const float export_width = 28.0f + (inputs.shared_styles ? 28.0f : 0.0f) + (inputs.c4_sequence ? 28.0f : 0.0f);
    // Each entry is the gap before the group, then its width. The first group is minus, label and
    // plus: 28 + 54 + 28 = 110. Change a button or separator width in build_zoom_controls and
    // these numbers must follow.
    const std::array<ToolbarGroup, 6> groups{
        ToolbarGroup{0.0f, 110.0f}, {4.0f, 36.0f}, {4.0f, 36.0f}, {4.0f, 36.0f}, {6.0f, export_width}, {6.0f, 140.0f},
    };
    ids.last_width = inputs.available;
    const ToolbarWrapResult result = wrap_toolbar_groups(groups, kMinEngineWidth, kRowHeight, inputs.available, kMargin);
    ids.placement = {result, inputs.top};
    toolbar = live(ui, ids.toolbar);  // set_active may have moved the element storage
    // Takes just x from the wrap result; the top comes from the inputs, as it differs during a
    // history preview.
    toolbar->position = {result.position.x, inputs.top};
    toolbar->width = ui2::Size::fixed(result.size.x);
    toolbar->height = ui2::Size::fixed(result.size.y);
    // Equals the built 140 unless the row limit forced it narrower.
    if (ui2::Element* engine = live(ui, ids.engine_button)) engine->width = ui2::Size::fixed(result.last_width);
    for (std::size_t i = 0; i < ids.separators.size(); ++i) {
        if (live(ui, ids.separators[i]) == nullptr) continue;
        // Separator i stands before group i + 1, so it is hidden when that group begins a row.
        // With bit 5 set, separator 4 before the engine button disappears, and its 6 px were not
        // counted either.
        ui.set_active(ids.separators[i], (result.start_mask & (1u << (i + 1))) == 0);
    }
    ui.mark_dirty(ids.toolbar, ui2::Dirty::Layout);
}

void layout_zoom_controls(ui2::UIContext& ui, AppState& app) {
    layout_zoom_controls(ui, app, zoom_toolbar_inputs(ui, app));
}

void sync_zoom_label(ui2::UIContext& ui, AppState& app) {
    ZoomToolbarIds& ids = app.zoom_toolbar;
    // Skips the formatting and repaint while the zoom stands still.
    if (ids.zoom_label == 0 || app.view.zoom == ids.shown_zoom) return;
    ids.shown_zoom = app.view.zoom;
    if (!ui.contains(ids.zoom_label)) return;
    ui.set_button_text(ids.zoom_label, format_zoom_percent(app.view.zoom));
    ui.mark_dirty(ids.zoom_label, ui2::Dirty::Paint);
}

// Brings the label, colour, clickability and menu of the engine button in line with the diagram.
// The engine, the kind and the enabled state are compared separately, since a change in one of
// them is enough to need a repaint.
void sync_engine_button(ui2::UIContext& ui, AppState& app) {
    ZoomToolbarIds& ids = app.zoom_toolbar;
    if (live(ui, ids.engine_button) == nullptr) return;
    const bool has_engine = is_engine_laid_out(app.diagram_state);
    // Without an engine the menu is not offered: no need to tell the kind from the text.
    const diagram::DiagramType kind = has_engine ? displayed_diagram_kind(app) : diagram::DiagramType::Unknown;
    const layout::LayoutEngineKind engine = active_layout_engine(app, kind);
    const bool enabled_changed = ids.shown_engine_enabled != has_engine;
    const bool kind_changed = ids.shown_kind != kind;
    if (ids.shown_engine == engine && !kind_changed && !enabled_changed) return;
    // From here on the button is updated, so the remembered values are replaced together.
    ids.shown_engine_enabled = has_engine;
    ids.shown_engine = engine;
    ids.shown_kind = kind;
    ui.set_button_text(ids.engine_button, engine_button_text(has_engine, engine));
    if (auto* button = ui.try_trait<ui2::ButtonTrait>(ids.engine_button)) {
        button->label_style.color = has_engine ? kText : kDisabledText;
    }
    if (ui2::Element* e = live(ui, ids.engine_button)) e->interactable = has_engine;
    ui.mark_dirty(ids.engine_button, ui2::Dirty::Paint);
    // The rows are rebuilt for a new diagram kind; another engine for the same kind changes the
    // button but not the list.
    if (!kind_changed) return;
    if (auto* menu = ui.try_trait<ui2::ContextMenuTrait>(ids.engine_button)) menu->items = build_engine_menu_items(app);
}

void sync_grid_snap_buttons(ui2::UIContext& ui, AppState& app) {
    ZoomToolbarIds& ids = app.zoom_toolbar;
    // shown holds 0 or 1 after the first paint. It is a byte, so another starting value matches
    // neither and forces a paint.
    const auto paint = [&ui](std::uint32_t id, bool on, std::uint8_t& shown) {
        const std::uint8_t value = on ? 1 : 0;
        // Leaves shown untouched while the button is missing, so the colour is still applied once
        // it exists.
        if (value == shown || live(ui, id) == nullptr) return;
        shown = value;
        // Just the resting colour tells on from off; the hover and pressed colours stay the same.
        if (auto* button = ui.try_trait<ui2::ButtonTrait>(id)) button->normal.color = on ? kToggleOn : kClear;
        ui.mark_dirty(id, ui2::Dirty::Paint);
    };
    paint(ids.grid, app.settings.canvas.grid_visible, ids.shown_grid);
    paint(ids.snap, app.settings.canvas.snap_enabled, ids.shown_snap);
}

void open_requested_toolbar_menus(ui2::UIContext& ui, AppState& app) {
    // The flag is cleared as it is read, so one click opens the menu once and not again on the
    // next call.
    if (std::exchange(app.modals.open_export_menu, false)) open_menu_beside(ui, app.zoom_toolbar.export_button, false);
    if (std::exchange(app.modals.open_engine_menu, false)) open_menu_beside(ui, app.zoom_toolbar.engine_button, false);
}

// Neither editor is built yet: their buttons stay hidden.
bool shared_styles_available(const AppState&) { return false; }
// If this and shared_styles_available both returned true, the export group would grow from 28 to
// 84 and the one-row width from 410 to 466.
bool c4_sequence_available(const AppState&) { return false; }

}  // namespace app
