#pragma once

// The decisions of the window's start-up that need no window: switches,
// font sizes, the workspace folder and the document shown first.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/render_context/types.hpp"

namespace app {

class IFileProvider;

// The path of the first entry of any type called name in start or one of
// its parents, 10 folders at most; "" when there is none. An entry that
// cannot be tested counts as absent.
std::string find_file_upward(std::string_view name, const std::filesystem::path& start);

// The number UI_FONT_SCALE starts with, kept to 0.5-4, when it is finite and
// above 0; else 1.144.
float read_ui_font_scale();
// The size the font families are loaded at: trunc(16 x font scale x display
// scale), kept to 1-1000.
int font_load_px(float font_scale, float display_scale);
// The UI library's alignment for a stored alignment code: 1 and 2 as they
// are, any other code 0 (start).
ui2::TextAlign to_ui2_alignment(int code) noexcept;

// The first recent file that lies inside the workspace root (its path
// relative to the root neither empty nor starting with "..") and that
// `accept` takes; both paths made weakly canonical first.
std::optional<std::string> find_last_open_file(const std::vector<std::string>& recent_files,
                                               const std::string& workspace_root,
                                               const std::function<bool(const std::string&)>& accept);

}  // namespace app

namespace app::bootstrap {

// An environment switch is on only for the exact text "1".
bool env_switch_on(const char* name);

struct DisplaySwitches {
    bool on_demand = false;  // KORVANE_ON_DEMAND: draw only when something changed
    bool vsync = false;      // VSYNC
};
DisplaySwitches read_display_env();


// The address as it may be printed: user info and query replaced by "***".
std::string url_for_display(std::string_view url);

// Where the window works and what it opens first, from the command line.
struct StartupWorkspace {
    std::string root;              // the workspace folder
    std::string startup_path;      // the path argument, canonical when it could be made
    bool names_path = false;       // the command line named a path
    bool path_is_folder = false;   // that path is a folder
};

// The first argument after the program's name: a folder is the workspace, a
// file (or nothing there) has its folder as the workspace. Without one, the
// nearest of the working folder and its parents (10 folders at most) that
// holds "CMakeLists.txt", else the working folder. Never throws.
StartupWorkspace resolve_startup_workspace(int argc, const char* const* argv);

// Whether the workspace's provider still holds the recent file as a plain,
// readable file.
bool last_file_filter(IFileProvider& provider, const std::string& workspace_root, const std::string& entry);

// The document the window opens first: the command line's file, else the
// last open file of the workspace; none for a folder argument or when no
// recent file qualifies.
std::optional<std::string> startup_document(const StartupWorkspace& workspace,
                                            const std::vector<std::string>& recent_files,
                                            IFileProvider* provider);

}  // namespace app::bootstrap
