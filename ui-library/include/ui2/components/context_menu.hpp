#pragma once

// Context menus: the menu an element's ContextMenuTrait describes, opened as
// a popup of rows at a point, with submenus that open when the pointer rests
// on a row. Choosing an entry reports its index path, label and id to the
// trait's on_select and closes the menu.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace ui2 {

class UIContext;

// An open menu, kept under the id of the element that carries it.
struct ContextMenuPopupInfo {
    uint32_t popup = 0;
    std::vector<uint32_t> item_ids;  // rows of the top menu, in item order
    glm::vec2 position{0.0f};        // as requested
    std::vector<uint32_t> submenu_chain;  // open submenu popups by level; 0 marks an empty level
};

// Closes every open popup and opens the element's menu at the position (kept
// inside the window). The popup id, 0 when the element has no enabled menu or
// the menu has no entries.
unsigned open_context_menu(UIContext& ctx, unsigned element, const glm::vec2& position);
// Activates the entry the path reaches (the first index into the items, each
// further one into the children): on_select, then the menu closes. Nothing
// for a path that leaves the tree, a separator, a disabled entry or one with
// children.
void activate_context_menu_item(UIContext& ctx, unsigned element, const std::vector<int>& path);
void activate_context_menu_item(UIContext& ctx, unsigned element, int index);
void activate_context_menu_item(UIContext& ctx, unsigned element, int index, int sub_index);
// Closes the menu and its submenus.
void close_context_menu(UIContext& ctx, unsigned element);

bool is_context_menu_open(const UIContext& ctx, unsigned element);
bool any_context_menu_open(const UIContext& ctx);
size_t open_context_menu_count(const UIContext& ctx);
unsigned context_menu_popup(const UIContext& ctx, unsigned element);
std::span<const unsigned> context_menu_item_ids(const UIContext& ctx, unsigned element);
std::span<const unsigned> context_menu_submenu_chain(const UIContext& ctx, unsigned element);
// Forgets every open menu; no popup is closed.
void clear_context_menu_records(UIContext& ctx);

}  // namespace ui2
