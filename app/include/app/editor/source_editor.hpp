#pragma once

// The source editor panel: the Code and History tabs, the line-number gutter
// and the text element that shows the active document's text, and the
// behaviour attached to that element.

#include <cstdint>
#include <utility>

#include "app/app_state.hpp"

namespace ui2 {
class UIContext;
}
namespace ui2::text {
struct FontMetrics;
}

namespace app {

// Element ids of the panel that other parts of the window look up.
struct EditorPanelIds {
    std::uint32_t panel = 0;
    std::uint32_t tab_code = 0;
    std::uint32_t tab_history = 0;
    std::uint32_t code_container = 0;
};

// Builds the panel under parent once; returns the ids (panel 0 when the
// parent does not exist). The editor's element and gutter go into app.editor.
EditorPanelIds build_editor_panel(ui2::UIContext& ui, AppState& app, std::uint32_t parent);

// Attaches the application's behaviour to the editor element and the tabs;
// nothing when the editor has no text input.
void setup_editor_callbacks(ui2::UIContext& ui, AppState& app, const EditorPanelIds& ids);

// Whether the active document takes edits now: not read-only, no past
// version on show, not locked by a running document operation.
bool editor_accepts_edits(const AppState& app);

// Switches the Tab key between indenting and moving focus, with a hint in
// the status line.
void toggle_editor_tab_mode(ui2::UIContext& ui, AppState& app);

// The editor's line step for a font: its line height times 1.2, and 0.
std::pair<float, float> editor_line_metrics(const ui2::text::FontMetrics& metrics);

// Hands the edit that produced the editor's latest revision to the kept
// tree-sitter tree; a change it cannot follow drops the tree.
void notice_editor_edit(AppState& app, ui2::UIContext& ui);

}  // namespace app
