/*
 * Opens, tracks and closes the context menu described by an element's ContextMenuTrait. Each open
 * menu has a record keyed by the element, and that record is what "open" means to the query
 * functions. Row and submenu callbacks hold the element's id and look the record up when they run,
 * so they cope with a menu that has already closed. A selection arrives as a path of indices, is
 * resolved against the trait's items, reported through on_select and followed by closing. The
 * popup's close callback removes the record.
 */
#include "ui2/components/context_menu.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/popup/menu.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/popup/popup_style.hpp"

namespace ui2 {

namespace {

// The two floors apply to different sources in menu_style: this one to a width set in the trait,
// the next one to a width taken from the element.
constexpr float kMinConfiguredWidth = 100.0f;
constexpr float kMinElementWidth = 140.0f;

ContextMenuPopupInfo* find_menu(const UIContext& ctx, unsigned element) {
    return find_component<ContextMenuPopupInfo>(ctx, element);
}

// The menu needs an enabled trait and a source of rows, either fixed items or a provider. Whether
// the provider actually returns any is known only once it has been called.
bool can_open(UIContext& ctx, unsigned element) {
    const ContextMenuTrait* config = ctx.try_trait<ContextMenuTrait>(element);
    return ctx.contains(element) && config && config->enabled && (!config->items.empty() || config->items_provider);
}

// Runs once the menu's popup is gone, whatever closed it.
void forget_menu(UIContext& ctx, unsigned element, bool items_from_provider) {
    std::vector<uint32_t> chain;
    if (auto* registry = detail::find_context_object<ComponentRegistry<ContextMenuPopupInfo>>(ctx)) {
        // The chain is moved out because the record is erased on the next line, while the submenus
        // still have to be closed afterwards.
        if (ContextMenuPopupInfo* info = registry->find(element)) chain = std::move(info->submenu_chain);
        registry->erase(element);
    }
    // Submenus still open when the top menu was closed on its own.
    internal::close_submenus_from(ctx, chain, 1);
    // Items that came from a provider are removed again. open_context_menu asks the provider only
    // when the list is empty, so leaving them would freeze the menu at its first contents.
    if (items_from_provider) {
        if (ContextMenuTrait* config = ctx.try_trait<ContextMenuTrait>(element)) config->items.clear();
    }
}

// Stores the record; the first time for an element, its destroy hooks close
// the menu (which erases the record) before the registry's own hook drops
// the element's mark.
void remember_menu(UIContext& ctx, unsigned element, ContextMenuPopupInfo info) {
    Element* e = ctx.find_element(element);
    if (!e) return;
    const auto& installed = detail::context_object<ComponentHookInstalled<ContextMenuPopupInfo>>(ctx).ids;
    if (installed.count(element) == 0) {
        UIContext* context = &ctx;
        e->destroy_callbacks.push_back([context, element] { close_context_menu(*context, element); });
    }
    register_component<ContextMenuPopupInfo>(ctx, element, std::move(info));
}

internal::PopupItemStyle menu_style(UIContext& ctx, unsigned element, const ContextMenuTrait& config,
                                    float element_width) {
    internal::PopupItemStyle style = internal::popup_item_style(ctx, element, config.style);
    if (config.has_disabled_text_color) style.disabled_text_color = config.disabled_text_color;
    style.separator_height = config.separator_height;
    // A configured width of 80 is raised to 100. With no configured width, an element 90 wide gets
    // a menu of 140, and one 200 wide gets 200.
    style.popup_width = config.width > 0.0f ? std::max(config.width, kMinConfiguredWidth)
                                            : std::max(element_width, kMinElementWidth);
    style.submenu_hover_delay = config.submenu_hover_delay;
    return style;
}

// The rows of the top menu and the callbacks that tie them, and the
// submenus they open, to the element's menu.
std::vector<unsigned> build_context_menu_items(UIContext& ctx, unsigned element, unsigned popup,
                                               const std::vector<ContextMenuItem>& items,
                                               const internal::PopupItemStyle& style) {
    UIContext* context = &ctx;
    internal::MenuSelectFn on_select = [context, element](const std::vector<int>& path, const std::string&, int) {
        activate_context_menu_item(*context, element, path);
    };
    // Looks the record up on every call instead of keeping a pointer, since the menu may have
    // closed in the meantime and taken the record with it.
    internal::MenuRowHoverFn close_from = [context, element](int level) {
        if (ContextMenuPopupInfo* info = find_menu(*context, element)) {
            internal::close_submenus_from(*context, info->submenu_chain, level);
        }
    };
    // Gives the submenu code the top popup and the live chain, or an empty state once the menu is
    // gone.
    internal::SubmenuStateFn chain_state = [element](UIContext& c) {
        ContextMenuPopupInfo* info = find_menu(c, element);
        return info ? internal::SubmenuChainState{info->popup, &info->submenu_chain} : internal::SubmenuChainState{};
    };
    // Submenus receive the same on_select and close_from as the top menu, so a choice at any depth
    // ends up in activate_context_menu_item with its full path.
    internal::MenuOpenSubmenuFn open_submenu = [context, element, chain_state, style, on_select, close_from](
                                                   unsigned row, int depth, const std::vector<int>& path,
                                                   const std::vector<ContextMenuItem>& children) {
        internal::open_submenu_chain(*context, element, chain_state, depth, path, row, children, style, on_select,
                                     close_from);
    };
    std::vector<unsigned> ids;
    ids.reserve(items.size());
    internal::build_menu_items(ctx, element, popup, items, style, 0, {}, on_select, close_from, open_submenu, &ids);
    return ids;
}

}  // namespace

// Returns the popup's id, or 0 when nothing was opened. The position and the element's id are kept
// for the record; the rows are built from a copy of the items.
unsigned open_context_menu(UIContext& ctx, unsigned element, const glm::vec2& position) {
    if (!can_open(ctx, element)) return 0;
    // Closing the other popups runs their close callbacks, which may change this element or its
    // trait, so the test is repeated afterwards. It is also made beforehand, so that an element
    // without a menu does not close anything. Reopening over the element's own provider menu
    // clears the old items here, which makes the provider run again.
    close_all_popups(ctx);
    if (!can_open(ctx, element)) return 0;

    ContextMenuTrait* config = ctx.try_trait<ContextMenuTrait>(element);
    std::vector<ContextMenuItem> items = config->items;
    const bool from_provider = items.empty();
    if (from_provider) {
        // A copy: the provider may rewrite the trait while it runs.
        const std::function<std::vector<ContextMenuItem>()> provider = config->items_provider;
        items = provider();
        // The provider may have removed or replaced the trait, so the earlier pointer is not used
        // again.
        config = ctx.try_trait<ContextMenuTrait>(element);
        if (!config) return 0;
        // Stored in the trait because activate_context_menu_item resolves paths against these
        // items, not against the local copy.
        config->items = items;
    }
    if (items.empty()) return 0;

    const Element* e = ctx.find_element(element);
    const std::string name = e->name;
    const internal::PopupItemStyle style = menu_style(ctx, element, *config, e->computed_size.x);
    BuildResult container = internal::build_popup_panel(style);
    container.element.name = name + "_context_menu";

    UIContext* context = &ctx;
    const unsigned popup = open_popup_at(
        ctx, element, position, container,
        [context, element, from_provider] { forget_menu(*context, element, from_provider); }, 0);
    // No popup means that forget_menu is not relied on, so the provider's items are cleared here
    // for the next attempt.
    if (popup == 0) {
        if (from_provider) {
            if (ContextMenuTrait* now = ctx.try_trait<ContextMenuTrait>(element)) now->items.clear();
        }
        return 0;
    }

    ContextMenuPopupInfo info;
    info.popup = popup;
    info.item_ids = build_context_menu_items(ctx, element, popup, items, style);
    info.position = position;
    // Rows are built first because their ids are part of the record; the row callbacks look for it
    // only when they are triggered later.
    remember_menu(ctx, element, std::move(info));
    ctx.update_layout();
    return popup;
}

// Walks the path one level at a time: {2, 0} picks the third row of the top menu and then its
// first child. An index outside its level ends the walk with no effect, which covers items that
// changed since the menu was built.
void activate_context_menu_item(UIContext& ctx, unsigned element, const std::vector<int>& path) {
    const ContextMenuTrait* config = ctx.try_trait<ContextMenuTrait>(element);
    if (!config || path.empty()) return;
    const std::vector<ContextMenuItem>* level = &config->items;
    const ContextMenuItem* item = nullptr;
    for (int index : path) {
        if (index < 0 || static_cast<size_t>(index) >= level->size()) return;
        item = &(*level)[static_cast<size_t>(index)];
        level = &item->children;
    }
    // Separators, disabled items and items that merely open a submenu cannot be chosen, and the
    // menu stays open.
    if (item->separator || !item->enabled || !item->children.empty()) return;
    // Copies: the path may live in the row this activation closes, and
    // on_select may rewrite the trait.
    const std::vector<int> chosen = path;
    const std::string label = item->label;
    const int id = item->id;
    const std::function<void(std::span<const int>, const std::string&, int)> callback = config->on_select;
    // The handler runs before the menu closes. If it closed the menu itself, the call below finds
    // no record and returns.
    if (callback) callback(chosen, label, id);
    close_context_menu(ctx, element);
}

void activate_context_menu_item(UIContext& ctx, unsigned element, int index) {
    if (index < 0) return;
    activate_context_menu_item(ctx, element, std::vector<int>{index});
}

void activate_context_menu_item(UIContext& ctx, unsigned element, int index, int sub_index) {
    if (index < 0 || sub_index < 0) return;
    activate_context_menu_item(ctx, element, std::vector<int>{index, sub_index});
}

// Closes the submenus first and then the top popup, whose close callback erases the record.
// Calling it without an open menu does nothing.
void close_context_menu(UIContext& ctx, unsigned element) {
    ContextMenuPopupInfo* info = find_menu(ctx, element);
    if (!info) return;
    internal::close_submenus_from(ctx, info->submenu_chain, 1);
    // Looked up again, because closing the submenus may already have led to the record being
    // erased.
    if ((info = find_menu(ctx, element))) close_popup(ctx, info->popup);
}

bool is_context_menu_open(const UIContext& ctx, unsigned element) { return find_menu(ctx, element) != nullptr; }

bool any_context_menu_open(const UIContext& ctx) { return open_context_menu_count(ctx) != 0; }

size_t open_context_menu_count(const UIContext& ctx) { return component_count<ContextMenuPopupInfo>(ctx); }

unsigned context_menu_popup(const UIContext& ctx, unsigned element) {
    const ContextMenuPopupInfo* info = find_menu(ctx, element);
    return info ? info->popup : 0;
}

// The span points into the record, so it must not be kept past the closing of the menu. It covers
// the rows of the top menu only.
std::span<const unsigned> context_menu_item_ids(const UIContext& ctx, unsigned element) {
    const ContextMenuPopupInfo* info = find_menu(ctx, element);
    if (!info) return {};
    return info->item_ids;
}

// Also a view into the record; its contents change as submenus open and close, so copy it before
// doing anything that may alter them.
std::span<const unsigned> context_menu_submenu_chain(const UIContext& ctx, unsigned element) {
    const ContextMenuPopupInfo* info = find_menu(ctx, element);
    if (!info) return {};
    return info->submenu_chain;
}

// Empties the registry directly and makes no call to close the popups, unlike close_context_menu.
void clear_context_menu_records(UIContext& ctx) { component_registry<ContextMenuPopupInfo>(ctx).clear(); }

}  // namespace ui2
