#include "app/shell/application_menu.hpp"

#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/analytics/analytics.hpp"
#include "app/app_state.hpp"
#include "app/auth/auth_provider.hpp"
#include "app/log_message.hpp"
#include "app/bootstrap/startup.hpp"
#include "app/cli/command_line.hpp"
#include "app/export/project_import.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/project/drawio_import.hpp"
#include "app/project/project_defaults.hpp"
#include "app/project/project_root.hpp"
#include "app/project/store_write_transaction.hpp"
#include "app/settings/settings_store.hpp"
#include "app/shell/activity_bar.hpp"
#include "app/shell/new_file_menu.hpp"
#include "app/shell/shell_menu.hpp"
#include "ui2/components/context_menu.hpp"
#include "ui2/components/popup_actions.hpp"
#include "ui2/containers/modal_window.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/theme.hpp"

namespace app {

namespace {

namespace fs = std::filesystem;

constexpr int kNoAction = -1;

ui2::ContextMenuItem entry(const char* label, ApplicationMenuAction action, bool enabled = true) {
    return make_menu_entry(label, static_cast<int>(action), enabled);
}

ui2::ContextMenuItem separator() {
    ui2::ContextMenuItem row;
    row.separator = true;
    return row;
}

ui2::ContextMenuItem submenu(std::string label, std::vector<ui2::ContextMenuItem> rows) {
    ui2::ContextMenuItem row(std::move(label));
    row.children = std::move(rows);
    row.id = kNoAction;
    return row;
}

bool picker_exists(const AppState& app) { return app.file_picker != nullptr; }

bool can_create_project_here(const AppState& app) {
    return app.storage_backend != nullptr && app.storage_backend->supports_projects() && !app.workspace_root.empty() &&
           !project::find_project_root(app.workspace_root).has_value();
}

std::vector<ui2::ContextMenuItem> project_action_rows(const AppState& app) {
    std::vector<ui2::ContextMenuItem> rows;
    if (can_create_project_here(app)) {
        rows.push_back(entry("Create project here...", ApplicationMenuAction::create_project_here));
    }
    rows.push_back(entry("Import .drawio...", ApplicationMenuAction::import_drawio, picker_exists(app)));
    rows.push_back(entry("Import project (.zip)...", ApplicationMenuAction::import_project, picker_exists(app)));
    const bool has_project = !app.project_root.empty() || !app.shared_project.share_id.empty();
    if (has_project) {
        const bool local_root = !app.project_root.empty();
        rows.push_back(entry("Export project (.zip)...", ApplicationMenuAction::export_project,
                             local_root && app.storage_backend != nullptr && picker_exists(app)));
        rows.push_back(entry("All projects", ApplicationMenuAction::all_projects));
    }
    rows.push_back(separator());
    rows.push_back(entry("Refresh files", ApplicationMenuAction::refresh_files));
    rows.push_back(entry("Select opened file", ApplicationMenuAction::select_opened_file, !app.active_path.empty()));
    return rows;
}

// Flips the consent, tells the client, identifies a signed-in user and saves.
void toggle_usage_analytics(AppState& app) {
    const bool on = !app.settings.analytics.enabled;
    app.settings.analytics.enabled = on;
    if (app.analytics) app.analytics->enable(on);
    if (on && app.analytics && app.auth_provider) {
        if (app.auth_provider->current_account().signed_in) {
            identify_analytics_user(*app.analytics, app.auth_provider->current_account());
        }
    }
    if (!save_settings(app)) set_status_text_if_changed(app, "Analytics preference changed for this session only");
}

void not_available(AppState& app, const char* what) {
    set_status_text_if_changed(app, std::string(what) + " is not available in this build");
}

void request_open_workspace_folder(AppState& app, ui2::UIContext& ui) {
    if (!app.file_picker) return;
    FilePickerRequest request;
    request.mode = FilePickerRequest::Mode::choose_folder;
    request.start_folder = default_dialog_folder(app.active_path, app.workspace_root);
    AppState* state = &app;
    app.file_picker->pick_open(app, ui, request, [state](const std::string& folder) {
        if (project::find_project_root(folder) == folder) {
            state->modals.open_folder = folder;
        } else {
            state->workspace_root = folder;
            set_status_text_if_changed(*state, "Opened folder " + folder);
        }
    });
}

}  // namespace

ui2::ContextMenuItem make_menu_entry(std::string label, int action, bool enabled) {
    ui2::ContextMenuItem row(std::move(label));
    row.id = action;
    row.enabled = enabled;
    return row;
}

ui2::ContextMenuItem make_new_submenu_row(std::vector<ui2::ContextMenuItem> groups) {
    for (ui2::ContextMenuItem& group : groups) {
        for (ui2::ContextMenuItem& row : group.children) row.id = static_cast<int>(ApplicationMenuAction::new_file);
    }
    return submenu("New", std::move(groups));
}

std::vector<ui2::ContextMenuItem> build_application_menu_items(const AppState& app,
                                                               const ui2::ContextMenuItem& new_row, bool has_quit) {
    std::vector<ui2::ContextMenuItem> rows;
    rows.push_back(new_row);
    if (app.file_picker && app.file_picker->is_available()) {
        rows.push_back(entry("Open folder...", ApplicationMenuAction::open_folder));
    }
    rows.push_back(submenu("Project actions", project_action_rows(app)));
    rows.push_back(separator());
    rows.push_back(entry("Show tour", ApplicationMenuAction::show_tour));
    ui2::ContextMenuItem analytics = entry("Share usage analytics", ApplicationMenuAction::share_usage_analytics);
    analytics.checked = app.settings.analytics.enabled;
    rows.push_back(std::move(analytics));
    rows.push_back(entry("About Korvane", ApplicationMenuAction::about));
    if (has_quit) {
        rows.push_back(separator());
        rows.push_back(entry("Exit", ApplicationMenuAction::exit));
    }
    return rows;
}

void run_application_menu_action(ui2::UIContext& ui, AppState& app, const QuitCallback& quit,
                                 const MenuSelectHandler& new_file_handler, std::span<const int> path,
                                 const std::string& label, int action) {
    switch (static_cast<ApplicationMenuAction>(action)) {
        case ApplicationMenuAction::new_file:
            // The "New" row, a group inside it and an entry of that group.
            if (path.size() == 3 && new_file_handler) new_file_handler(path.subspan(1), label, action);
            return;
        case ApplicationMenuAction::open_folder: request_open_workspace_folder(app, ui); return;
        case ApplicationMenuAction::create_project_here: not_available(app, "Creating a project here"); return;
        case ApplicationMenuAction::refresh_files: app.modals.refresh_files = true; return;
        case ApplicationMenuAction::select_opened_file: app.modals.reveal_active_file = true; return;
        case ApplicationMenuAction::import_drawio: import_drawio(app, ui); return;
        case ApplicationMenuAction::import_project: import_project(app, ui); return;
        case ApplicationMenuAction::export_project: app.modals.archive_export = true; return;
        case ApplicationMenuAction::all_projects: app.modals.leave_project = true; return;
        case ApplicationMenuAction::show_tour: not_available(app, "The tour"); return;
        case ApplicationMenuAction::about: open_about_dialog(ui, app.font_resources); return;
        case ApplicationMenuAction::exit:
            if (quit) quit();
            return;
        case ApplicationMenuAction::share_usage_analytics: toggle_usage_analytics(app); return;
    }
}

void setup_application_menu(ui2::UIContext& ui, AppState& app, QuitCallback quit) {
    const std::uint32_t brand = app.activity_bar.brand;
    if (brand == 0 || !ui.contains(brand)) return;
    AppState* state = &app;
    ui2::set_button_action(ui, brand, [state] { state->modals.open_application_menu = true; });

    ui2::ContextMenuTrait new_menu = make_new_menu(ui, app);
    ui2::ContextMenuItem new_row = make_new_submenu_row(std::move(new_menu.items));
    MenuSelectHandler new_handler = std::move(new_menu.on_select);

    ui2::ContextMenuTrait menu;
    apply_shell_menu_style(menu, app, ui, kApplicationMenuWidth);
    const bool has_quit = static_cast<bool>(quit);
    menu.items_provider = [state, new_row = std::move(new_row), has_quit] {
        return build_application_menu_items(*state, new_row, has_quit);
    };
    ui2::UIContext* context = &ui;
    menu.on_select = [context, state, quit = std::move(quit), new_handler = std::move(new_handler)](
                         std::span<const int> path, const std::string& label, int action) {
        run_application_menu_action(*context, *state, quit, new_handler, path, label, action);
    };
    ui.set_trait(brand, std::move(menu));
}

void open_requested_application_menu(ui2::UIContext& ui, AppState& app) {
    if (!std::exchange(app.modals.open_application_menu, false)) return;
    open_menu_beside(ui, app.activity_bar.brand, true);
}

void open_about_dialog(ui2::UIContext& ui, const FontResources& fonts) {
    const int title_size = fonts.scaled_px(16);
    const int body_size = fonts.scaled_px(13);
    ui2::ModalWindowConfig config;
    config.id = "about_korvane";
    config.title = "About Korvane";
    config.size = {420.0f, 88.0f + 2.0f * static_cast<float>(title_size) + 3.0f * static_cast<float>(body_size)};
    const ui2::ModalWindowIds ids = ui2::open_modal_window(ui, config, {});
    if (ids.window == 0) return;

    ui2::ElementBuilder body;
    body.name("about_body")
        .width(ui2::Size::fill())
        .height(ui2::Size::fit())
        .layout(ui2::LayoutDirection::Vertical, 14.0f)
        .padding(22.0f);
    const std::uint32_t column = ui.create(std::move(body), ids.window);

    ui2::ElementBuilder version;
    version.name("about_version")
        .width(ui2::Size::fill())
        .height(ui2::Size::fit())
        .text("Korvane IDE " + std::string(cli::build_version()))
        .text_style({ui2::style_family(fonts.regular), ui2::TextFace::Regular, title_size,
                     glm::vec4(0.902f, 0.922f, 0.949f, 1.0f)})
        .text_align(to_ui2_alignment(1), ui2::TextAlign::Start);
    ui.create(std::move(version), column);

    ui2::ElementBuilder description;
    description.name("about_description")
        .width(ui2::Size::fill())
        .height(ui2::Size::fit())
        .text("Diagram editor for Mermaid, PlantUML and canonical diagrams.")
        .text_style({ui2::style_family(fonts.regular), ui2::TextFace::Regular, body_size,
                     glm::vec4(0.612f, 0.643f, 0.698f, 1.0f)});
    ui.create(std::move(description), column);
}

std::vector<FilePickerFilter> drawio_file_filters() { return {{"draw.io diagram", ".drawio"}, {"All Files", "*"}}; }

std::vector<FilePickerFilter> project_archive_file_filters() {
    return {{"Project folder (ZIP)", ".zip"}, {"All Files", "*"}};
}

namespace {

// Opens the file picker beside the active document and hands the chosen file on.
void pick_file_to_import(AppState& app, ui2::UIContext& ui, std::vector<FilePickerFilter> filters,
                         void (*import_from)(AppState&, ui2::UIContext&, const std::string&)) {
    if (!app.file_picker) return;
    FilePickerRequest request;
    request.filters = std::move(filters);
    request.start_folder = default_dialog_folder(app.active_path, app.workspace_root);
    AppState* state = &app;
    ui2::UIContext* context = &ui;
    app.file_picker->pick_open(app, ui, request, [state, context, import_from](const std::string& path) {
        import_from(*state, *context, path);
    });
}

}  // namespace

void import_drawio(AppState& app, ui2::UIContext& ui) {
    pick_file_to_import(app, ui, drawio_file_filters(), import_drawio_from);
}

void import_drawio_from(AppState& app, ui2::UIContext&, const std::string& drawio_path) {
    // As with archives: never into the program's working folder.
    if (app.workspace_root.empty()) {
        set_status_text_if_changed(app, "draw.io import failed: no folder is open");
        return;
    }
    if (!app.storage_backend) {
        set_status_text_if_changed(app, "draw.io import failed: no storage backend");
        return;
    }
    DrawioImportResult result;
    try {
        result = import_drawio_project(drawio_path, app.workspace_root, 0, app.rng, *app.storage_backend);
    } catch (const std::exception& error) {
        result.message = error.what();
    }
    for (const std::string& warning : result.warnings) log_message(kLogWarn, "draw.io import: " + warning);
    if (!result.ok) {
        set_status_text_if_changed(app, "draw.io import failed: " + result.message);
        return;
    }
    if (!result.documents.empty()) app.modals.open_folder = result.project_root;
    std::string status = "Imported draw.io file → " + result.project_root;
    if (!result.warnings.empty()) status += " (" + std::to_string(result.warnings.size()) + " warnings in the log)";
    set_status_text_if_changed(app, status);
}

void import_project(AppState& app, ui2::UIContext& ui) {
    pick_file_to_import(app, ui, project_archive_file_filters(), import_project_from);
}

void import_project_from(AppState& app, ui2::UIContext&, const std::string& archive_path) {
    // Never into the program's working folder: it need not be the user's.
    const std::string& parent = app.workspace_root;
    if (parent.empty()) {
        set_status_text_if_changed(app, "Project import failed: no folder is open");
        return;
    }
    const std::string target = export_utils::choose_import_folder(parent, archive_path, [](const std::string& path) {
        std::error_code ec;
        return fs::exists(path, ec) && !ec;
    });
    if (!app.storage_backend) {
        set_status_text_if_changed(app, "Project import failed: no storage backend");
        return;
    }
    const std::vector<std::string> known =
        app.recent_projects ? app.recent_projects->project_ids() : std::vector<std::string>{};
    const export_utils::ProjectImportResult result =
        export_utils::import_project_archive(archive_path, project::make_project_file_store(target), known);
    if (!result.ok) {
        set_status_text_if_changed(app, "Project import failed: " + result.message);
        return;
    }
    app.modals.open_folder = target;
    set_status_text_if_changed(app, "Imported project → " + target);
}

}  // namespace app
