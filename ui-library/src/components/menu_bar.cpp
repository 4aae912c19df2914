/*
 * Builds a horizontal row of buttons that open drop-down menus, and keeps one MenuBarPopupInfo
 * record per bar with its model, button ids and open popup. Clicks, hover and the arrow keys all
 * lead to open_menu_entry, which closes the current drop-down, opens the next and notes it in the
 * record. The callbacks carry the context and the bar's id and look the record up when they run,
 * so a missing record makes them do nothing. Keys go to the bar that opened a drop-down last,
 * through a processor that install_menu_bar_hooks puts in the widget hooks.
 */
#include "ui2/components/menu_bar.hpp"

#include <utility>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/menu.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/runtime/processors.hpp"

namespace ui2 {

namespace {

// The bar's settings after config values and theme fallbacks have been merged; the buttons and the
// popup style both draw on it.
struct ResolvedStyle {
    float height = 0.0f;
    int32_t font_size = 0;
    FontHandle font{};
    glm::vec4 bg_color{0.0f};
    glm::vec4 text_color{0.0f};
    glm::vec4 hover_color{0.0f};
    glm::vec4 active_color{0.0f};
    float popup_width = 0.0f;
};

// Hands out the order in which bars opened their drop-downs.
struct MenuBarActivationClock {
    // Raised before it is read, so the first activation is 1 and a later one is larger.
    uint64_t last = 0;
};

MenuBarPopupInfo* find_bar(const UIContext& ctx, ElementId bar) { return find_component<MenuBarPopupInfo>(ctx, bar); }

ResolvedStyle resolve_style(UIContext& ctx, ElementId id, const MenuBarConfig& config) {
    const UITheme& theme = theme_for(ctx, id);
    ResolvedStyle s;
    // Zero or a negative height means the theme decides, as does a font size below 1.
    s.height = config.height > 0.0f ? config.height : theme.menu_bar_height;
    s.font_size = config.font_size >= 1 ? config.font_size : theme.font_size_body;
    // The font comes only from a theme set on the context itself; without a valid one the handle
    // stays default-constructed.
    if (const UITheme* own = find_context_theme(ctx); own && own->ui_font.regular.valid()) {
        s.font = own->ui_font.regular;
    }
    // Colours are optionals, so a fully transparent colour set in the config is kept and not taken
    // for unset.
    s.bg_color = config.bg_color.value_or(theme.color_bg_menubar);
    s.text_color = config.text_color.value_or(theme.color_menubar_item);
    s.hover_color = config.hover_color.value_or(theme.color_menubar_hover);
    s.active_color = config.active_color.value_or(theme.color_menubar_active);
    s.popup_width = config.popup_width;
    return s;
}

void open_menu_entry(UIContext& ctx, ElementId bar, int index);

void switch_on_hover(UIContext& ctx, ElementId bar, int index) {
    const MenuBarPopupInfo* info = find_bar(ctx, bar);
    // Hover only switches between menus once one is open. The entry already open must be left out,
    // because open_menu_entry would toggle it shut.
    if (info && info->active && info->open_index != index) open_menu_entry(ctx, bar, index);
}

// Adds one id per entry, disabled ones included, so a position in ids is also the entry's index in
// the model.
void create_entry_buttons(UIContext& ctx, ElementId bar, const MenuBarConfig& config, const ResolvedStyle& style,
                          std::vector<ElementId>& ids) {
    UIContext* context = &ctx;
    for (size_t i = 0; i < config.entries.size(); ++i) {
        const MenuBarEntry& entry = config.entries[i];
        const int index = static_cast<int>(i);
        ButtonTrait button;
        button.label = entry.label;
        button.label_style.family.regular = style.font;
        button.label_style.size = style.font_size;
        button.label_style.color = style.text_color;
        button.normal = Visual{VisualKind::None};
        button.hovered.color = style.hover_color;
        button.pressed.color = style.active_color;
        button.disabled = Visual{VisualKind::None};
        // The index is captured by value; a changed entry list therefore needs new buttons, which
        // update_menu_bar creates.
        button.on_click = [context, bar, index] { open_menu_entry(*context, bar, index); };
        button.on_hover = [context, bar, index] { switch_on_hover(*context, bar, index); };
        button.enabled = entry.enabled;  // the input layer passes neither clicks nor hover to a disabled one
        ElementBuilder b;
        b.width(Size::fit()).height(Size::fill(1.0f));
        b.padding(glm::vec4(config.item_padding_x, 0.0f, config.item_padding_x, 0.0f));
        b.interactable(true).button(std::move(button));
        ids.push_back(ctx.create_element(b.build(), bar));
    }
    // The flexible spacer takes the width left over after the buttons. Its id is not stored, as it
    // stands for no entry.
    ElementBuilder spacer;
    spacer.width(Size::flex(1.0f)).height(Size::fill(1.0f));
    ctx.create_element(spacer.build(), bar);
}

MenuBarModel build_menu_bar_model(UIContext& ctx, ElementId bar, const MenuBarConfig& config,
                                  MenuBarSelectFn on_select, const ResolvedStyle& style) {
    MenuBarModel model;
    model.popup_style = internal::popup_item_style_from_theme(theme_for(ctx, bar));
    // The theme fills the whole popup style first; font, size and width are then replaced so the
    // drop-down matches the bar.
    model.popup_style.font = style.font;
    model.popup_style.font_size = style.font_size;
    model.popup_style.popup_width = style.popup_width;
    model.entry_count = static_cast<int32_t>(config.entries.size());
    model.on_select = std::move(on_select);
    // Items, labels and enabled flags are parallel lists indexed by entry, so they must grow
    // together.
    for (const MenuBarEntry& entry : config.entries) {
        model.entry_items.push_back(entry.items);
        model.entry_labels.push_back(entry.label);
        model.entry_enabled.push_back(entry.enabled);
    }
    return model;
}

// ---- one open drop-down and its submenus

internal::MenuSelectFn make_menu_bar_on_select(UIContext& ctx, ElementId bar, int index, MenuBarSelectFn on_select) {
    UIContext* context = &ctx;
    return [context, bar, index, on_select](const std::vector<int>& path, const std::string& label, int id) {
        // An empty callback is allowed: the choice then just closes the menu.
        if (on_select) {
            std::vector<int> full;
            full.reserve(path.size() + 1);
            // The bar's entry index goes in front of the path inside the drop-down: entry 2 with
            // path {1, 0} is reported as {2, 1, 0}.
            full.push_back(index);
            full.insert(full.end(), path.begin(), path.end());
            on_select(full, label, id);
        }
        // Comes last, after the callback, and nothing captured is read once it returns. It does
        // nothing if the callback has already removed the bar's record.
        close_menu_bar(*context, bar);
    };
}

// Acts as a toggle: the entry that is already open is closed, another one replaces it. An unknown
// bar or an index out of range is ignored.
void open_menu_entry(UIContext& ctx, ElementId bar, int index) {
    MenuBarPopupInfo* info = find_bar(ctx, bar);
    if (!info) return;
    if (index < 0 || index >= info->model.entry_count || static_cast<size_t>(index) >= info->entry_ids.size()) return;
    if (index == info->open_index && info->popup_id != 0) {
        close_menu_bar(ctx, bar);
        return;
    }
    // These values are copied out because info points into the registry, and the close below runs
    // callbacks that may change the record.
    const ElementId button = info->entry_ids[static_cast<size_t>(index)];
    const std::vector<ContextMenuItem> items = info->model.entry_items[static_cast<size_t>(index)];
    const internal::PopupItemStyle style = info->model.popup_style;
    const MenuBarSelectFn on_select = info->model.on_select;

    close_menu_bar(ctx, bar);
    // Looked up after the close, so a button removed meanwhile is noticed here; the bar then
    // simply stays closed.
    const Element* anchor = ctx.find_element(button);
    if (!anchor) return;
    // The button's lower left corner: a button at (40, 0) sized 60 by 24 opens its menu at (40,
    // 24).
    const glm::vec2 corner{anchor->computed_position.x, anchor->computed_position.y + anchor->computed_size.y};

    UIContext* context = &ctx;
    // Resets the record when the popup is closed by some other way than close_menu_bar, so the bar
    // does not go on believing that it is open.
    auto on_close = [context, bar] {
        if (MenuBarPopupInfo* closed = find_bar(*context, bar)) {
            closed->popup_id = 0;
            closed->open_index = -1;
            closed->active = false;
        }
    };
    const ElementId popup =
        open_popup_at(ctx, button, corner, internal::build_popup_panel(style), std::move(on_close), bar);
    // The earlier close has already reset the record, so a failed open leaves nothing to undo.
    if (popup == 0) return;

    const internal::MenuSelectFn select = make_menu_bar_on_select(ctx, bar, index, on_select);
    const internal::MenuRowHoverFn close_from = [context, bar](int depth) {
        if (MenuBarPopupInfo* open = find_bar(*context, bar)) {
            internal::close_submenus_from(*context, open->submenu_chain, depth);
        }
    };
    // Reads the popup id and submenu chain when called, not now: the popup id is written to the
    // record only after the rows are built.
    const internal::SubmenuStateFn chain = [bar](UIContext& c) {
        MenuBarPopupInfo* open = find_bar(c, bar);
        return open ? internal::SubmenuChainState{open->popup_id, &open->submenu_chain}
                    : internal::SubmenuChainState{};
    };
    internal::MenuOpenSubmenuFn open_submenu = [context, bar, chain, style, select, close_from](
                                                   unsigned row, int depth, const std::vector<int>& path,
                                                   const std::vector<ContextMenuItem>& children) {
        internal::open_submenu_chain(*context, bar, chain, depth, path, row, children, style, select, close_from);
    };
    // The top level starts at depth 0 with an empty path; submenus get their depth and path
    // through open_submenu.
    internal::build_menu_items(ctx, bar, popup, items, style, 0, {}, select, close_from, std::move(open_submenu),
                               nullptr);
    ctx.update_layout();

    // The record is fetched again, since the pointer from the start may not have survived the
    // close and the building of the popup.
    if ((info = find_bar(ctx, bar))) {
        info->popup_id = popup;
        info->open_index = index;
        info->active = true;
        // Taking a new number makes this the bar that latest_active_bar picks for the keys.
        info->activation = ++detail::context_object<MenuBarActivationClock>(ctx).last;
    }
}

// The bar whose drop-down opened last among those still open.
MenuBarPopupInfo* latest_active_bar(UIContext& ctx, ElementId& bar) {
    // The bar parameter is written only when an active bar is found. Of two active bars with
    // activations 3 and 5, the one with 5 wins.
    auto* registry = detail::find_context_object<ComponentRegistry<MenuBarPopupInfo>>(ctx);
    if (!registry) return nullptr;
    MenuBarPopupInfo* latest = nullptr;
    for (auto& [id, info] : registry->entries()) {
        if (info.active && (!latest || info.activation > latest->activation)) {
            latest = &info;
            bar = id;
        }
    }
    return latest;
}

}  // namespace

// ---- building

MenuBarHandle menu_bar(UIContext& ctx, ElementId parent, const MenuBarConfig& config, MenuBarSelectFn on_select) {
    // Resolved against the parent because the bar does not exist yet; update_menu_bar uses the bar
    // itself.
    const ResolvedStyle style = resolve_style(ctx, parent, config);
    ElementBuilder b;
    b.name("menu_bar").width(Size::fill(1.0f)).height(Size::fixed(style.height));
    b.panel_color(style.bg_color).layout(LayoutDirection::Horizontal);
    MenuBarHandle handle;
    // A parent that is gone creates nothing: the buttons would become roots.
    handle.bar_id = ctx.create_element(b.build(), parent);
    if (handle.bar_id == 0) return {};
    create_entry_buttons(ctx, handle.bar_id, config, style, handle.entry_ids);

    // Registered once the buttons exist, as it needs their ids. Until then find_bar yields null
    // and the button callbacks have no effect.
    MenuBarPopupInfo info;
    info.entry_ids = handle.entry_ids;
    info.model = build_menu_bar_model(ctx, handle.bar_id, config, std::move(on_select), style);
    register_component<MenuBarPopupInfo>(ctx, handle.bar_id, std::move(info));
    return handle;
}

// Replaces the entries but keeps the bar element and its id. Only children are rebuilt, so the
// bar's own height and background stay as they were.
void update_menu_bar(UIContext& ctx, MenuBarHandle& handle, const MenuBarConfig& config, MenuBarSelectFn on_select) {
    const ElementId bar = handle.bar_id;
    if (!ctx.contains(bar)) return;
    // Must precede the destruction of the buttons, one of which anchors the open popup.
    close_menu_bar(ctx, bar);
    ctx.destroy_children(bar);
    handle.entry_ids.clear();
    const ResolvedStyle style = resolve_style(ctx, bar, config);
    create_entry_buttons(ctx, bar, config, style, handle.entry_ids);
    MenuBarModel model = build_menu_bar_model(ctx, bar, config, std::move(on_select), style);
    if (MenuBarPopupInfo* info = find_bar(ctx, bar)) {
        info->model = std::move(model);
        info->entry_ids = handle.entry_ids;
    }
}

void close_menu_bar(UIContext& ctx, ElementId bar) {
    MenuBarPopupInfo* info = find_bar(ctx, bar);
    if (!info) return;
    // Submenus start at depth 1 and go before the popup they hang from.
    internal::close_submenus_from(ctx, info->submenu_chain, 1);
    // The record is looked up again after each closing step, because a close callback may have
    // removed it. The contains test covers a popup that is already gone.
    if ((info = find_bar(ctx, bar)) && info->popup_id != 0 && ctx.contains(info->popup_id)) {
        close_popup(ctx, info->popup_id);
    }
    // Repeats what on_close does, for the case where there was no popup left to close.
    if ((info = find_bar(ctx, bar))) {
        info->popup_id = 0;
        info->open_index = -1;
        info->active = false;
    }
}

// ---- queries

bool menu_bar_is_open(const UIContext& ctx, ElementId bar) {
    const MenuBarPopupInfo* info = find_bar(ctx, bar);
    return info && info->popup_id != 0;
}

ElementId menu_bar_open_popup(const UIContext& ctx, ElementId bar) {
    const MenuBarPopupInfo* info = find_bar(ctx, bar);
    return info ? info->popup_id : 0;
}

bool menu_bar_is_active(const UIContext& ctx, ElementId bar) {
    const MenuBarPopupInfo* info = find_bar(ctx, bar);
    return info && info->active;
}

int menu_bar_open_index(const UIContext& ctx, ElementId bar) {
    const MenuBarPopupInfo* info = find_bar(ctx, bar);
    return info ? info->open_index : -1;
}

// ---- keys

int step_enabled_entry(const MenuBarPopupInfo& info, int start, int step) {
    // Searches from start in the direction of step, 1 or -1, wrapping at the ends and skipping
    // disabled entries. Returns start if no other entry is enabled.
    const int n = info.model.entry_count;
    if (n < 2) return start;
    for (int i = 1; i < n; ++i) {
        // Adding n keeps the value from going negative: with n 4, start 0 and step -1 it is (-1 +
        // 0 + 4) % 4 = 3. From 3 with step 1 it is 8 % 4 = 0.
        const int candidate = ((i * step) % n + start + n) % n;
        if (static_cast<size_t>(candidate) < info.model.entry_enabled.size() &&
            info.model.entry_enabled[static_cast<size_t>(candidate)]) {
            return candidate;
        }
    }
    return start;
}

void invoke_click_handler(const ButtonTrait* button) {
    if (!button || !button->on_click) return;
    // The copy keeps the function alive while it runs, even if the handler destroys or rebuilds
    // the button that holds it.
    const std::function<void()> handler = button->on_click;
    handler();
}

// Returns true when the key is used up. With no drop-down open it takes nothing, and Escape has
// priority over the arrows.
bool process_menu_bar_keys(UIContext& ctx, const InputState&, const input::IUIInputSource& source) {
    ElementId bar = 0;
    const MenuBarPopupInfo* info = latest_active_bar(ctx, bar);
    if (!info) return false;
    if (source.key_pressed(input::Key::Escape)) {
        close_menu_bar(ctx, bar);
        return true;
    }
    int step = 0;
    if (source.key_pressed(input::Key::Right)) {
        step = 1;
    } else if (source.key_pressed(input::Key::Left)) {
        step = -1;
    } else {
        // Return is swallowed while a menu is open, though nothing is chosen here; other keys pass
        // through.
        return source.key_pressed(input::Key::Return);
    }
    const int current = info->open_index;
    const int target = step_enabled_entry(*info, current, step);
    // Clicking the current entry would close it, so a search that found no other entry must not
    // click.
    if (target != current && target >= 0 && static_cast<size_t>(target) < info->entry_ids.size()) {
        invoke_click_handler(ctx.try_trait<ButtonTrait>(info->entry_ids[static_cast<size_t>(target)]));
    }
    // An arrow key counts as used even if there was nowhere to move.
    return true;
}

void install_menu_bar_hooks() { runtime::widget_hooks().menu_bar = process_menu_bar_keys; }

}  // namespace ui2
