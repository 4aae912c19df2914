#pragma once

// The window: start-up, main loop and shut-down.

#include <cstdint>
#include <functional>
#include <string>

#include "app/settings/layout_env_overrides.hpp"

namespace ui2 {
class UIContext;
}
namespace ui2::infra::sdl2_gles2 {
class StandaloneApp;
}

namespace app {

struct AppState;

namespace bootstrap {

// Called after each frame is drawn, before it is shown; tests read the
// frame's pixels here. Empty in the program.
using FrameProbe = std::function<void(ui2::infra::sdl2_gles2::StandaloneApp&, AppState&)>;

// Opens the window for the command line's path (or the last open file),
// runs it until it closes and tears it down. 0 when the window closed, 1
// when the window or the fonts could not be set up.
int run_window(int argc, const char* const* argv, const FrameProbe& probe = {});

// The settings folder, with its trailing separator; empty when the platform
// has none.
std::string settings_directory();

// The start-up steps of the window, in the order it runs them.

// The save picker, the storage backend and the workspace folder with its
// file provider; true when the command line named a path.
bool install_file_picker_and_storage(AppState& app, int argc, const char* const* argv);
// The settings folder (empty when there is none), after its settings file
// was read into the state and its storage installed.
std::string open_settings_storage(AppState& app);
// The same over the folder given. A settings file that does not read is
// named on standard error and set aside before anything is saved.
std::string open_settings_storage(AppState& app, const std::string& settings_dir);
// The environment's layout settings for this run; a changed layout server
// address is printed with its credentials masked.
LayoutEnvOverrides resolve_layout_env(AppState& app);
void open_local_history(AppState& app, const std::string& settings_dir);
// The command line's file or project folder, else the workspace's last
// open file; nothing when none qualifies.
void auto_open_startup_file(AppState& app, ui2::UIContext& ui, int argc, const char* const* argv, bool names_path);

// The elements of the window's layout that its composition hands on.
struct WorkspaceLayoutIds {
    std::uint32_t root = 0;
    std::uint32_t content_area = 0;  // a splitter: the sidebar in front of the workspace
    std::uint32_t sidebar = 0;
    std::uint32_t workspace = 0;     // the file tabs, the editor/canvas split and the footer
    std::uint32_t split = 0;
    std::uint32_t editor_panel = 0;
    std::uint32_t canvas_panel = 0;
};

// The window's UI tree: the activity bar, then the content area holding the
// sidebar and the workspace column; the view mode's panes are applied as the
// state holds it, the sidebar shows the section the settings name.
WorkspaceLayoutIds build_workspace_layout(ui2::UIContext& ui, AppState& app);

// Whether the active document may be left now: 0 yes, 1 not yet (a
// document operation is still running; said in the status line).
int confirm_leave_document(AppState& app, ui2::UIContext& ui);

// Opens the document in the window's state: read, laid out, drawn on the
// next frame, shown in its tab. A file that cannot be read is reported and
// leaves the active document as it was; false then, and while a document
// operation is running.
bool open_document(AppState& app, ui2::UIContext& ui, const std::string& path);

// Recent files and projects of the settings folder; a file there that
// cannot be read, or whose content is not understood, is named on standard
// error and set aside, so that no save replaces it.
void load_recent_lists(AppState& app, const std::string& settings_dir);

// Moves a settings file that does not read to its name with ".unreadable"
// appended, saying so with the reason; the new name, or empty when it
// could not be moved.
std::string set_aside_unreadable(const std::string& path, const std::string& reason);

}  // namespace bootstrap

}  // namespace app
