/*
 * Clears the document, its diagram, title and undo history when no path is active, raises the view
 * generation, and puts the plain program title back if a title setter exists; otherwise changes
 * nothing.
 */
#include "app/shell/workspace_sync.hpp"

#include "app/app_state.hpp"
#include "app/cli/command_line.hpp"

namespace app {

void sync_workspace_to_active_document(AppState& app) {
    if (!app.active_path.empty()) return;
    app.document_text = DocumentSource{};
    app.document_status = DocumentStatus{};
    app.canonical = CanonicalSlot{};
    app.diagram_state = std::monostate{};
    app.active_view_title.clear();
    app.history.clear();
    ++app.view.view_generation;
    app.document_ui.status_text->set(std::string());
    if (app.window_title.set_title) {
        app.window_title.set_title("korvane-ide v" + std::string(cli::build_version()));
    }
}

}  // namespace app
