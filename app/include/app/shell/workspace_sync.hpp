#pragma once

namespace app {

struct AppState;

// Brings what the window shows in line with the active path: with no
// active document the canvas is emptied and the title loses its file name.
void sync_workspace_to_active_document(AppState& app);

}  // namespace app
