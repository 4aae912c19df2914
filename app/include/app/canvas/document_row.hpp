#pragma once

// The strip above the canvas: the file tabs, and the workspace tools on its
// right while there is a document to work on.

#include <cstdint>

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

struct ShellElements {
    std::uint32_t document_row_id = 0;
    std::uint32_t workspace_tools_id = 0;
    bool tools_active = false;  // as last given to the workspace tools
};

// Builds "document_row" with the file tab bar and "workspace_tools" under parent.
void build_document_row(ui2::UIContext& ui, AppState& app, std::uint32_t parent);
// A document is open.
bool workspace_tools_visible(const AppState& app);
// Shows or hides the tools when their visibility changed; writes nothing otherwise.
void sync_workspace_tools(ui2::UIContext& ui, AppState& app);

}  // namespace app
