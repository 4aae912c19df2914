#pragma once

// The shell's file tab bar and its per-frame requests.

#include <cstdint>

namespace ui2 {
class UIContext;
struct TabBarConfig;
}  // namespace ui2

namespace app {

struct AppState;

// The file tabs' look, with the prefix "tab_" and no tabs.
void default_file_tab_style(ui2::TabBarConfig& config, const AppState& app);
// Builds "file_tab_bar" under parent and keeps its id in the file tabs.
// Choosing a tab or pressing its close button is a request for the next frame.
void build_file_tab_bar(ui2::UIContext& ui, std::uint32_t parent, AppState& app);
// Once per frame: the pending close, then the pending switch. When either
// leaves the active document, the leave-document guard decides: not yet
// keeps both for a later frame, a refusal drops both.
void process_tab_requests(AppState& app, ui2::UIContext& ui);

}  // namespace app
