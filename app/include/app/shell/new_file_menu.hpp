#pragma once

// The "New" menu: a submenu per template category, each entry starting the
// creation of a document or project at the default place for new documents.

#include <span>
#include <string_view>
#include <vector>

#include "app/shell/new_file_templates.hpp"
#include "ui2/core/traits.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

struct AppState;

inline constexpr float kNewMenuWidth = 254.0f;

// One row per entry; Mermaid rows carry their enabled flag.
std::vector<ui2::ContextMenuItem> build_new_file_category_items(const NewFileCategory& category);
std::vector<ui2::ContextMenuItem> build_new_file_menu_items(const std::vector<NewFileCategory>& categories);

// The first two indices name category and entry; a shorter path, a disabled
// or missing entry does nothing. Raises what request_new_document raises.
void request_new_document_from_menu_path(AppState& app, const std::vector<NewFileCategory>& categories,
                                         std::span<const int> path, std::string_view folder,
                                         std::string_view source, bool no_project);

// The menu's handler: the project state and the folder are read at each
// choice; a failure is shown in the status line and queues nothing.
void choose_new_file_menu_entry(AppState& app, const std::vector<NewFileCategory>& categories,
                                std::span<const int> path);

ui2::ContextMenuTrait make_new_menu(ui2::UIContext& ui, AppState& app);
// Attaches the menu to the explorer's "New" button; nothing without one.
void attach_new_file_menu(ui2::UIContext& ui, AppState& app);

}  // namespace app
