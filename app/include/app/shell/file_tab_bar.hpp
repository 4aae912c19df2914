#pragma once

// The shell's file tab bar and its per-frame requests.

#include <cstdint>

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

// Builds "file_tab_bar" under parent and keeps its id in the open tabs.
// Choosing a tab or pressing its close button is handled on the next frame.
void build_file_tab_bar(ui2::UIContext& ui, std::uint32_t parent, AppState& app);
// Once per frame: the pending close, then the pending open.
void handle_file_tab_requests(AppState& app, ui2::UIContext& ui);
// "view_mode_toggle" under parent with the code, code-and-preview and
// preview-only buttons; they stay disabled while the window has no editor.
void build_view_mode_buttons(ui2::UIContext& ui, AppState& app, std::uint32_t parent);

}  // namespace app
