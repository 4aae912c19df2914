#pragma once

// The open document tabs: the list behind the file tab bar, and closing a
// tab with the choice of the document shown instead.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

struct FileTabs {
    std::vector<std::string> paths;  // in tab order, each once
    std::uint32_t tab_bar = 0;    // 0 or a missing element: no tab bar
    std::optional<std::string> pending_close;  // close button pressed; taken next frame
    std::optional<std::string> pending_switch;   // opened next frame
    std::unordered_set<std::string> soft_wrapped;  // open paths whose editor wraps lines

    // -1 when the path is not open.
    int index_of(const std::string& path) const;
    // The path's index; a new path goes at the end.
    int add(const std::string& path);
    // Nothing for an index outside the list.
    void remove_at(int index);
    // Keeps the tab's place and its wrapping; -1 when old_path is not open.
    int rename(const std::string& old_path, const std::string& new_path);
    // The path shown when the tab at index closes: the one to its left, or
    // for the first tab the second; empty for the only tab or a bad index.
    std::string neighbour_after_close(int index) const;
};

bool string_list_contains(const std::vector<std::string>& list, const std::string& path);

// After a document opened: its tab is added when new, the labels are
// refreshed and the tab becomes the active one.
void add_document_tab(AppState& app, ui2::UIContext& ui, const std::string& path);
// Closes a tab as the user asked. Closing the active document opens its
// neighbour first; when that fails the tab stays.
void close_document_tab(AppState& app, ui2::UIContext& ui, const std::string& path);
// The same for the active document; nothing when none is open.
void close_active_document_tab(AppState& app, ui2::UIContext& ui);
// Closes the tab of a document that is gone (deleted, moved, replaced). With
// a tab bar the active document is left empty; without one the neighbour
// opens. With no document shown, the workspace goes to its empty state.
void close_tab_of_removed_document(AppState& app, ui2::UIContext& ui, const std::string& path);
// The tab bar's callback after it removed tab index itself.
void on_file_tab_closed(AppState& app, ui2::UIContext& ui, int index);
// Leaves the workspace with no active document.
void clear_active_document(AppState& app);

}  // namespace app
