/*
 * Controls whether the workspace shows the code editor, the preview or both, and how wide the
 * editor is. ViewModeState holds the current mode and the pane ids; after a mode change the panes
 * and the toggle buttons are each brought into line with it. Three things can change the mode: the
 * user through set_view_mode, the document's kind through adapt_view_mode_to_document, and the
 * workspace width through update_view_mode_for_width. Only the user's choice is saved in the
 * settings, while the other two remember the earlier mode so it can return.
 */
#include "app/shell/view_mode.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "app/app_state.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/edits/active_document.hpp"
#include "app/settings/settings_store.hpp"
#include "app/shell/shell_colour.hpp"
#include "app/shell/sidebar.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/splitter_ops.hpp"
#include "ui2/popup/theme.hpp"

namespace app {

namespace {

constexpr glm::vec4 kTransparent{0.0f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 kIconRest = rgb(142, 150, 166);
constexpr glm::vec4 kIconCurrent = rgb(217, 225, 235);
constexpr glm::vec4 kUnderline = rgb(74, 143, 231);
constexpr std::uint8_t kBottomSide = 4;
constexpr float kMinEditorWidth = 200.0f;
constexpr float kMinPreviewWidth = 300.0f;
constexpr float kDefaultEditorShare = 0.45f;

struct ToggleButton {
    ViewMode mode;
    const char* name;
    const char* icon;
    const char* tooltip;
    // Member pointer to the field that holds this button's element id, so one loop can build or
    // repaint the buttons.
    std::uint32_t ViewModeState::*id;
};
constexpr std::array<ToggleButton, 3> kToggleButtons{{
    {ViewMode::Code, "btn_code", "view-code", "Code only", &ViewModeState::code_button},
    {ViewMode::CodeVisual, "btn_code_visual", "view-split", "Code and preview", &ViewModeState::code_visual_button},
    {ViewMode::Visual, "btn_visual", "view-visual", "Preview only", &ViewModeState::visual_button},
}};

ui2::Element* element_of(ui2::UIContext& ui, std::uint32_t id) { return id != 0 ? ui.find_element(id) : nullptr; }

float laid_out_width(ui2::UIContext& ui, std::uint32_t id) {
    const ui2::Element* element = element_of(ui, id);
    return element != nullptr ? element->computed_size.x : 0.0f;
}

bool is_plain_text(const AppState& app) { return app.content_kind == DocumentContentKind::plain_text; }
bool is_image(const AppState& app) { return app.content_kind == DocumentContentKind::image; }
// An image has no text, and a locked document's text is not shown, so both leave only the preview.
bool shows_no_source(const AppState& app) { return is_image(app) || active_document_is_locked(app); }
// Documents whose mode the user cannot choose.
bool mode_is_fixed(const AppState& app) {
    // Broader than the cases where a mode is imposed: a document in a read-only area keeps its
    // current mode but cannot be switched.
    return is_plain_text(app) || shows_no_source(app) || active_document_in_read_only_area(app);
}

void set_shown(ui2::UIContext& ui, std::uint32_t id, bool shown) {
    if (id != 0 && ui.contains(id)) ui.set_active(id, shown);
}

// The editor takes the splitter's free width; remembered pane sizes go.
void show_editor_only(ui2::UIContext& ui, ViewModeState& state) {
    if (ui2::Element* editor = element_of(ui, state.editor_pane)) {
        set_shown(ui, state.editor_pane, true);
        editor->width = ui2::Size::flex(1.0f);
        ui.mark_dirty(state.editor_pane, ui2::Dirty::Layout);
    }
    // A remembered size would otherwise override the flexible width just set and leave the editor
    // at its old size.
    if (state.split != 0 && ui.contains(state.split)) ui2::reset_pane_sizes(ui, state.split);
    set_shown(ui, state.preview_pane, false);
}

void collapse_to_preview(ui2::UIContext& ui, AppState& app) {
    ViewModeState& state = app.view_mode;
    // Set before the early return, so restore_after_collapse has a target even when the preview is
    // already alone on screen.
    state.mode_before_collapse = ViewMode::CodeVisual;
    if (state.mode == ViewMode::Visual) return;
    state.mode = ViewMode::Visual;
    // The preview's size is about to change, so the old zoom and position would no longer fit.
    request_canvas_refit(app);
    apply_view_mode_panes(ui, app);
    sync_view_mode_toggle(ui, app);
}

void restore_after_collapse(ui2::UIContext& ui, AppState& app) {
    ViewModeState& state = app.view_mode;
    if (state.mode == state.mode_before_collapse) return;
    state.mode = state.mode_before_collapse;
    request_canvas_refit(app);
    // The editor gets its width before it is shown, so it does not appear first at a stale size.
    if (state.mode == ViewMode::CodeVisual) apply_editor_width(ui, app);
    apply_view_mode_panes(ui, app);
    sync_view_mode_toggle(ui, app);
}

void paint_button(ui2::UIContext& ui, std::uint32_t id, bool current, bool enabled) {
    // A missing button is skipped, so this can run before the toggle has been built.
    ui2::ButtonTrait* button = id != 0 && ui.contains(id) ? ui.try_trait<ui2::ButtonTrait>(id) : nullptr;
    if (button == nullptr) return;
    button->enabled = enabled;
    // A disabled button loses the bright icon but keeps the underline, so the current mode can
    // still be read when it cannot be changed.
    button->icon_tint = enabled && current ? kIconCurrent : kIconRest;
    if (ui2::Element* element = ui.find_element(id)) element->border_color = current ? kUnderline : kTransparent;
    ui.mark_dirty(id, ui2::Dirty::Paint);
}

}  // namespace

// A project's own width wins while a project is open and has one; otherwise the general setting
// applies. The result may be zero, which apply_editor_width treats as no preference.
float preferred_editor_width(const AppState& app) {
    if (!app.project_root.empty() && app.project_editor_width > 0.0f) return app.project_editor_width;
    return app.settings.panel_sizes.editor_width;
}

// Leaves at least 300 for the preview where possible, but the editor's own minimum of 200 wins.
// For a workspace of 900, a width of 700 becomes 600; for a workspace of 400, the upper bound is
// max(100, 200), so any width ends up as 200.
float clamp_editor_width(float workspace_width, float width) {
    const float most = std::max(workspace_width - kMinPreviewWidth, kMinEditorWidth);
    return width < kMinEditorWidth ? kMinEditorWidth : std::min(width, most);
}

// Zero means the workspace has not been laid out and does not count as narrow.
bool is_narrow_workspace(float width) { return width > 0.0f && width < kNarrowWorkspaceWidth; }

// YAML documents have no code-only mode, so Code becomes CodeVisual; other combinations pass
// through.
ViewMode effective_view_mode(ViewMode mode, bool document_is_yaml) {
    return mode == ViewMode::Code && document_is_yaml ? ViewMode::CodeVisual : mode;
}

void request_canvas_refit(AppState& app) {
    app.view.fit_pending = true;
    // No real canvas has a negative size, so the next size comparison is bound to differ.
    app.view.last_canvas_size = {-1.0f, -1.0f};
}

void build_view_mode_toggle(ui2::UIContext& ui, AppState& app, std::uint32_t parent) {
    ViewModeState& state = app.view_mode;
    ui2::ElementBuilder row;
    row.name("view_mode_toggle")
        .width(ui2::Size::fit())
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Horizontal, 2.0f);
    state.toggle_row = ui.create(std::move(row), parent);
    for (const ToggleButton& entry : kToggleButtons) {
        ui2::ElementBuilder b = action_button_builder(app, entry.name, entry.icon, entry.tooltip);
        const ViewMode mode = entry.mode;
        // The mode is copied into the handler, while ui and app are held by reference and must
        // outlive the button.
        b.button_->on_click = [&ui, &app, mode] { set_view_mode(ui, app, mode); };
        b.border(2.0f, kTransparent, kBottomSide);
        const std::uint32_t id = ui.create(std::move(b), state.toggle_row);
        if (auto* tooltip = ui.try_trait<ui2::TooltipTrait>(id)) {
            tooltip->style.family = ui2::style_family(app.font_resources.regular);
            tooltip->style.size = app.font_resources.scaled_px(12);
        }
        state.*entry.id = id;
    }
    // Runs once the ids are stored, because painting finds the buttons through them.
    sync_view_mode_toggle(ui, app);
}

void sync_view_mode_toggle(ui2::UIContext& ui, AppState& app) {
    ViewModeState& state = app.view_mode;
    set_shown(ui, state.toggle_row, !is_plain_text(app) && !is_image(app));
    // Matches effective_view_mode: a button for a mode that YAML cannot take would only lead to
    // CodeVisual.
    set_shown(ui, state.code_button, !active_document_is_yaml(app));
    const bool enabled = !active_document_in_read_only_area(app);
    for (const ToggleButton& entry : kToggleButtons) {
        paint_button(ui, state.*entry.id, state.mode == entry.mode, enabled);
    }
}

// Shows and hides panes from the current mode and document without changing the mode. The document
// checks come first, so plain text shows the editor and an image or locked document shows the
// preview, whatever the mode says.
void apply_view_mode_panes(ui2::UIContext& ui, AppState& app) {
    ViewModeState& state = app.view_mode;
    if (is_plain_text(app)) {
        show_editor_only(ui, state);
        return;
    }
    if (shows_no_source(app)) {
        set_shown(ui, state.editor_pane, false);
        set_shown(ui, state.preview_pane, true);
        return;
    }
    // Without an editor pane only the preview can be switched, and CodeVisual then shows the
    // preview alone.
    if (element_of(ui, state.editor_pane) == nullptr) {
        set_shown(ui, state.preview_pane, state.mode != ViewMode::Code);
        return;
    }
    switch (state.mode) {
        case ViewMode::Code: show_editor_only(ui, state); return;
        case ViewMode::CodeVisual:
            set_shown(ui, state.editor_pane, true);
            set_shown(ui, state.preview_pane, true);
            return;
        case ViewMode::Visual:
            set_shown(ui, state.editor_pane, false);
            set_shown(ui, state.preview_pane, true);
            return;
    }
}

// Gives the editor a fixed width from the stored preference, or 45 percent of the workspace when
// there is none. A workspace of 1000 gives 450, which is within the clamp's limit of 700. With
// neither a preference nor a laid-out workspace it changes nothing and waits for a later call.
void apply_editor_width(ui2::UIContext& ui, AppState& app) {
    ViewModeState& state = app.view_mode;
    ui2::Element* editor = element_of(ui, state.editor_pane);
    if (editor == nullptr) return;
    const float workspace = laid_out_width(ui, state.split);
    float width = preferred_editor_width(app);
    if (!(width > 0.0f)) {
        if (!(workspace > 0.0f)) return;
        width = workspace * kDefaultEditorShare;
    }
    if (workspace > 0.0f) width = clamp_editor_width(workspace, width);
    // Differences under half a unit count as equal, so rounding in the layout does not set off
    // another layout pass.
    const bool fixed = editor->width.mode == ui2::Size::Mode::Fixed && std::abs(editor->width.value - width) < 0.5f;
    if (!fixed) editor->width = ui2::Size::fixed(width);
    ui2::SplitterTrait* split =
        state.split != 0 && ui.contains(state.split) ? ui.try_trait<ui2::SplitterTrait>(state.split) : nullptr;
    if (split != nullptr) {
        const auto remembered = split->size_overrides.find(state.editor_pane);
        // A size the splitter remembers from a drag takes precedence over the element's width, so
        // it has to be corrected too. Both elements are then marked, since the splitter must share
        // out the space again.
        if (remembered != split->size_overrides.end() && std::abs(remembered->second - width) >= 0.5f) {
            remembered->second = width;
            ui.mark_dirty(state.split, ui2::Dirty::Layout);
            ui.mark_dirty(state.editor_pane, ui2::Dirty::Layout);
            return;
        }
    }
    if (!fixed) ui.mark_dirty(state.editor_pane, ui2::Dirty::Layout);
}

// Collapses the split to the preview when the workspace becomes narrow, and brings it back when it
// widens. It acts only on the crossing, not on the width itself, so a mode the user picks while
// the workspace is narrow is not overruled by the next call.
void update_view_mode_for_width(ui2::UIContext& ui, AppState& app) {
    ViewModeState& state = app.view_mode;
    if (element_of(ui, state.split) == nullptr) return;
    const float width = laid_out_width(ui, state.split);
    // Before the first layout there is no width to judge, and treating it as wide would record a
    // false crossing.
    if (!(width > 0.0f)) return;
    if (mode_is_fixed(app)) {
        state.auto_collapsed = false;
        state.was_narrow = false;
        return;
    }
    const bool narrow = is_narrow_workspace(width);
    const bool was_narrow = std::exchange(state.was_narrow, narrow);
    // Only a split view is collapsed. The flag records that the width caused it, so a preview the
    // user chose is not turned into a split on widening.
    if (narrow && !was_narrow && state.mode == ViewMode::CodeVisual) {
        state.auto_collapsed = true;
        collapse_to_preview(ui, app);
    } else if (!narrow && was_narrow && state.auto_collapsed) {
        state.auto_collapsed = false;
        restore_after_collapse(ui, app);
    }
    // Repeated while the split is showing, so the editor gives way when the workspace shrinks and
    // returns to its preferred width when there is room.
    if (state.mode == ViewMode::CodeVisual) apply_editor_width(ui, app);
}

// The user's path to a new mode. It does nothing for fixed documents or when the adjusted mode is
// already current; otherwise it updates the panes and buttons and saves the settings at once.
void set_view_mode(ui2::UIContext& ui, AppState& app, ViewMode mode) {
    if (mode_is_fixed(app)) return;
    ViewModeState& state = app.view_mode;
    const ViewMode effective = effective_view_mode(mode, active_document_is_yaml(app));
    if (effective == state.mode) return;
    // An explicit choice ends the automatic collapse, so widening the workspace later will not
    // replace it.
    state.auto_collapsed = false;
    state.mode = effective;
    if (effective == ViewMode::CodeVisual) apply_editor_width(ui, app);
    apply_view_mode_panes(ui, app);
    sync_view_mode_toggle(ui, app);
    app.settings.panels.view_mode = effective;
    save_settings(app);
}

// Call when the active document changes. Plain text imposes Code and an image or locked document
// imposes Visual; the user's mode is kept aside and returns with the next document that imposes
// nothing. None of this reaches the settings.
void adapt_view_mode_to_document(ui2::UIContext& ui, AppState& app) {
    ViewModeState& state = app.view_mode;
    std::optional<ViewMode> imposed;
    if (is_plain_text(app)) {
        imposed = ViewMode::Code;
    } else if (shows_no_source(app)) {
        imposed = ViewMode::Visual;
    }
    if (imposed) {
        if (!state.forced) {
            // Saved only on the first imposed document, so going from an image to a text file does
            // not overwrite the user's mode with Visual. If the width had collapsed the split, the
            // mode from before the collapse is saved instead.
            state.saved_mode = state.auto_collapsed ? state.mode_before_collapse : state.mode;
            state.forced = true;
        }
        const bool changed = state.mode != *imposed;
        state.mode = *imposed;
        state.auto_collapsed = false;
        // Forgetting the narrow state lets the next width check see a fresh crossing, so a split
        // restored in a narrow workspace is collapsed again.
        state.was_narrow = false;
        if (changed) request_canvas_refit(app);
    } else if (state.forced) {
        state.forced = false;
        state.mode = state.saved_mode;
        request_canvas_refit(app);
    }
    // Checked after the restore, because the saved mode may be Code while the new document is
    // YAML.
    if (state.mode == ViewMode::Code && active_document_is_yaml(app)) {
        state.mode = ViewMode::CodeVisual;
        request_canvas_refit(app);
    }
    if (state.mode == ViewMode::CodeVisual) apply_editor_width(ui, app);
    apply_view_mode_panes(ui, app);
    sync_view_mode_toggle(ui, app);
}

// Lets a caller that wants to point at source text find out whether it can be seen. Code and
// CodeVisual already show it; from Visual it tries to open the split and otherwise returns the
// reason it cannot.
SourceVisibility ensure_source_visible(ui2::UIContext& ui, AppState& app) {
    if (app.view_mode.mode != ViewMode::Visual) return SourceVisibility::shown;
    if (shows_no_source(app)) return SourceVisibility::no_source;
    const float width = laid_out_width(ui, app.view_mode.split);
    // The split is not opened where it would not fit. A width of 0 is let through, since it only
    // means layout has not run.
    if (width > 0.0f && width < kNarrowWorkspaceWidth) return SourceVisibility::too_narrow;
    set_view_mode(ui, app, ViewMode::CodeVisual);
    return SourceVisibility::shown;
}

}  // namespace app
