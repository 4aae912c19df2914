/*
 * Keeps the list of open document paths, the tab bar widget and the active document in step. The
 * index of a path in FileTabs is also used as its tab index in the bar, so both must change in the
 * same order. With a bar, closing takes two steps: the tab is removed from the bar, and
 * on_file_tab_closed then drops the path. Without a bar, the closing functions drop the path
 * themselves.
 */
#include "app/canvas/open_tabs.hpp"

#include <algorithm>

#include "app/app_state.hpp"
#include "app/bootstrap/icon_registry.hpp"
#include "app/bootstrap/window_main.hpp"
#include "app/canvas/file_tab_labels.hpp"
#include "app/shell/empty_state.hpp"
#include "ui2/containers/tab_bar.hpp"
#include "ui2/core/context.hpp"

namespace app {

namespace {

// An id whose element no longer exists, or is not a tab bar, counts as no bar, so callers fall
// back to changing only the list.
bool has_tab_bar(AppState& app, ui2::UIContext& ui) {
    const std::uint32_t bar = app.file_tabs.tab_bar;
    return bar != 0 && ui.contains(bar) && ui2::is_tab_bar(ui, bar);
}

}  // namespace

int FileTabs::index_of(const std::string& path) const {
    const auto found = std::find(paths.begin(), paths.end(), path);
    return found == paths.end() ? -1 : static_cast<int>(found - paths.begin());
}

// A path is listed once at most: adding it again returns its present index.
int FileTabs::add(const std::string& path) {
    if (const int index = index_of(path); index >= 0) return index;
    paths.push_back(path);
    return static_cast<int>(paths.size()) - 1;
}

void FileTabs::remove_at(int index) {
    if (index < 0 || index >= static_cast<int>(paths.size())) return;
    // Must come before the erase below, which removes the path used as the key here.
    soft_wrapped.erase(paths[static_cast<std::size_t>(index)]);
    paths.erase(paths.begin() + index);
}

// The tab keeps its position, and its soft wrap setting moves to the new path. Returns -1 when the
// old path is not open.
int FileTabs::rename(const std::string& old_path, const std::string& new_path) {
    const int index = index_of(old_path);
    if (index < 0) return -1;
    if (soft_wrapped.erase(old_path) > 0) soft_wrapped.insert(new_path);
    paths[static_cast<std::size_t>(index)] = new_path;
    return index;
}

// Prefers the tab to the left; the first tab takes the one to its right. With tabs a, b, c,
// closing c or a gives b. Empty when the index is invalid or no other tab exists.
std::string FileTabs::neighbour_after_close(int index) const {
    const int count = static_cast<int>(paths.size());
    if (index < 0 || index >= count || count < 2) return {};
    return paths[static_cast<std::size_t>(index > 0 ? index - 1 : 1)];
}

bool string_list_contains(const std::vector<std::string>& list, const std::string& path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}

void clear_active_document(AppState& app) { app.active_path.clear(); }

void add_document_tab(AppState& app, ui2::UIContext& ui, const std::string& path) {
    FileTabs& tabs = app.file_tabs;
    // Tested before add, whose returned index does not tell a new tab from an existing one; an
    // existing tab must not be added to the bar twice.
    const bool added = tabs.index_of(path) < 0;
    const int index = tabs.add(path);
    if (!has_tab_bar(app, ui)) return;
    if (added) ui2::tab_bar_add_tab(ui, tabs.tab_bar, make_file_tab_config(path, app.icon_registry));
    refresh_file_tab_labels(ui, app);
    ui2::tab_bar_set_active(ui, tabs.tab_bar, index);
}

void close_document_tab(AppState& app, ui2::UIContext& ui, const std::string& path) {
    FileTabs& tabs = app.file_tabs;
    int index = tabs.index_of(path);
    if (index < 0) return;
    bool closed_active = false;
    if (path == app.active_path) {
        const std::string neighbour = tabs.neighbour_after_close(index);
        // The last tab needs no neighbour; a neighbour that does not open keeps the tab.
        if (!neighbour.empty() && !bootstrap::open_document(app, ui, neighbour)) return;
        closed_active = true;
    }
    // Looked up again, because opening the neighbour may have changed the list.
    index = tabs.index_of(path);
    if (index < 0) return;
    if (has_tab_bar(app, ui)) {
        ui2::tab_bar_remove_tab(ui, tabs.tab_bar, index);  // finishes in on_file_tab_closed
        return;
    }
    tabs.remove_at(index);
    refresh_file_tab_labels(ui, app);
    // With other tabs left, the neighbour opened above is already the active document, so only an
    // empty list needs clearing and a sync.
    if (closed_active && tabs.paths.empty()) {
        clear_active_document(app);
        sync_workspace_to_active_document(app, ui);
    }
}

void close_active_document_tab(AppState& app, ui2::UIContext& ui) {
    if (app.active_path.empty()) return;
    // A copy, because closing can change active_path while the path is still being used by
    // reference.
    const std::string path = app.active_path;
    close_document_tab(app, ui, path);
}

void close_tab_of_removed_document(AppState& app, ui2::UIContext& ui, const std::string& path) {
    FileTabs& tabs = app.file_tabs;
    std::string neighbour;
    const bool was_active = path == app.active_path;
    if (was_active) {
        // Must be found before the tab is removed, since it depends on the tab's index.
        neighbour = tabs.neighbour_after_close(tabs.index_of(path));
        clear_active_document(app);
    }
    const int index = tabs.index_of(path);
    if (index >= 0 && has_tab_bar(app, ui)) {
        // No tab becomes active, so the bar opens no other document.
        if (ui2::tab_bar_active_index(ui, tabs.tab_bar) == index) ui2::tab_bar_clear_active(ui, tabs.tab_bar);
        ui2::tab_bar_remove_tab(ui, tabs.tab_bar, index);
        // With a bar no neighbour is opened, so the final sync runs with no active document.
        neighbour.clear();
    } else if (index >= 0) {
        tabs.remove_at(index);
        refresh_file_tab_labels(ui, app);
    }
    // The removed document is not shown on: its neighbour, or nothing.
    if (!neighbour.empty() && bootstrap::open_document(app, ui, neighbour)) return;
    if (was_active) sync_workspace_to_active_document(app, ui);
}

// The index counts in the list as it was before the removal, so the path and the last-tab test are
// both taken before remove_at.
void on_file_tab_closed(AppState& app, ui2::UIContext& ui, int index) {
    FileTabs& tabs = app.file_tabs;
    if (index < 0 || index >= static_cast<int>(tabs.paths.size())) return;
    const std::string path = tabs.paths[static_cast<std::size_t>(index)];
    const bool last = path == app.active_path && tabs.paths.size() == 1;
    tabs.remove_at(index);
    refresh_file_tab_labels(ui, app);
    if (last) {
        clear_active_document(app);
        sync_workspace_to_active_document(app, ui);
    }
}

}  // namespace app
