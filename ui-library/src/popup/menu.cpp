/*
 * Builds the rows of a menu panel and opens nested submenus beside their parent rows.
 * build_menu_items turns items into separators, headers and button rows, and wires the callbacks
 * of those rows. A row with children calls its opener, which for submenus leads to
 * open_submenu_chain; that opens a panel, fills it through build_menu_items and passes on a
 * callback for the next depth. The chain vector supplied by the caller holds the panel opened from
 * depth d at index d, which is what close_submenus_from relies on when it trims the tail.
 */
#include "ui2/popup/menu.hpp"

#include <utility>

#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/popup_manager.hpp"

namespace ui2::internal {

namespace {

TextStyle row_text_style(const PopupItemStyle& style, glm::vec4 color) {
    TextStyle t;
    t.family.regular = style.font;
    t.size = style.font_size;
    t.color = color;
    return t;
}

LabelTrait row_label(std::string text, const PopupItemStyle& style, glm::vec4 color) {
    LabelTrait label;
    label.text = std::move(text);
    label.style = row_text_style(style, color);
    return label;
}

ElementId create_under(UIContext& ctx, ElementBuilder& builder, ElementId parent) {
    return ctx.create_element(builder.build(), parent);
}

ElementId build_separator(UIContext& ctx, ElementId parent, const PopupItemStyle& style) {
    ElementBuilder b;
    b.width(Size::fill(1.0f)).height(Size::fixed(style.separator_height)).panel(style.separator_visual);
    return create_under(ctx, b, parent);
}

// The header takes its height from its text plus the vertical padding. Items aligned other than
// Start get a side padding of 8 instead of item_padding_x.
ElementId build_header(UIContext& ctx, ElementId parent, const ContextMenuItem& item, const PopupItemStyle& style) {
    ElementBuilder b;
    b.width(Size::fill(1.0f)).height(Size::fit());
    b.element.trait_bits |= ElementFlag::LayoutContainer;
    const float side = style.item_text_align != TextAlign::Start ? 8.0f : style.item_padding_x;
    b.padding(glm::vec4(side, style.header_padding_top, side, style.header_padding_bottom));
    LabelTrait label = row_label(item.label, style, style.header_text_color);
    label.overflow = TextOverflow::Ellipsis;
    b.label_ = std::move(label);
    return create_under(ctx, b, parent);
}

// Joins check mark, icon text and label in that order. The trailing triangle stands in for the
// submenu arrow when no icon was found for it, so a row shows one or the other. A checked "Sort"
// item with children and no arrow icon becomes check mark, space, "Sort", space, triangle.
std::string entry_text(const ContextMenuItem& item, bool arrow_icon) {
    std::string text;
    if (item.checked) text += "\u2713 ";
    if (!item.icon.empty()) text += item.icon + " ";
    text += item.label;
    if (!item.children.empty() && !arrow_icon) text += " \u25B8";
    return text;
}

}  // namespace

// Appends one element per item under parent. If out_ids is given it receives one id per item,
// separators and headers included, so its new entries run parallel to items. The depth is that of
// this panel, and path leads to the item that opened it.
void build_menu_items(UIContext& ctx, unsigned /*owner*/, unsigned parent, const std::vector<ContextMenuItem>& items,
                      const PopupItemStyle& style, int depth, const std::vector<int>& path,
                      const MenuSelectFn& on_select, MenuRowHoverFn on_row_hover,
                      MenuOpenSubmenuFn on_open_submenu, std::vector<unsigned>* out_ids) {
    for (size_t i = 0; i < items.size(); ++i) {
        const ContextMenuItem& item = items[i];
        if (item.separator || item.header) {
            const ElementId id =
                item.separator ? build_separator(ctx, parent, style) : build_header(ctx, parent, item, style);
            if (out_ids) out_ids->push_back(id);
            continue;
        }

        // The index counts separators and headers too, so a path can be followed straight through
        // the nested children vectors. In {A, separator, B}, B gets index 2.
        std::vector<int> row_path = path;
        row_path.push_back(static_cast<int>(i));
        // Zero means no arrow icon, either because there are no children or because the lookup
        // found none; entry_text then adds the triangle.
        const uint32_t arrow = item.children.empty() ? 0 : lookup_icon(style.icons, "chevron-right");
        const std::string text = entry_text(item, arrow != 0);
        const glm::vec4 color = item.enabled ? style.text_color : style.disabled_text_color;
        const glm::vec4 secondary = style.text_color * glm::vec4(0.6f, 0.6f, 0.6f, 0.8f);
        // Captures copies of path, label and id, because the row can outlive the items vector it
        // was built from.
        auto select = [on_select, row_path, label = item.label, id = item.id] {
            if (on_select) on_select(row_path, label, id);
        };

        // A button label can show one text run. A shortcut or arrow icon needs separate child
        // elements, so such a row becomes a horizontal container and its button stays without a
        // label.
        const bool compound = !item.shortcut.empty() || arrow != 0;
        ElementBuilder b;
        b.width(Size::fill(1.0f)).height(Size::fixed(style.item_height));
        b.element.trait_bits |= ElementFlag::LayoutContainer;
        b.padding(glm::vec4(style.item_padding_x, 0.0f, style.item_padding_x, 0.0f));
        b.corner_radius(style.item_corner_radius);
        b.z_order(1).interactable(true).focusable(true);
        ButtonTrait button;
        button.normal = style.item_visual;
        button.hovered = style.item_hover_visual;
        button.pressed = style.item_hover_visual;
        button.disabled = Visual{VisualKind::None, {}, {1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
        button.on_click = select;
        if (!compound) {
            button.label = text;
            button.label_style = row_text_style(style, color);
            button.overflow = TextOverflow::Ellipsis;
            button.h_align = style.item_text_align;
            button.v_align = TextAlign::Centre;
        } else {
            b.element.direction = LayoutDirection::Horizontal;
            b.element.gap = 4.0f;
            // Replaces the padding set above, adding 4 at top and bottom for the child elements.
            b.padding(glm::vec4(style.item_padding_x, 4.0f, style.item_padding_x, 4.0f));
        }
        b.button(std::move(button));
        const ElementId row = create_under(ctx, b, parent);

        if (compound && ctx.contains(row)) {
            const float icon_size = static_cast<float>(style.font_size);
            // An empty box as wide as the arrow balances it on the other side, so centred text
            // stays in the middle of a row that has no shortcut.
            if (arrow != 0 && style.item_text_align == TextAlign::Centre) {
                ElementBuilder spacer;
                spacer.width(Size::fixed(icon_size)).height(Size::fill(1.0f));
                create_under(ctx, spacer, row);
            }
            ElementBuilder label;
            // The flexible width takes what the fixed and fitted siblings leave over, which pushes
            // the shortcut and arrow to the far end.
            label.width(Size::flex(1.0f)).height(Size::fill(1.0f));
            LabelTrait record = row_label(text, style, color);
            record.overflow = TextOverflow::Ellipsis;
            record.h_align = style.item_text_align;
            record.v_align = TextAlign::Centre;
            label.label_ = std::move(record);
            create_under(ctx, label, row);
            if (!item.shortcut.empty()) {
                ElementBuilder hint;
                hint.width(Size::fit()).height(Size::fill(1.0f));
                hint.label_ = row_label(item.shortcut, style, secondary);
                create_under(ctx, hint, row);
            }
            if (arrow != 0) {
                ElementBuilder icon;
                icon.width(Size::fixed(icon_size)).height(Size::fill(1.0f));
                IconTrait record_icon;
                record_icon.icon_id = static_cast<int32_t>(arrow);
                record_icon.provider = style.icons;
                record_icon.tint = secondary;
                if (style.font_size > 0) {
                    record_icon.width = icon_size;
                    record_icon.height = icon_size;
                }
                icon.icon(std::move(record_icon));
                create_under(ctx, icon, row);
            }
        }

        // Callbacks that need the row's id can be attached only now, after creation. A disabled
        // row loses its click handler as well as its enabled flag. An enabled row with children
        // keeps its click handler, so clicking it still reports a selection.
        if (ButtonTrait* trait = ctx.try_trait<ButtonTrait>(row)) {
            if (!item.enabled) {
                trait->enabled = false;
                trait->on_click = {};
            }
            if (!item.children.empty() && item.enabled && on_open_submenu) {
                // The children are copied into the closure, so opening the submenu later does not
                // depend on the caller's items.
                auto opener = [on_open_submenu, depth, row_path, row, children = item.children] {
                    on_open_submenu(row, depth, row_path, children);
                };
                // Without a delay the opener takes the hover slot itself; open_submenu_chain calls
                // on_row_hover before it opens anything. With a delay, the hover is reported at
                // once and the opener waits.
                if (style.submenu_hover_delay <= 0.0f) {
                    trait->on_hover = opener;
                } else {
                    if (on_row_hover) trait->on_hover = [on_row_hover, depth] { on_row_hover(depth + 1); };
                    trait->hover_delay = style.submenu_hover_delay;
                    trait->on_hover_delay = opener;
                }
            } else if (on_row_hover) {
                // Leaf rows and disabled parents report depth + 1, the level from which submenus
                // no longer belong to the hovered row. For a row in the root menu at depth 0 that
                // is level 1, which close_submenus_from maps to chain index 0.
                trait->on_hover = [on_row_hover, depth] { on_row_hover(depth + 1); };
            }
        }
        if (out_ids) out_ids->push_back(row);
    }
}

void apply_popup_panel_style(ElementBuilder& b, const PopupItemStyle& style) {
    if (style.padding > 0.0f) {
        b.element.trait_bits |= ElementFlag::LayoutContainer;
        b.padding(style.padding);
    }
    if (style.corner_radius > 0.0f) b.corner_radius(style.corner_radius);
    if (style.border_width > 0.0f) b.border(style.border_width, style.border_color);
    // With no blur, spread or offset the shadow would lie exactly behind the panel, so it is left
    // out. Spread is compared with zero rather than tested as positive, so a negative spread
    // counts too.
    const bool shaped = style.shadow_blur > 0.0f || style.shadow_spread != 0.0f || style.shadow_offset.x != 0.0f ||
                        style.shadow_offset.y != 0.0f;
    if (style.shadow_color.a > 0.0f && shaped) {
        b.shadow(style.shadow_offset, style.shadow_blur, style.shadow_spread, style.shadow_color);
    }
}

BuildResult build_popup_panel(const PopupItemStyle& style) {
    ElementBuilder b;
    // The height follows the rows up to max_height; beyond that the scroll trait takes over.
    b.width(Size::fixed(style.popup_width)).height(Size::fit()).max_height(style.max_height);
    b.panel(style.panel_visual).layout(LayoutDirection::Vertical, style.item_gap);
    ScrollTrait scroll;
    scroll.flags = 1;
    scroll.show_scrollbars = true;
    scroll.thickness = style.scrollbar_width;
    b.scroll_ = std::move(scroll);
    apply_popup_panel_style(b, style);
    return b.build();
}

// Returns the new panel's id, or 0 when items is empty, the row no longer exists or the popup
// cannot be opened. The empty check comes first, so in that case on_row_hover is not called
// either.
unsigned open_submenu_chain(UIContext& ctx, unsigned owner, const SubmenuStateFn& state, int depth,
                            const std::vector<int>& path, unsigned row, const std::vector<ContextMenuItem>& items,
                            const PopupItemStyle& style, const MenuSelectFn& on_select, MenuRowHoverFn on_row_hover) {
    if (items.empty()) return 0;
    // Runs before the row is looked up and the chain is read, so both reflect whatever the
    // callback closed.
    if (on_row_hover) on_row_hover(depth + 1);
    const Element* row_element = ctx.find_element(row);
    if (!row_element) return 0;
    // The horizontal position is measured from the row's parent, so the submenu sits beside the
    // whole panel instead of the narrower row. The vertical position still comes from the row.
    const Element* reference = ctx.parent_of(*row_element);
    if (!reference) reference = row_element;
    const float x = reference->computed_position.x;
    const float w = reference->computed_size.x;
    const float width = style.popup_width;
    const float row_y = row_element->computed_position.y;

    const float right = x + w + 2.0f;
    const float left = x - width - 2.0f;
    bool use_right = false;
    // The right side wins if the panel fits there and covers neither the root popup nor a panel of
    // the chain. With x 100, w 200 and width 180, right is 302 and the viewport must be at least
    // 482 wide. Otherwise left would be -82, which becomes 0.
    if (ctx.viewport_size().x >= right + width) {
        use_right = true;
        const SubmenuChainState s = state ? state(ctx) : SubmenuChainState{};
        auto overlaps = [&ctx, right, width](unsigned other) {
            const Element* o = other != 0 ? ctx.find_element(other) : nullptr;
            if (!o) return false;
            return right < o->computed_position.x + o->computed_size.x && o->computed_position.x < right + width;
        };
        if (overlaps(s.root_popup)) use_right = false;
        if (use_right && s.chain) {
            for (unsigned id : *s.chain) {
                if (overlaps(id)) {
                    use_right = false;
                    break;
                }
            }
        }
    }
    const float px = use_right ? right : (left > 0.0f ? left : 0.0f);
    // Moving up by the padding puts the first row of the submenu level with the row that opened
    // it.
    const float py = row_y - style.padding;

    const ElementId panel = open_popup_at(ctx, row, {px, py}, build_popup_panel(style), {}, owner);
    if (panel == 0) return 0;

    SubmenuStateFn state_copy = state;
    PopupItemStyle style_copy = style;
    MenuSelectFn select_copy = on_select;
    // The closure lives in the rows and keeps a raw context pointer, so the context must outlive
    // them. State, style and select callback are copied because the arguments may be gone by then.
    UIContext* context = &ctx;
    MenuOpenSubmenuFn deeper = [context, owner, state_copy, style_copy, select_copy, on_row_hover](
                                   unsigned next_row, int next_depth, const std::vector<int>& next_path,
                                   const std::vector<ContextMenuItem>& children) {
        open_submenu_chain(*context, owner, state_copy, next_depth, next_path, next_row, children, style_copy,
                           select_copy, on_row_hover);
    };
    build_menu_items(ctx, owner, panel, items, style, depth + 1, path, on_select, on_row_hover, std::move(deeper),
                     nullptr);

    if (state) {
        const SubmenuChainState s = state(ctx);
        if (s.chain && depth >= 0) {
            const size_t need = static_cast<size_t>(depth) + 1;
            // Missing slots are filled with 0, which close_submenus_from skips. Depth 1 on an
            // empty chain gives {0, panel}.
            if (s.chain->size() < need) s.chain->resize(need, 0);
            (*s.chain)[static_cast<size_t>(depth)] = panel;
        }
    }
    // The panel was laid out while still empty when it opened; its rows need this second pass.
    ctx.update_layout();
    return panel;
}

// Closes the panels at index level - 1 and above, deepest first, then cuts the chain there. With
// three panels and level 2, indices 2 and 1 close and index 0 stays. Levels below 1 count as 1.
void close_submenus_from(UIContext& ctx, std::vector<unsigned>& chain, int level) {
    if (level < 1) level = 1;
    const size_t k = static_cast<size_t>(level - 1);
    if (k >= chain.size()) return;
    for (size_t i = chain.size(); i-- > k;) {
        const unsigned id = chain[i];
        if (id != 0 && ctx.contains(id)) ctx.popups().close_popup(ctx, id);
    }
    chain.resize(k);
}

}  // namespace ui2::internal
