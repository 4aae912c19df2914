#pragma once

// Menu bars: a strip of flat entry buttons, each opening a drop-down of menu
// rows with submenus under it. While a drop-down is open, moving the pointer
// onto another entry opens that one, Left and Right step between the enabled
// entries and Escape closes the menu. A chosen row reports its path (entry
// index first), label and id, and closes the menu.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/core/element.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/popup/popup_style.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2 {

class UIContext;

struct MenuBarEntry {
    std::string label;
    std::vector<ContextMenuItem> items;  // the drop-down's rows
    bool enabled = true;  // a disabled entry keeps its place but takes no click, hover or arrow key
};

// A height of 0 or less, a font size below 1 and unset colours take the theme's.
struct MenuBarConfig {
    std::vector<MenuBarEntry> entries;
    float height = 0.0f;
    float item_padding_x = 10.0f;  // left and right of each label
    int32_t font_size = 0;
    std::optional<glm::vec4> bg_color;
    std::optional<glm::vec4> text_color;
    std::optional<glm::vec4> hover_color;
    std::optional<glm::vec4> active_color;  // a pressed entry
    float popup_width = 160.0f;  // every drop-down and submenu of the bar
};

// The chosen row: entry index, then the row's index in the drop-down and in
// each submenu down to it; its label and id.
using MenuBarSelectFn = std::function<void(std::span<const int> path, const std::string& label, int id)>;

struct MenuBarHandle {
    ElementId bar_id = 0;  // the "menu_bar" element; 0 when nothing was built
    std::vector<ElementId> entry_ids;  // entry buttons in entry order
};

// What a bar was built from.
struct MenuBarModel {
    std::vector<std::vector<ContextMenuItem>> entry_items;
    std::vector<std::string> entry_labels;
    std::vector<bool> entry_enabled;
    MenuBarSelectFn on_select;
    internal::PopupItemStyle popup_style;
    int32_t entry_count = 0;
};

// The state of one bar, kept under its element's id and erased with it.
struct MenuBarPopupInfo {
    ElementId popup_id = 0;  // the open drop-down, 0 when closed
    int32_t open_index = -1;
    bool active = false;  // a drop-down is open: hovering and keys act
    std::vector<ElementId> entry_ids;
    std::vector<ElementId> submenu_chain;  // open submenu popups by depth; 0 marks an empty level
    MenuBarModel model;
    uint64_t activation = 0;  // when its drop-down last opened; keys go to the latest active bar
};

// Builds a closed bar under the parent; an empty handle when the parent is not alive.
MenuBarHandle menu_bar(UIContext& ctx, ElementId parent, const MenuBarConfig& config, MenuBarSelectFn on_select);
// Rebuilds the entries and their drop-downs (the bar keeps its own height and
// background) and leaves the bar closed.
void update_menu_bar(UIContext& ctx, MenuBarHandle& handle, const MenuBarConfig& config, MenuBarSelectFn on_select);
// Closes the drop-down and its submenus.
void close_menu_bar(UIContext& ctx, ElementId bar);

// Queries; a bar that was never built answers false, 0, false and -1.
bool menu_bar_is_open(const UIContext& ctx, ElementId bar);
ElementId menu_bar_open_popup(const UIContext& ctx, ElementId bar);
bool menu_bar_is_active(const UIContext& ctx, ElementId bar);
int menu_bar_open_index(const UIContext& ctx, ElementId bar);

// The first enabled entry after start in steps of step (+1 right, -1 left),
// wrapping; start itself when there is none or the bar has fewer than two
// entries.
int step_enabled_entry(const MenuBarPopupInfo& info, int start, int step);
// Calls a copy of the button's click handler (it may destroy the button);
// nothing for a null button or an empty handler.
void invoke_click_handler(const ButtonTrait* button);

// Once per frame: Escape, Left, Right and Return for the latest bar whose
// drop-down is open. True when it took the keys.
bool process_menu_bar_keys(UIContext& ctx, const InputState& state, const input::IUIInputSource& source);

// Installs process_menu_bar_keys as the UI system's menu-bar processor.
void install_menu_bar_hooks();

}  // namespace ui2
