#pragma once

// The one look and height rule of the application's pop-up menus, and
// opening an element's menu beside it.

#include <cstdint>

namespace ui2 {
class UIContext;
struct ContextMenuTrait;
}  // namespace ui2

namespace app {

struct AppState;

// 80 % of the viewport's height, at least 200 and never more than the
// viewport; 260 while the viewport has no height.
float menu_max_height(const ui2::UIContext& ui);

// The shell's fonts, colours, icons and height limit on the menu, which
// takes the given width. The height limit set.
float apply_shell_menu_style(ui2::ContextMenuTrait& menu, const AppState& app, const ui2::UIContext& ui, float width);

// Opens the element's context menu at its top-right corner (to the right)
// or its bottom-left corner (below). Nothing for 0 or an unknown element.
void open_menu_beside(ui2::UIContext& ui, std::uint32_t element, bool to_the_right);

}  // namespace app
