/*
 * Moves the app between the views of a document and keeps the zoom and pan of each view that is
 * left. Each move follows one order: capture the viewport, change the history, set the active
 * view, set either pending_viewport or fit_pending, then rebuild. A newly opened view asks for a
 * fit, while back, forward and jump restore the stored viewport. The navigate_back,
 * navigate_forward and navigate_jump functions use the view history when it is usable and
 * otherwise hand the step to the document workspace.
 */
#include "app/pipeline/view_navigation.hpp"

#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/document_workspace.hpp"
#include "app/pipeline/status_sinks.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"

namespace app {

namespace {

const model::View* find_view(const AppState& app, std::string_view id) {
    return app.canonical.document ? app.canonical.document->find_view(id) : nullptr;
}

std::string view_title(const AppState& app, std::string_view id) {
    const model::View* view = find_view(app, id);
    return view != nullptr ? view->name : std::string();
}

// Stores the viewport in the current entry and under its view id.
void store_current_viewport(ViewNavigationState& navigation, const ViewportState& viewport) {
    // Without an entry, current() is the shared empty one, and the viewport would be stored under
    // its id.
    if (navigation.history.is_empty()) return;
    navigation.last_viewport_by_view.insert_or_assign(navigation.history.current().view_id, viewport);
    navigation.history.set_current_viewport(viewport);
}

// The selection is cleared with the switch, so elements picked in one view do not stay selected in
// the next.
void show_view(AppState& app, std::string_view view_id) {
    app.canonical.active_view_id = std::string(view_id);
    app.canvas.selection.clear();
}

void rebuild_shown_view(AppState& app, ui2::UIContext& ui) {
    UiStatusSink sink(app.document_ui.status_text.get());
    rebuild_document(app, &ui, sink, RebuildMode::view_refresh);
    update_breadcrumbs(ui, app);
}

// The current entry must still name a view in the document. Once this holds, a step the history
// refuses does nothing; it is not passed on to the workspace.
bool has_view_history(const AppState& app) {
    const ViewNavigationHistory& history = app.view_navigation.history;
    return app.canonical.has_model && !history.is_empty() && find_view(app, history.current().view_id) != nullptr;
}

}  // namespace

// Falls back to the first view when none was chosen, and is empty when there is no document or it
// has no views.
std::string active_view_id(const AppState& app) {
    if (!app.canonical.active_view_id.empty() || !app.canonical.document) return app.canonical.active_view_id;
    const std::vector<model::View>& views = app.canonical.document->views();
    return views.empty() ? std::string() : views.front().id;
}

const ViewportState* active_view_entry(const AppState& app) {
    const std::string id = active_view_id(app);
    if (id.empty()) return nullptr;
    const auto& viewports = app.view_navigation.last_viewport_by_view;
    const auto found = viewports.find(id);
    return found != viewports.end() ? &found->second : nullptr;
}

ViewportState capture_viewport(const AppState& app, const ui2::UIContext& ui) {
    ViewportState viewport;
    viewport.zoom = app.view.zoom;
    // Without a live canvas that scrolls, only the zoom is captured and the pan keeps its default.
    if (app.canvas_element != 0 && ui.contains(app.canvas_element)) {
        if (const ui2::ScrollTrait* scroll = ui.try_trait<ui2::ScrollTrait>(app.canvas_element)) {
            viewport.pan_x = scroll->offset.x;
            viewport.pan_y = scroll->offset.y;
        }
    }
    return viewport;
}

void apply_current_view_entry(AppState& app, ui2::UIContext& ui) {
    ViewNavigationState& navigation = app.view_navigation;
    const ViewNavigationEntry& entry = navigation.history.current();
    show_view(app, entry.view_id);
    navigation.pending_viewport = entry.viewport;
    // A pending fit would compete with the stored viewport, so it is switched off before the
    // rebuild.
    app.view.fit_pending = false;
    rebuild_shown_view(app, ui);
}

void navigate_to_view(AppState& app, ui2::UIContext& ui, std::string_view view_id, std::string_view title) {
    ViewNavigationState& navigation = app.view_navigation;
    const std::string active = active_view_id(app);
    if (view_id == active && !navigation.history.is_empty()) return;
    if (find_view(app, view_id) == nullptr) return;

    // Taken before anything changes, while the canvas still shows the view being left.
    const ViewportState viewport = capture_viewport(app, ui);
    // The first move also records the starting view, so there is something to go back to: going
    // from A to B leaves the entries A, B.
    if (navigation.history.is_empty()) {
        navigation.history.push({active, view_title(app, active), viewport});
    } else {
        // Must come before the push, because it writes to whichever entry is last.
        navigation.history.set_current_viewport(viewport);
        navigation.last_viewport_by_view.insert_or_assign(active, viewport);
    }
    navigation.history.push({std::string(view_id), std::string(title), ViewportState{}});

    show_view(app, view_id);
    app.view.fit_pending = true;
    navigation.pending_viewport.reset();
    rebuild_shown_view(app, ui);
}

void remember_current_viewport(AppState& app, ui2::UIContext& ui) {
    store_current_viewport(app.view_navigation, capture_viewport(app, ui));
}

void view_back(AppState& app, ui2::UIContext& ui) {
    ViewNavigationHistory& history = app.view_navigation.history;
    if (!history.can_go_back()) return;
    // Saved before the step; afterwards the current entry is the target, and it would receive the
    // viewport of the view being left.
    remember_current_viewport(app, ui);
    history.step_back();
    apply_current_view_entry(app, ui);
}

void view_forward(AppState& app, ui2::UIContext& ui) {
    ViewNavigationHistory& history = app.view_navigation.history;
    if (!history.can_go_forward()) return;
    remember_current_viewport(app, ui);
    history.step_forward();
    apply_current_view_entry(app, ui);
}

void view_jump(AppState& app, ui2::UIContext& ui, std::int64_t entries) {
    ViewNavigationHistory& history = app.view_navigation.history;
    // The argument is the number of entries to keep, and the last one kept becomes current. With a
    // size of 4, the values 1 to 3 are accepted; 4 would change nothing and 0 would leave no
    // current entry.
    if (entries <= 0 || entries >= static_cast<std::int64_t>(history.size())) return;
    remember_current_viewport(app, ui);
    history.truncate_to(entries);
    apply_current_view_entry(app, ui);
}

void navigate_back(AppState& app, ui2::UIContext& ui) {
    if (has_view_history(app)) {
        view_back(app, ui);
    } else if (app.document_workspace) {
        app.document_workspace->document_back(ui);
    }
}

void navigate_forward(AppState& app, ui2::UIContext& ui) {
    if (has_view_history(app)) {
        view_forward(app, ui);
    } else if (app.document_workspace) {
        app.document_workspace->document_forward(ui);
    }
}

void navigate_jump(AppState& app, ui2::UIContext& ui, std::int64_t entries) {
    if (has_view_history(app)) {
        view_jump(app, ui, entries);
    } else if (app.document_workspace) {
        app.document_workspace->document_jump(ui, entries);
    }
}

// Clears the view state and app.history together; the breadcrumbs are updated last, so they see
// the emptied state.
void reset_view_navigation(AppState& app, ui2::UIContext& ui) {
    ViewNavigationState& navigation = app.view_navigation;
    navigation.history.clear();
    navigation.last_viewport_by_view.clear();
    navigation.pending_viewport.reset();
    app.canonical.active_view_id.clear();
    app.canonical.has_model = false;
    app.history.clear();
    app.breadcrumbs.key = BreadcrumbKey{};
    update_breadcrumbs(ui, app);
}

}  // namespace app
