#pragma once

// The list box (a vertical list of text rows with an optional search field
// that filters them, one highlighted row and activation) and the popup a
// dropdown element opens: a list box of its options below or above it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/core/traits.hpp"

namespace ui2 {

class UIContext;

// ---------------------------------------------------------------- list box

struct ListBoxConfig {
    FontHandle font{};  // of the rows and the search field; empty: the theme's
    int32_t font_size = 14;
    glm::vec4 text_color{1.0f, 1.0f, 1.0f, 1.0f};
    Visual item_visual{VisualKind::None, {}, {1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    Visual item_hover_visual{VisualKind::Fill, {}, {1.0f, 1.0f}, {0.25f, 0.35f, 0.5f, 1.0f}};  // hovered or highlighted
    float item_height = 28.0f;  // of every row and of the search field
    TextAlign item_text_align = TextAlign::Centre;
    float item_padding_x = 0.0f;
    float item_corner_radius = 0.0f;
    float item_spacing = 0.0f;
    bool show_search = false;
    float max_height = 0.0f;  // 0 or less: no limit
    float scrollbar_width = 6.0f;
};

// State of one list box, kept under its root element's id.
struct ListBoxInfo {
    uint32_t search_input = 0;  // 0 without a search field
    uint32_t items_container = 0;
    std::vector<uint32_t> item_elements;  // one row per item, in item order
    std::vector<std::string> items;
    std::string filter;
    int32_t selected = -1;  // highlighted row, -1 for none
    ListBoxConfig config;
    std::function<void(int, const std::string&)> on_select;
};

// Builds a list box under the parent; its root id, 0 when the parent is gone.
// No row is highlighted.
unsigned list_box(UIContext& ctx, unsigned parent, std::span<const std::string> items, const ListBoxConfig& config,
                  std::function<void(int, const std::string&)> on_select);
// Replaces the rows; the filter is cleared and nothing is highlighted.
void list_box_set_items(UIContext& ctx, unsigned list, std::span<const std::string> items);
// Shows the rows whose text holds the filter, ASCII letters compared without
// case; keeps the highlight on a shown row, else moves it to the first one.
void list_box_set_filter(UIContext& ctx, unsigned list, const std::string& filter);
// Moves the highlight by step among the shown rows, stopping at either end.
void list_box_move_selection(UIContext& ctx, unsigned list, int step);
// Calls on_select with the item; nothing for an index outside the items.
void list_box_activate(UIContext& ctx, unsigned list, int index);
// Activates the highlighted row when it is shown.
void list_box_activate_selected(UIContext& ctx, unsigned list);
// Highlights a row (clamped to the last one; negative: none).
void list_box_select(UIContext& ctx, ListBoxInfo& state, int index);

int list_box_selected_index(const UIContext& ctx, unsigned list);
unsigned list_box_search_input(const UIContext& ctx, unsigned list);
unsigned list_box_items_container(const UIContext& ctx, unsigned list);
// Valid until the rows change.
std::span<const unsigned> list_box_item_elements(const UIContext& ctx, unsigned list);
size_t list_box_count(const UIContext& ctx);
// Forgets every list box state; the elements stay.
void clear_list_boxes(UIContext& ctx);

// ---------------------------------------------------------------- dropdown popup

// An open dropdown popup, kept under the dropdown element's id.
struct DropdownPopupInfo {
    uint32_t popup = 0;
    uint32_t list_box = 0;
};

bool dropdown_open(const UIContext& ctx, unsigned dropdown);
// The open popup, 0 when closed.
unsigned dropdown_popup(const UIContext& ctx, unsigned dropdown);

// Opens (or reopens) the element's popup: as wide as the element, with its
// options in a list box and nothing highlighted. The popup id, 0 when the
// element has no enabled dropdown or the popup was refused.
unsigned open_dropdown(UIContext& ctx, unsigned dropdown);
// Closes the open popup, or else closes every popup and opens this one;
// false when the element has no enabled dropdown.
bool toggle_dropdown(UIContext& ctx, unsigned dropdown);
void close_dropdown(UIContext& ctx, unsigned dropdown);
// Chooses an option: sets selected, tells on_select, closes the popup.
// Ignored for an index outside the options or a disabled dropdown.
void select_dropdown_option(UIContext& ctx, unsigned dropdown, int index);
void set_dropdown_hovered(UIContext& ctx, unsigned dropdown);
void clear_dropdown_hovered(UIContext& ctx, unsigned dropdown);

// Parts of the open popup's list box; 0 or empty while closed.
unsigned dropdown_list_box(const UIContext& ctx, unsigned dropdown);
unsigned dropdown_search_input(const UIContext& ctx, unsigned dropdown);
unsigned dropdown_items_container(const UIContext& ctx, unsigned dropdown);
std::span<const unsigned> dropdown_item_elements(const UIContext& ctx, unsigned dropdown);
void dropdown_set_filter(UIContext& ctx, unsigned dropdown, const std::string& filter);

size_t open_dropdown_count(const UIContext& ctx);
// Forgets every open popup record; the popups stay open.
void clear_dropdown_records(UIContext& ctx);

// Fills the runtime's dropdown hooks (the open popup of an element, closing it).
void install_dropdown_hooks();

}  // namespace ui2
