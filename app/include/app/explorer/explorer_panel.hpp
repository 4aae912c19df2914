#pragma once

// The Files section: a tree of the workspace's files as the file provider
// lists them; a click on a file asks for it to be opened.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/explorer/explorer_tree.hpp"

namespace ui2 {
class UIContext;
class TreeView;
}  // namespace ui2

namespace app {

struct AppState;

struct ExplorerPanelState {
    std::uint32_t container = 0;  // 0 until built
    std::unique_ptr<ui2::TreeView> tree;
    ExplorerNode root;
    ExplorerRows rows;                          // a row's index is its node id
    std::vector<std::int32_t> roots;            // node ids of the top level
    std::vector<std::vector<std::int32_t>> children;  // by node id
    bool collapse_all_requested = false;  // carried out by the next update
    bool escape_requested = false;        // Escape in the tree; taken by the frame
    std::string revealed_path;            // the active document last scrolled to
};

// The workspace files as one tree, folders and files in the listed order;
// paths are joined to the root. Records whose parent folder is missing
// hang below the nearest folder that was listed.
ExplorerNode build_explorer_tree(const std::string& root, const std::vector<std::string>& relative_paths,
                                 const std::vector<bool>& is_folder);

void build_explorer_panel(ui2::UIContext& ui, AppState& app, std::uint32_t container);
// Lists the files again and refreshes the tree.
void reload_explorer_panel(AppState& app);
// Once per frame after layout: the collapse-all request, then the tree's rows.
void update_explorer_panel(AppState& app, float dt);
// Scrolls to the active document's row when the active document changed
// since the last call.
void reveal_active_document_in_explorer(AppState& app);

// The cells of a navigation tree row, for the row binder to fill: a twisty,
// an icon, the label (13 px) and two smaller texts (10 px).
void build_nav_row_template(ui2::UIContext& ui, unsigned row, AppState& app);
inline constexpr std::size_t kNavLabelCell = 2;
// The label cell of such a row; 0 when the row has none.
std::uint32_t nav_row_label(const ui2::UIContext& ui, unsigned row);

}  // namespace app
