#include "ui2/components/dropdown.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/menu.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/popup/popup_style.hpp"
#include "ui2/runtime/processors.hpp"

namespace ui2 {

namespace {

constexpr ControlState kRowNormal = ControlState::Normal;
constexpr ControlState kRowHighlighted = ControlState::Hovered;

// ---------------------------------------------------------------- list box

const ListBoxInfo* find_list(const UIContext& ctx, unsigned list) { return find_component<ListBoxInfo>(ctx, list); }
ListBoxInfo* list_state(UIContext& ctx, unsigned list) { return component_registry<ListBoxInfo>(ctx).find(list); }

// Bytes compared with ASCII letters folded; other bytes, UTF-8 included, as they are.
unsigned char fold_ascii(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + ('a' - 'A')) : b;
}

bool holds_folded(std::string_view text, std::string_view folded_filter) {
    if (text.size() < folded_filter.size()) return false;
    const auto at = std::search(text.begin(), text.end(), folded_filter.begin(), folded_filter.end(),
                                [](char t, char f) { return fold_ascii(t) == static_cast<unsigned char>(f); });
    return at != text.end();
}

std::string folded(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(fold_ascii(c));
    return out;
}

bool row_shown(UIContext& ctx, const ListBoxInfo& state, int index) {
    return index >= 0 && static_cast<size_t>(index) < state.item_elements.size() &&
           ctx.is_effectively_active(state.item_elements[static_cast<size_t>(index)]);
}

void set_row_state(UIContext& ctx, uint32_t row, ControlState state) {
    if (ButtonTrait* button = ctx.try_trait<ButtonTrait>(row)) button->state = state;
}

std::vector<unsigned> create_items(UIContext& ctx, unsigned list, unsigned container,
                                   std::span<const std::string> items, const ListBoxConfig& config) {
    std::vector<unsigned> rows;
    rows.reserve(items.size());
    UIContext* context = &ctx;
    for (size_t i = 0; i < items.size(); ++i) {
        const int index = static_cast<int>(i);
        ButtonTrait button;
        button.normal = config.item_visual;
        button.hovered = config.item_hover_visual;
        button.pressed = config.item_hover_visual;
        button.label = items[i];
        button.label_style.family.regular = config.font;
        button.label_style.size = config.font_size;
        button.label_style.color = config.text_color;
        button.h_align = config.item_text_align;
        button.v_align = TextAlign::Centre;
        button.overflow = TextOverflow::Ellipsis;
        button.on_click = [context, list, index] { list_box_activate(*context, list, index); };

        ElementBuilder b;
        b.width(Size::fill(1.0f)).height(Size::fixed(config.item_height));
        b.element.trait_bits |= ElementFlag::LayoutContainer;
        b.padding(glm::vec4(config.item_padding_x, 0.0f, config.item_padding_x, 0.0f));
        b.corner_radius(config.item_corner_radius);
        b.interactable(true).focusable(true);
        b.button(std::move(button));
        const unsigned row = ctx.create_element(b.build(), container);
        if (ButtonTrait* made = ctx.try_trait<ButtonTrait>(row)) {
            made->on_hover = [context, list, index] {
                if (ListBoxInfo* state = find_component<ListBoxInfo>(*context, list)) {
                    list_box_select(*context, *state, index);
                }
            };
        }
        rows.push_back(row);
    }
    return rows;
}

unsigned create_search_input(UIContext& ctx, unsigned list, unsigned parent, const ListBoxConfig& config) {
    ElementBuilder b;
    b.width(Size::fill(1.0f)).height(Size::fixed(config.item_height));
    b.text_input(config.font, config.font_size);
    b.text_input_->placeholder = "Search...";
    b.text_input_->placeholder_color = glm::vec4(0.5f, 0.5f, 0.5f, 0.5f);
    const unsigned field = ctx.create_element(b.build(), parent);
    if (TextInputTrait* input = ctx.try_trait<TextInputTrait>(field)) {
        UIContext* context = &ctx;
        input->on_change = [context, list](const std::string& text) { list_box_set_filter(*context, list, text); };
    }
    return field;
}

unsigned create_items_container(UIContext& ctx, unsigned parent, const ListBoxConfig& config) {
    ElementBuilder b;
    b.width(Size::fill(1.0f)).height(Size::fit()).layout(LayoutDirection::Vertical, config.item_spacing).padding(0.0f);
    if (config.max_height > 0.0f) {
        const float search = config.show_search ? config.item_height : 0.0f;
        b.max_height(std::max(config.max_height - search, 0.0f));
        ScrollTrait scroll;
        scroll.flags = 1;
        scroll.show_scrollbars = true;
        scroll.thickness = config.scrollbar_width;
        b.scroll_ = std::move(scroll);
    }
    return ctx.create_element(b.build(), parent);
}

// ---------------------------------------------------------------- dropdown popup

const DropdownPopupInfo* find_record(const UIContext& ctx, unsigned dropdown) {
    return find_component<DropdownPopupInfo>(ctx, dropdown);
}

// Runs once the popup is gone, whatever closed it.
void forget_popup(UIContext& ctx, unsigned dropdown) {
    component_registry<DropdownPopupInfo>(ctx).erase(dropdown);
    if (DropdownTrait* trait = ctx.try_trait<DropdownTrait>(dropdown)) {
        trait->hovered = false;
        trait->is_open = 0;
    }
}

// Stores the record; the first time for an element, its destroy hooks close
// the popup (which erases the record) before the registry's own hook drops
// the element's mark.
void remember_popup(UIContext& ctx, unsigned dropdown, DropdownPopupInfo info) {
    Element* element = ctx.find_element(dropdown);
    if (!element) return;
    const auto& installed = detail::context_object<ComponentHookInstalled<DropdownPopupInfo>>(ctx).ids;
    if (installed.count(dropdown) == 0) {
        UIContext* context = &ctx;
        element->destroy_callbacks.push_back([context, dropdown] {
            if (const DropdownPopupInfo* open = find_record(*context, dropdown)) close_popup(*context, open->popup);
        });
    }
    register_component<DropdownPopupInfo>(ctx, dropdown, info);
}

BuildResult popup_container(const std::string& name, float width, const internal::PopupItemStyle& style, float pad) {
    ElementBuilder b;
    b.name(name + "_popup").width(Size::fixed(width)).height(Size::fit()).max_height(style.max_height);
    b.clip_children(true).panel(style.panel_visual).layout(LayoutDirection::Vertical, 0.0f);
    internal::apply_popup_panel_style(b, style);
    b.padding(pad);
    return b.build();
}

ListBoxConfig popup_list_config(const internal::PopupItemStyle& style, bool searchable, float inner_height) {
    ListBoxConfig c;
    c.font = style.font;
    c.font_size = style.font_size;
    c.text_color = style.text_color;
    c.item_visual = style.item_visual;
    c.item_hover_visual = style.item_hover_visual;
    c.item_height = style.item_height;
    c.item_text_align = style.item_text_align;
    c.item_padding_x = style.item_padding_x;
    c.item_corner_radius = style.item_corner_radius;
    c.item_spacing = style.item_gap;
    c.show_search = searchable;
    c.max_height = inner_height;
    c.scrollbar_width = style.scrollbar_width;
    return c;
}

}  // namespace

// ---------------------------------------------------------------- list box

unsigned list_box(UIContext& ctx, unsigned parent, std::span<const std::string> items, const ListBoxConfig& config,
                  std::function<void(int, const std::string&)> on_select) {
    ElementBuilder root_builder;
    root_builder.width(Size::fill(1.0f)).height(Size::fit()).layout(LayoutDirection::Vertical, 0.0f).padding(0.0f);
    root_builder.focusable(true).interactable(false);
    const unsigned root = ctx.create_element(root_builder.build(), parent);
    if (root == 0) return 0;

    ListBoxInfo state;
    if (config.show_search) state.search_input = create_search_input(ctx, root, root, config);
    state.items_container = create_items_container(ctx, root, config);
    state.items.assign(items.begin(), items.end());
    if (state.items_container != 0) {
        state.item_elements = create_items(ctx, root, state.items_container, state.items, config);
    } else {
        state.item_elements.assign(state.items.size(), 0);
    }
    state.config = config;
    state.on_select = std::move(on_select);
    register_component<ListBoxInfo>(ctx, root, std::move(state));
    return root;
}

void list_box_set_items(UIContext& ctx, unsigned list, std::span<const std::string> items) {
    ListBoxInfo* state = list_state(ctx, list);
    if (!state) return;
    std::vector<std::string> copy(items.begin(), items.end());  // items may live in the state
    const std::vector<uint32_t> old_rows = std::move(state->item_elements);
    for (uint32_t row : old_rows) ctx.destroy(row);
    state = list_state(ctx, list);
    if (!state) return;
    state->item_elements.clear();
    state->items = std::move(copy);
    state->filter.clear();
    state->selected = -1;
    if (state->items_container != 0 && ctx.contains(state->items_container)) {
        const ListBoxConfig config = state->config;
        const unsigned container = state->items_container;
        const std::vector<std::string> texts = state->items;
        std::vector<unsigned> rows = create_items(ctx, list, container, texts, config);
        if ((state = list_state(ctx, list))) state->item_elements = std::move(rows);
    } else {
        state->item_elements.assign(state->items.size(), 0);
    }
}

void list_box_set_filter(UIContext& ctx, unsigned list, const std::string& filter) {
    ListBoxInfo* state = list_state(ctx, list);
    if (!state) return;
    state->filter = filter;
    const std::string needle = folded(filter);
    const size_t count = std::min(state->items.size(), state->item_elements.size());
    for (size_t i = 0; i < count; ++i) {
        const bool shown = needle.empty() || holds_folded(state->items[i], needle);
        ctx.set_active(state->item_elements[i], shown);
    }
    if (!row_shown(ctx, *state, state->selected)) {
        int first = -1;
        for (size_t i = 0; i < state->item_elements.size() && first < 0; ++i) {
            if (row_shown(ctx, *state, static_cast<int>(i))) first = static_cast<int>(i);
        }
        list_box_select(ctx, *state, first);
    }
    if (state->items_container != 0) ctx.mark_dirty(state->items_container, Dirty::Layout);
}

void list_box_move_selection(UIContext& ctx, unsigned list, int step) {
    ListBoxInfo* state = list_state(ctx, list);
    if (!state) return;
    std::vector<int> shown;
    for (size_t i = 0; i < state->item_elements.size(); ++i) {
        if (row_shown(ctx, *state, static_cast<int>(i))) shown.push_back(static_cast<int>(i));
    }
    if (shown.empty()) {
        list_box_select(ctx, *state, -1);
        return;
    }
    const auto at = std::find(shown.begin(), shown.end(), state->selected);
    const int64_t position = at == shown.end() ? -1 : at - shown.begin();
    const int64_t target = std::clamp<int64_t>(position + step, 0, static_cast<int64_t>(shown.size()) - 1);
    list_box_select(ctx, *state, shown[static_cast<size_t>(target)]);
}

void list_box_activate(UIContext& ctx, unsigned list, int index) {
    const ListBoxInfo* state = list_state(ctx, list);
    if (!state || index < 0 || static_cast<size_t>(index) >= state->items.size()) return;
    // The callback may destroy the list box or replace its items.
    const std::string text = state->items[static_cast<size_t>(index)];
    const std::function<void(int, const std::string&)> callback = state->on_select;
    if (callback) callback(index, text);
}

void list_box_activate_selected(UIContext& ctx, unsigned list) {
    const ListBoxInfo* state = list_state(ctx, list);
    if (state && row_shown(ctx, *state, state->selected)) list_box_activate(ctx, list, state->selected);
}

void list_box_select(UIContext& ctx, ListBoxInfo& state, int index) {
    const int rows = static_cast<int>(state.item_elements.size());
    if (rows == 0) {
        state.selected = -1;
        return;
    }
    const int next = index < 0 ? -1 : std::min(index, rows - 1);
    if (state.selected >= 0 && state.selected < rows) {
        set_row_state(ctx, state.item_elements[static_cast<size_t>(state.selected)], kRowNormal);
    }
    state.selected = next;
    if (next >= 0) set_row_state(ctx, state.item_elements[static_cast<size_t>(next)], kRowHighlighted);
}

int list_box_selected_index(const UIContext& ctx, unsigned list) {
    const ListBoxInfo* state = find_list(ctx, list);
    return state ? state->selected : -1;
}

unsigned list_box_search_input(const UIContext& ctx, unsigned list) {
    const ListBoxInfo* state = find_list(ctx, list);
    return state ? state->search_input : 0;
}

unsigned list_box_items_container(const UIContext& ctx, unsigned list) {
    const ListBoxInfo* state = find_list(ctx, list);
    return state ? state->items_container : 0;
}

std::span<const unsigned> list_box_item_elements(const UIContext& ctx, unsigned list) {
    const ListBoxInfo* state = find_list(ctx, list);
    if (!state) return {};
    return state->item_elements;
}

size_t list_box_count(const UIContext& ctx) { return component_count<ListBoxInfo>(ctx); }

void clear_list_boxes(UIContext& ctx) { component_registry<ListBoxInfo>(ctx).clear(); }

// ---------------------------------------------------------------- dropdown popup

bool dropdown_open(const UIContext& ctx, unsigned dropdown) { return find_record(ctx, dropdown) != nullptr; }

unsigned dropdown_popup(const UIContext& ctx, unsigned dropdown) {
    const DropdownPopupInfo* open = find_record(ctx, dropdown);
    return open ? open->popup : 0;
}

unsigned open_dropdown(UIContext& ctx, unsigned dropdown) {
    const DropdownTrait* trait = ctx.try_trait<DropdownTrait>(dropdown);
    if (!trait || !trait->enabled) return 0;
    if (dropdown_open(ctx, dropdown)) close_dropdown(ctx, dropdown);
    const Element* element = ctx.find_element(dropdown);
    trait = ctx.try_trait<DropdownTrait>(dropdown);
    if (!element || !trait) return 0;

    // The popup shows the options as they are now.
    const std::string name = element->name;
    const float width = element->computed_size.x;
    const std::vector<std::string> options = trait->options;
    const bool searchable = trait->searchable != 0;
    const internal::PopupItemStyle style = internal::popup_item_style(ctx, dropdown, trait->popup_style);
    const float pad = std::max(style.border_width, std::max(style.padding, 0.0f));
    const float inner_height = std::max(style.max_height - 2.0f * pad, 0.0f);

    UIContext* context = &ctx;
    const unsigned popup = open_popup(ctx, dropdown, popup_container(name, width, style, pad),
                                      [context, dropdown] { forget_popup(*context, dropdown); });
    if (popup == 0) return 0;

    const unsigned list = list_box(ctx, popup, options, popup_list_config(style, searchable, inner_height),
                                   [context, dropdown](int index, const std::string&) {
                                       select_dropdown_option(*context, dropdown, index);
                                   });
    if (Element* root = ctx.find_element(list)) root->hide_focus_ring = true;
    remember_popup(ctx, dropdown, DropdownPopupInfo{popup, list});
    if (DropdownTrait* now = ctx.try_trait<DropdownTrait>(dropdown)) {
        now->hovered = false;
        now->is_open = 1;
    }
    ctx.update_layout();
    return popup;
}

bool toggle_dropdown(UIContext& ctx, unsigned dropdown) {
    const DropdownTrait* trait = ctx.try_trait<DropdownTrait>(dropdown);
    if (!trait || !trait->enabled) return false;
    if (dropdown_open(ctx, dropdown)) {
        close_dropdown(ctx, dropdown);
        return true;
    }
    close_all_popups(ctx);
    trait = ctx.try_trait<DropdownTrait>(dropdown);
    if (!trait || !trait->enabled) return false;
    open_dropdown(ctx, dropdown);
    return true;
}

void close_dropdown(UIContext& ctx, unsigned dropdown) {
    const DropdownPopupInfo* open = component_registry<DropdownPopupInfo>(ctx).find(dropdown);
    if (open) close_popup(ctx, open->popup);
}

void select_dropdown_option(UIContext& ctx, unsigned dropdown, int index) {
    DropdownTrait* trait = ctx.try_trait<DropdownTrait>(dropdown);
    if (!trait || !trait->enabled || index < 0 || static_cast<size_t>(index) >= trait->options.size()) return;
    trait->selected = index;
    ctx.mark_dirty(dropdown, Dirty::Paint);
    // Copies: the callback may change or destroy the dropdown.
    const std::string text = trait->options[static_cast<size_t>(index)];
    const unsigned popup = dropdown_popup(ctx, dropdown);
    const std::function<void(int, const std::string&)> callback = trait->on_select;
    if (callback) callback(index, text);
    if (popup != 0) close_popup(ctx, popup);
}

void set_dropdown_hovered(UIContext& ctx, unsigned dropdown) {
    DropdownTrait* trait = ctx.try_trait<DropdownTrait>(dropdown);
    if (!trait || !trait->enabled || trait->hovered) return;
    trait->hovered = true;
    ctx.mark_dirty(dropdown, Dirty::Paint);
}

void clear_dropdown_hovered(UIContext& ctx, unsigned dropdown) {
    DropdownTrait* trait = ctx.try_trait<DropdownTrait>(dropdown);
    if (!trait || !trait->enabled || !trait->hovered) return;
    trait->hovered = false;
    ctx.mark_dirty(dropdown, Dirty::Paint);
}

unsigned dropdown_list_box(const UIContext& ctx, unsigned dropdown) {
    const DropdownPopupInfo* open = find_record(ctx, dropdown);
    return open ? open->list_box : 0;
}

unsigned dropdown_search_input(const UIContext& ctx, unsigned dropdown) {
    return list_box_search_input(ctx, dropdown_list_box(ctx, dropdown));
}

unsigned dropdown_items_container(const UIContext& ctx, unsigned dropdown) {
    return list_box_items_container(ctx, dropdown_list_box(ctx, dropdown));
}

std::span<const unsigned> dropdown_item_elements(const UIContext& ctx, unsigned dropdown) {
    return list_box_item_elements(ctx, dropdown_list_box(ctx, dropdown));
}

void dropdown_set_filter(UIContext& ctx, unsigned dropdown, const std::string& filter) {
    const DropdownPopupInfo* open = component_registry<DropdownPopupInfo>(ctx).find(dropdown);
    if (open && ctx.has_trait<DropdownTrait>(dropdown)) list_box_set_filter(ctx, open->list_box, filter);
}

size_t open_dropdown_count(const UIContext& ctx) { return component_count<DropdownPopupInfo>(ctx); }

void clear_dropdown_records(UIContext& ctx) { component_registry<DropdownPopupInfo>(ctx).clear(); }

void install_dropdown_hooks() {
    runtime::WidgetHooks& hooks = runtime::widget_hooks();
    hooks.dropdown_popup_of = [](UIContext& ctx, ElementId dropdown) { return dropdown_popup(ctx, dropdown); };
    hooks.close_dropdown = [](UIContext& ctx, ElementId dropdown) { close_dropdown(ctx, dropdown); };
}

}  // namespace ui2
