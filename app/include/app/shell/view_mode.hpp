#pragma once

// Which of the source editor and the preview the workspace shows, the
// toggle that switches between them, and the editor pane's width.

#include <cstdint>

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

// Stored in the settings as its number.
enum class ViewMode : std::int32_t { Code = 0, CodeVisual = 1, Visual = 2 };

struct ViewModeState {
    ViewMode mode = ViewMode::CodeVisual;
    bool forced = false;  // the document's kind imposes the mode
    ViewMode saved_mode = ViewMode::CodeVisual;  // the user's mode while one is imposed
    bool auto_collapsed = false;  // a narrow workspace switched to Visual
    ViewMode mode_before_collapse = ViewMode::CodeVisual;
    bool was_narrow = false;
    std::uint32_t toggle_row = 0;
    std::uint32_t code_button = 0;
    std::uint32_t code_visual_button = 0;
    std::uint32_t visual_button = 0;
    std::uint32_t editor_pane = 0;
    std::uint32_t preview_pane = 0;
    std::uint32_t split = 0;  // the splitter of the two panes
};

// Below this splitter width the editor gives way to the preview.
inline constexpr float kNarrowWorkspaceWidth = 500.0f;

// What ensure_source_visible answers.
enum class SourceVisibility : int { shown = 0, too_narrow = 1, no_source = 2 };

// "view_mode_toggle" under parent: the three mode buttons.
void build_view_mode_toggle(ui2::UIContext& ui, AppState& app, std::uint32_t parent);
// The user's choice; saved at once. Ignored for documents with an imposed mode
// or in the read-only area.
void set_view_mode(ui2::UIContext& ui, AppState& app, ViewMode mode);
// Brings the editor on screen for an action that needs the source text.
SourceVisibility ensure_source_visible(ui2::UIContext& ui, AppState& app);
// After the active document changed: imposes or lifts the mode of its kind.
void adapt_view_mode_to_document(ui2::UIContext& ui, AppState& app);
// Once per frame after layout: collapses to the preview when narrow and back
// when wide again, never touching the settings.
void update_view_mode_for_width(ui2::UIContext& ui, AppState& app);
void apply_view_mode_panes(ui2::UIContext& ui, AppState& app);
void sync_view_mode_toggle(ui2::UIContext& ui, AppState& app);
// Gives the editor pane its width while both panes show.
void apply_editor_width(ui2::UIContext& ui, AppState& app);

// The project's editor width, else the settings'; 0 or less when unset.
float preferred_editor_width(const AppState& app);
// At least 200, and leaves the preview 300 of the workspace when there is room.
float clamp_editor_width(float workspace_width, float width);
bool is_narrow_workspace(float width);
// Code on a YAML document shows the preview too.
ViewMode effective_view_mode(ViewMode mode, bool document_is_yaml);

// Asks the canvas to fit the diagram again once its new size has settled.
void request_canvas_refit(AppState& app);

}  // namespace app
