/*
 * Builds the two-level New menu and turns a pick into a request for a new document. A pick arrives
 * as a path of positions, first the category and then the entry within it, so the items have to
 * stay in the same order as the categories and entries they were made from. The select callback
 * owns its copy of the category list and uses it to resolve the pick.
 */
#include "app/shell/new_file_menu.hpp"

#include <exception>

#include "app/app_state.hpp"
#include "app/pipeline/status_line.hpp"
#include "app/shell/new_document.hpp"
#include "app/shell/sidebar.hpp"
#include "app/shell/shell_menu.hpp"
#include "ui2/core/context.hpp"

namespace app {

std::vector<ui2::ContextMenuItem> build_new_file_category_items(const NewFileCategory& category) {
    std::vector<ui2::ContextMenuItem> items;
    for (const NewFileEntry& entry : new_file_entries(category.kind)) {
        ui2::ContextMenuItem item{std::string(entry.label)};
        // Disabled entries stay in the list, since leaving them out would shift the positions of
        // those after them.
        item.enabled = entry.enabled;
        items.push_back(std::move(item));
    }
    return items;
}

std::vector<ui2::ContextMenuItem> build_new_file_menu_items(const std::vector<NewFileCategory>& categories) {
    std::vector<ui2::ContextMenuItem> items;
    for (const NewFileCategory& category : categories) {
        ui2::ContextMenuItem item{category.label};
        item.children = build_new_file_category_items(category);
        items.push_back(std::move(item));
    }
    return items;
}

void request_new_document_from_menu_path(AppState& app, const std::vector<NewFileCategory>& categories,
                                         std::span<const int> path, std::string_view folder,
                                         std::string_view source, bool no_project) {
    const NewFileChoice choice =
        path.size() < 2 ? NewFileChoice{} : resolve_new_file_template(categories, path[0], path[1]);
    request_new_document(app, choice, folder, source, no_project);
}

void choose_new_file_menu_entry(AppState& app, const std::vector<NewFileCategory>& categories,
                                std::span<const int> path) {
    // Without an open project, a picked file template becomes a new single-diagram project instead
    // of a file.
    const bool no_project = app.project_root.empty();
    // Working out the folder or the content may throw; the message then goes to the status line
    // and does not escape into the menu callback.
    try {
        const std::string folder = resolve_new_document_path(app, NewDocumentAnchor::Default, {});
        request_new_document_from_menu_path(app, categories, path, folder, "menu_bar", no_project);
    } catch (const std::exception& error) {
        set_status_text(app, std::string("Could not create the document: ") + error.what());
    }
}

ui2::ContextMenuTrait make_new_menu(ui2::UIContext& ui, AppState& app) {
    ui2::ContextMenuTrait menu;
    apply_shell_menu_style(menu, app, ui, kNewMenuWidth);
    std::vector<NewFileCategory> categories = new_file_categories();
    // Must run before the categories are moved into the callback below, or the menu would be built
    // from an emptied list.
    menu.items = build_new_file_menu_items(categories);
    AppState* state = &app;
    menu.on_select = [state, categories = std::move(categories)](std::span<const int> path, const std::string&, int) {
        choose_new_file_menu_entry(*state, categories, path);
    };
    return menu;
}

void attach_new_file_menu(ui2::UIContext& ui, AppState& app) {
    // An id of 0 means that the sidebar has no New button to attach the menu to.
    if (app.sidebar.new_button == 0) return;
    ui.set_trait(app.sidebar.new_button, make_new_menu(ui, app));
}

}  // namespace app
