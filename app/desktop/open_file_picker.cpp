/*
 * Asks the user for a document to open and leaves the chosen path in the app's modal state instead
 * of opening it here.
 */
#include "app/desktop/open_file_picker.hpp"

#include "app/app_state.hpp"

namespace app {

std::vector<FilePickerFilter> document_file_filters() {
    return {{"All Files", "*"},         {"Mermaid", ".mmd"}, {"Canonical YAML", ".yaml"},
            {"PlantUML", ".puml"},      {"Markdown", ".md"}};
}

void show_open_file_picker(AppState& app, ui2::UIContext& ui) {
    if (!app.file_picker) return;
    FilePickerRequest request;
    request.filters = document_file_filters();
    const std::string& root = app.project_root.empty() ? app.workspace_root : app.project_root;
    request.start_folder = default_dialog_folder(app.active_path, root);
    // The answer may come after this function has returned, so the app state must outlive the
    // queued request.
    AppState* state = &app;
    app.file_picker->pick_open(app, ui, request, [state](const std::string& path) {
        state->modals.open_document = path;
    });
}

}  // namespace app
