#pragma once

// The requests UI callbacks leave in the state's request block, taken once
// per frame in a fixed order.

#include <string>
#include <string_view>

#include "app/app_state.hpp"
#include "app/export/export_save.hpp"

namespace ui2 {
class UIContext;
class UIInput;
}  // namespace ui2

namespace app {

struct FrameServices;
struct MainLoopState;

// Each request is cleared before its action runs, so an action may queue
// the next one. Opening waits while a document operation runs.
void process_pending_requests(AppState& app, ui2::UIContext& ui, ui2::UIInput& input, const FrameServices& services,
                              MainLoopState& loop);

// The save of a project's archive: "<folder name>.zip" into the folder
// beside the project's, or into the workspace when the project has none.
ExportSaveRequest project_archive_save_request(std::string_view project_root, std::string_view workspace_root,
                                               std::vector<std::uint8_t> bytes);

// The text with the task item of that ordinal checked or cleared. Task items
// are unindented lines starting "- [ ] ", "* [x] " or with a capital X;
// without an item of that ordinal the text is unchanged.
std::string toggle_task_item(std::string_view text, int ordinal);

}  // namespace app
