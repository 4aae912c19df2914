#pragma once

// The application menu: a context menu on the activity bar's brand button,
// its rows rebuilt at every opening from the state of that moment, and the
// small flows that live only here (About, project archive import).

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "app/desktop/file_picker_gate.hpp"
#include "ui2/core/traits.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;
struct FontResources;

enum class ApplicationMenuAction : int {
    new_file = 0,
    open_folder = 1,
    create_project_here = 2,
    refresh_files = 3,
    select_opened_file = 4,
    import_drawio = 5,
    import_project = 6,
    export_project = 7,
    all_projects = 8,
    show_tour = 9,
    about = 10,
    exit = 11,
    share_usage_analytics = 12,
};

inline constexpr float kApplicationMenuWidth = 270.0f;

using QuitCallback = std::function<void()>;
using MenuSelectHandler = std::function<void(std::span<const int>, const std::string&, int)>;

ui2::ContextMenuItem make_menu_entry(std::string label, int action, bool enabled);

// The "New" row over the new-file menu's groups; every entry inside a group
// carries the new-file action.
ui2::ContextMenuItem make_new_submenu_row(std::vector<ui2::ContextMenuItem> groups);

std::vector<ui2::ContextMenuItem> build_application_menu_items(const AppState& app,
                                                               const ui2::ContextMenuItem& new_row, bool has_quit);

// The chosen row's action; any other id does nothing.
void run_application_menu_action(ui2::UIContext& ui, AppState& app, const QuitCallback& quit,
                                 const MenuSelectHandler& new_file_handler, std::span<const int> path,
                                 const std::string& label, int action);

// Gives the brand its click (a request the frame carries out) and its menu.
void setup_application_menu(ui2::UIContext& ui, AppState& app, QuitCallback quit);

// The per-frame side: opens the menu beside the brand when it was asked for.
void open_requested_application_menu(ui2::UIContext& ui, AppState& app);

void open_about_dialog(ui2::UIContext& ui, const FontResources& fonts);

void import_drawio(AppState& app, ui2::UIContext& ui);
// What the draw.io picker's answer does: makes a new project of the file's
// pages inside the workspace folder and opens it; refused while no folder is
// open.
void import_drawio_from(AppState& app, ui2::UIContext& ui, const std::string& drawio_path);

void import_project(AppState& app, ui2::UIContext& ui);
// What the archive picker's answer does: imports into a fresh folder inside
// the workspace folder; refused while no folder is open.
void import_project_from(AppState& app, ui2::UIContext& ui, const std::string& archive_path);

std::vector<FilePickerFilter> drawio_file_filters();
std::vector<FilePickerFilter> project_archive_file_filters();

}  // namespace app
