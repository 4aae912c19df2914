#pragma once

// The right-click menu of the source editor and its line-number gutter.

#include <vector>

#include "app/app_state.hpp"
#include "ui2/core/traits.hpp"

namespace ui2 {
class UIContext;
}

namespace app {

// What a row of the menu does; stored as these numbers.
enum class EditorMenuAction : int {
    reformat = 0,
    find = 1,
    replace = 2,
    tab_mode = 3,
    soft_wrap = 4,
};

// Attaches the menu to the editor and the gutter; nothing without an editor.
void setup_editor_context_menu(ui2::UIContext& ui, AppState& app);
// The rows as the editor stands now.
std::vector<ui2::ContextMenuItem> build_editor_context_menu_items(AppState& app, ui2::UIContext& ui);
// Unknown ids do nothing.
void run_editor_context_menu_action(ui2::UIContext& ui, AppState& app, int action);

}  // namespace app
