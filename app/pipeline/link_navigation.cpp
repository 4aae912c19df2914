/*
 * Follows links from one document to another and finds the drilldown link behind a named view
 * element. Each navigation passes the content boundary check before the workspace is asked to open
 * anything, and a refusal is shown in the status line. Drilldown targets are first resolved
 * against the active document's path.
 */
#include "app/pipeline/link_navigation.hpp"

#include "app/convert/link_paths.hpp"
#include "app/log_message.hpp"
#include "app/pipeline/document_workspace.hpp"
#include "app/pipeline/drilldown_links.hpp"
#include "app/pipeline/status_sinks.hpp"
#include "app/pipeline/view_navigation.hpp"

namespace app {

bool navigate_link(AppState& app, ui2::UIContext& ui, std::string_view source_path, std::string_view target_path,
                   LinkMode mode) {
    // This check has to stay ahead of the workspace calls, since they receive the target path
    // without a further check here. The refusal text depends on the boundary kind of the source
    // document, not of the target.
    if (!boundary_allows_link(app, source_path, target_path, mode)) {
        if (log_enabled(kLogWarn)) {
            log_message(kLogWarn, "document reference escapes the content boundary \xE2\x80\x94 refused");
        }
        UiStatusSink sink(app.document_ui.status_text.get());
        sink.set_status(boundary_refusal_message(content_boundary_for(app, source_path).kind));
        return false;
    }
    IDocumentWorkspace* workspace = app.document_workspace.get();
    switch (mode) {
        case LinkMode::markdown_preview:
            if (workspace == nullptr) return false;
            workspace->open_document(ui, target_path);
            return true;
        // A drilldown opens through the history variant, while a markdown preview link uses the
        // plain open call.
        case LinkMode::drilldown:
            if (workspace == nullptr) return false;
            workspace->open_document_with_history(ui, target_path);
            return true;
    }
    return true;
}

bool follow_drilldown_link(AppState& app, ui2::UIContext& ui, const model::ViewDrilldown& link) {
    const std::string target = resolve_link_path(app.active_path, link.target);
    return navigate_link(app, ui, app.active_path, target, LinkMode::drilldown);
}

// Gives null when there is no model, no active view or no element of that name. The name is turned
// into an element id first, because drilldowns are looked up by id.
const model::ViewDrilldown* view_element_link(const AppState& app, std::string_view name) {
    if (!app.canonical.has_model || !app.canonical.document) return nullptr;
    const model::View* view = app.canonical.document->find_view(active_view_id(app));
    if (view == nullptr) return nullptr;
    const std::string element_id = find_view_element_by_name(*view, *app.canonical.document, name);
    return element_id.empty() ? nullptr : find_drilldown_link(view->drilldowns, element_id);
}

}  // namespace app
