#pragma once

// Menu rows, the popup panel every menu level is made of, and the chain of
// open submenus.

#include <functional>
#include <string>
#include <vector>

#include "ui2/core/build_result.hpp"
#include "ui2/core/element.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/popup_style.hpp"

namespace ui2 {

class UIContext;
class ElementBuilder;

namespace internal {

using MenuSelectFn = std::function<void(const std::vector<int>& path, const std::string& label, int id)>;
using MenuRowHoverFn = std::function<void(int level)>;
using MenuOpenSubmenuFn = std::function<void(unsigned row, int depth, const std::vector<int>& path,
                                             const std::vector<ContextMenuItem>& children)>;

// Creates one row element per item under parent, in item order.
void build_menu_items(UIContext& ctx, unsigned owner, unsigned parent, const std::vector<ContextMenuItem>& items,
                      const PopupItemStyle& style, int depth, const std::vector<int>& path,
                      const MenuSelectFn& on_select, MenuRowHoverFn on_row_hover,
                      MenuOpenSubmenuFn on_open_submenu, std::vector<unsigned>* out_ids);

// The owner's open menus: the top panel and, at entry k, the panel of level k + 1.
struct SubmenuChainState {
    unsigned root_popup = 0;
    std::vector<unsigned>* chain = nullptr;  // not owned, may be null
};
using SubmenuStateFn = std::function<SubmenuChainState(UIContext&)>;

// One empty menu panel.
BuildResult build_popup_panel(const PopupItemStyle& style);
// Padding, corner radius, border and shadow of a panel; values of 0 or less
// leave the builder's own.
void apply_popup_panel_style(ElementBuilder& builder, const PopupItemStyle& style);

// Opens the submenu of a row beside its menu; the panel's id, 0 when nothing opened.
unsigned open_submenu_chain(UIContext& ctx, unsigned owner, const SubmenuStateFn& state, int depth,
                            const std::vector<int>& path, unsigned row, const std::vector<ContextMenuItem>& items,
                            const PopupItemStyle& style, const MenuSelectFn& on_select, MenuRowHoverFn on_row_hover);

// Closes the submenus of the level and deeper (a level below 1 counts as 1).
void close_submenus_from(UIContext& ctx, std::vector<unsigned>& chain, int level);

}  // namespace internal
}  // namespace ui2
