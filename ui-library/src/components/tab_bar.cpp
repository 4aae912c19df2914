/*
 * Builds a row of tabs, optionally inside a scroll element, and keeps it in step with clicks,
 * closing and calls from outside. Each bar has a TabBarState under its element id, with the
 * resolved style, the callbacks, the active index and a TabEntry of element ids per tab. Handlers
 * capture ids and look the state up at each event, since indices shift when tabs go and a callback
 * may destroy the bar. A click changes the state, refreshes it through apply_tab_visuals, and
 * calls the user last. With a request callback set, it only asks, and the caller makes the change.
 */
#include "ui2/containers/tab_bar.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/core/log.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/text/font_face.hpp"
#include "ui2/text/multiline_model_store.hpp"

namespace ui2 {

using detail::ResolvedTabStyle;
using detail::TabBarState;
using detail::TabEntry;

namespace {

// Passed to scroll_into_view, so the active pill does not end up flush with the edge.
constexpr float kScrollMargin = 4.0f;

Visual solid(glm::vec4 c) { return Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, c}; }

TabBarState* state_of(UIContext& ctx, uint32_t bar) { return find_component<TabBarState>(ctx, bar); }

// State of a bar whose element still exists.
TabBarState* live_state(UIContext& ctx, uint32_t bar) { return ctx.contains(bar) ? state_of(ctx, bar) : nullptr; }

// Used in element names: a tab without an id is named by its label, so a prefix "tab_" and label
// "Files" give "tab_Files".
const std::string& key_of(const TabConfig& tab) { return tab.id.empty() ? tab.label : tab.id; }

// The pill's id identifies a tab for its whole life, while its index changes when an earlier tab
// is removed. Gives -1 once the tab is gone.
int index_of_pill(const TabBarState& s, uint32_t pill) {
    for (size_t i = 0; i < s.tabs.size(); ++i) {
        if (s.tabs[i].pill == pill) return static_cast<int>(i);
    }
    return -1;
}

// Also turns away -1, the active index of a bar with no selection, before it is cast to an
// unsigned type.
bool in_range(const TabBarState& s, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < s.tabs.size();
}

TextStyle text_style(const ResolvedTabStyle& style, int32_t size, glm::vec4 color) {
    TextStyle t;
    t.family.regular = style.font;
    t.face = TextFace::Regular;
    t.size = size;
    t.color = color;
    return t;
}

// Active wins over dimmed, so a dimmed tab looks normal while it is selected.
glm::vec4 label_colour(const ResolvedTabStyle& style, bool active, bool dimmed) {
    return active ? style.active_text : dimmed ? style.dimmed_text : style.inactive_text;
}

void set_label_colour(UIContext& ctx, uint32_t label, glm::vec4 colour) {
    if (LabelTrait* l = ctx.try_trait<LabelTrait>(label)) l->style.color = colour;
}

// An active tab keeps its fill when hovered; the disabled fill is set only when the pill is
// created.
void set_pill_fills(ButtonTrait& b, const ResolvedTabStyle& style, bool active) {
    const glm::vec4 base = active ? style.active_bg : style.inactive_bg;
    b.normal = solid(base);
    b.pressed = solid(base);
    b.hovered = solid(active ? style.active_bg : style.hover_bg);
}

bool shows_icon(const ButtonTrait& b) { return b.icon_provider != nullptr; }

void set_close_alpha(UIContext& ctx, uint32_t close, float alpha) {
    if (close == 0) return;
    // Only icon buttons fade; one that shows the "x" label is left as it is.
    if (ButtonTrait* b = ctx.try_trait<ButtonTrait>(close); b && shows_icon(*b)) b->icon_tint.a = alpha;
}

// Calls one callback, looked up again by the bar id, with copies, so that it
// may change or destroy the bar.
void invoke_tab_callback(UIContext& ctx, uint32_t bar, TabBarCallbacks::Callback TabBarState::*which, int index,
                         std::string label) {
    TabBarState* s = state_of(ctx, bar);
    // An unset callback is simply skipped, so callers need not test for one.
    if (!s || !(s->*which)) return;
    TabBarCallbacks::Callback call = s->*which;
    call(index, label);
}

// Limits the label to what the pill's maximum width leaves beside padding and visible siblings.
// With a maximum of 160, padding 12 and 12, gap 6 and a close button of 18, used is 24 + 24 = 48,
// so the label gets 112 and an ellipsis beyond that.
void fit_tab_label(UIContext& ctx, uint32_t pill, uint32_t label) {
    Element* p = ctx.find_element(pill);
    LabelTrait* l = ctx.try_trait<LabelTrait>(label);
    if (!p || !l) return;
    TextOverflow overflow = TextOverflow::None;
    float limit = 0.0f;
    if (p->max_width > 0.0f) {
        float used = p->padding.x + p->padding.z;
        for (uint32_t index : p->children) {
            const Element* c = ctx.element_at(index);
            if (!c || c->id == label || !c->visible || c->layout_excluded) continue;
            // A sibling without a fixed width counts with its last computed width, and is left out
            // while that is still 0.
            const float w = c->width.mode == Size::Mode::Fixed ? c->width.value : c->computed_size.x;
            if (w > 0.0f) used += w + p->gap;
        }
        const float avail = p->max_width - used;
        if (avail > 0.0f) {
            overflow = TextOverflow::Ellipsis;
            limit = avail;
        }
    }
    // Marks layout dirty only on a real change, since this runs for each tab at every refresh.
    if (l->overflow != overflow || l->max_width != limit) {
        l->overflow = overflow;
        l->max_width = limit;
        ctx.mark_dirty(label, Dirty::Layout);
    }
}

// Brings pills, labels, indicators, close icons and contents in line with s.active. It derives
// everything from the state and can be repeated freely, so it has to follow each change of active
// or tabs.
void apply_tab_visuals(UIContext& ctx, TabBarState& s) {
    const ResolvedTabStyle& st = s.style;
    for (size_t i = 0; i < s.tabs.size(); ++i) {
        const TabEntry& t = s.tabs[i];
        const bool active = static_cast<int32_t>(i) == s.active;
        if (ButtonTrait* b = ctx.try_trait<ButtonTrait>(t.pill)) set_pill_fills(*b, st, active);
        set_label_colour(ctx, t.label, label_colour(st, active, t.dimmed));
        fit_tab_label(ctx, t.pill, t.label);
        if (t.indicator != 0 && ctx.contains(t.indicator)) ctx.set_active(t.indicator, active);
        // Only the active tab shows its close icon at rest; the others get it while hovered.
        set_close_alpha(ctx, t.close, active ? st.close_icon_alpha : 0.0f);
        // Skipped when there is no hover border, so that a separator drawn with the same border
        // fields is kept.
        if (st.hover_border_width > 0.0f) {
            if (Element* p = ctx.find_element(t.pill)) {
                p->border_width = active ? st.hover_border_width : 0.0f;
                p->border_color = st.hover_border_color;
            }
        }
        if (ctx.contains(t.pill)) ctx.mark_dirty(t.pill, Dirty::Paint);
    }
    // 0 when no tab is active or the active one has no content, which switches all the other
    // contents off.
    const uint32_t shown = in_range(s, s.active) ? s.tabs[static_cast<size_t>(s.active)].config.content : 0;
    for (const TabEntry& t : s.tabs) {
        const uint32_t content = t.config.content;
        // Compares contents and not indices, because tabs may share one: if tabs 0 and 2 both name
        // element 40 and tab 0 is active, 40 must stay on when the loop reaches tab 2.
        if (content != 0 && ctx.contains(content)) ctx.set_active(content, shown != 0 && content == shown);
    }
}

void scroll_to_active(UIContext& ctx, TabBarState& s) {
    if (s.scroll == 0 || !in_range(s, s.active)) return;
    const uint32_t pill = s.tabs[static_cast<size_t>(s.active)].pill;
    // Layout is brought up to date first, because scrolling needs the pill's current position.
    ctx.update_layout();
    if (ctx.contains(pill)) scroll_into_view(ctx, pill, false, kScrollMargin);
}

// ---------------------------------------------------------------- handlers

struct HoverArgs {
    UIContext* ctx;
    uint32_t bar, pill, close, label;
    float border_width;
    glm::vec4 border_color;
    float close_alpha;
};

void on_tab_hover_enter(const HoverArgs& a) {
    UIContext& ctx = *a.ctx;
    // A disabled pill keeps its disabled state under the pointer.
    if (ButtonTrait* b = ctx.try_trait<ButtonTrait>(a.pill); b && b->enabled) b->state = ControlState::Hovered;
    if (a.border_width > 0.0f) {
        if (Element* p = ctx.find_element(a.pill)) {
            p->border_width = a.border_width;
            p->border_color = a.border_color;
        }
    }
    set_close_alpha(ctx, a.close, a.close_alpha);
    TabBarState* s = state_of(ctx, a.bar);
    if (!s || !s->style.hover_text) return;
    const int i = index_of_pill(*s, a.pill);
    // The active tab keeps its own text colour; hover_text is for the others.
    if (i >= 0 && i != s->active) set_label_colour(ctx, a.label, *s->style.hover_text);
}

// Works out the resting look from the current state rather than undoing the enter step, because a
// click during the hover may have made this tab the active one.
void on_tab_hover_leave(const HoverArgs& a) {
    UIContext& ctx = *a.ctx;
    if (ButtonTrait* b = ctx.try_trait<ButtonTrait>(a.pill)) {
        b->state = b->enabled ? ControlState::Normal : ControlState::Disabled;
    }
    TabBarState* s = state_of(ctx, a.bar);
    // With the bar's state gone there is no active index to consult, so the icon is just hidden.
    if (!s) {
        set_close_alpha(ctx, a.close, 0.0f);
        return;
    }
    const int i = index_of_pill(*s, a.pill);
    const bool active = i >= 0 && i == s->active;
    if (a.border_width > 0.0f) {
        if (Element* p = ctx.find_element(a.pill)) p->border_width = active ? a.border_width : 0.0f;
    }
    set_close_alpha(ctx, a.close, active ? a.close_alpha : 0.0f);
    if (s->style.hover_text) {
        const bool dimmed = i >= 0 && s->tabs[static_cast<size_t>(i)].dimmed;
        set_label_colour(ctx, a.label, label_colour(s->style, active, dimmed));
    }
}

// Removes a tab, picks the next active one, and reports on_close and, if the selection moved to
// another tab, on_select. It works from the pill's id and does nothing if the pill is no longer
// listed.
void remove_tab_at_pill(UIContext& ctx, uint32_t bar, TabBarState& s, uint32_t pill) {
    const int i = index_of_pill(s, pill);
    if (i < 0) return;
    // Copied now, since the entry is erased before on_close needs the label.
    const std::string label = s.tabs[static_cast<size_t>(i)].config.label;
    const int prev = s.active;
    const uint32_t content = s.tabs[static_cast<size_t>(i)].config.content;
    // The content is switched off but not destroyed; it belongs to the caller.
    if (content != 0 && ctx.contains(content)) ctx.set_active(content, false);
    if (ctx.contains(pill)) ctx.destroy(pill);
    // Destroying may have run hooks that touched the registry: look it up again.
    TabBarState* now = state_of(ctx, bar);
    if (!now) return;
    now->tabs.erase(now->tabs.begin() + i);
    // With tab 2 active: removing 2 selects 1, removing 0 moves the index to 1 for the same tab,
    // and removing 3 leaves it at 2. Removing an active tab 0 keeps index 0, now the tab that
    // followed it.
    int next = prev;
    if (now->tabs.empty()) {
        next = -1;
    } else if (i == prev) {
        next = i > 0 ? i - 1 : 0;
    } else if (i < prev) {
        next = prev - 1;
    }
    now->active = next;
    apply_tab_visuals(ctx, *now);
    ctx.update_layout();
    // Reports the index the tab had before removal; the state already shows the bar without it.
    invoke_tab_callback(ctx, bar, &TabBarState::on_close, i, label);
    // If another tab was removed the selection did not change, so on_select is left out; the same
    // goes for a bar now empty.
    if (i != prev || next == -1) return;
    // on_close may have changed or destroyed the bar, so the tab to report is read afresh.
    TabBarState* after = state_of(ctx, bar);
    if (!after || !in_range(*after, after->active)) return;
    invoke_tab_callback(ctx, bar, &TabBarState::on_select, after->active,
                        after->tabs[static_cast<size_t>(after->active)].config.label);
}

void on_tab_click(UIContext& ctx, uint32_t bar, uint32_t pill) {
    TabBarState* s = state_of(ctx, bar);
    if (!s) return;
    const int i = index_of_pill(*s, pill);
    // Clicking the active tab is ignored, so on_select is not repeated.
    if (i < 0 || i == s->active) return;
    const std::string label = s->tabs[static_cast<size_t>(i)].config.label;
    // With a request handler the click changes nothing here; the handler decides and may call
    // tab_bar_set_active.
    if (s->on_select_request) {
        invoke_tab_callback(ctx, bar, &TabBarState::on_select_request, i, label);
        return;
    }
    s->active = i;
    apply_tab_visuals(ctx, *s);
    scroll_to_active(ctx, *s);
    invoke_tab_callback(ctx, bar, &TabBarState::on_select, i, label);
}

void on_tab_close_click(UIContext& ctx, uint32_t bar, uint32_t pill) {
    TabBarState* s = state_of(ctx, bar);
    if (!s) return;
    // Without a request handler the tab goes at once; with one, the caller has to remove it, for
    // instance with tab_bar_remove_tab.
    if (!s->on_close_request) {
        remove_tab_at_pill(ctx, bar, *s, pill);
        return;
    }
    const int i = index_of_pill(*s, pill);
    if (i < 0) return;
    invoke_tab_callback(ctx, bar, &TabBarState::on_close_request, i, s->tabs[static_cast<size_t>(i)].config.label);
}

// Runs after pill, label and close button exist, because the handlers capture all their ids. The
// style values captured are those at build time.
void wire_tab_interaction(UIContext& ctx, uint32_t bar, uint32_t pill, uint32_t label, uint32_t close,
                          const ResolvedTabStyle& style) {
    const HoverArgs args{&ctx, bar, pill, close, label, style.hover_border_width, style.hover_border_color,
                         style.close_icon_alpha};
    if (ButtonTrait* b = ctx.try_trait<ButtonTrait>(pill)) {
        UIContext* c = &ctx;
        b->on_click = [c, bar, pill] { on_tab_click(*c, bar, pill); };
        b->on_hover = [args] { on_tab_hover_enter(args); };
        b->on_hover_end = [args] { on_tab_hover_leave(args); };
    }
    // A tab that is not closable has no close button, which is recorded as id 0.
    if (close == 0) return;
    if (ButtonTrait* b = ctx.try_trait<ButtonTrait>(close)) {
        b->on_hover = [args] {
            on_tab_hover_enter(args);
            // Has to come after the pill's enter handler, which sets the icon to the style's
            // alpha; over the button itself it is fully opaque.
            set_close_alpha(*args.ctx, args.close, 1.0f);
        };
        b->on_hover_end = [args] { on_tab_hover_leave(args); };
    }
}

// ---------------------------------------------------------------- building

uint32_t create_tab_pill(UIContext& ctx, uint32_t parent, const ResolvedTabStyle& st, const TabConfig& tab,
                         bool active) {
    // The inset is taken off above and below: a tab height of 36 with inset 4 gives 28, and the
    // corner radius is then capped at 14, a half circle.
    const float h = st.tab_height - 2.0f * st.vertical_inset;
    ElementBuilder b;
    b.name(st.id_prefix + key_of(tab)).width(Size::fit()).height(Size::fixed(h));
    if (st.min_tab_width > 0.0f) b.min_width(st.min_tab_width);
    if (st.max_tab_width > 0.0f) b.max_width(st.max_tab_width);
    b.anchor(Anchor::MiddleLeft)
        .pivot({0.0f, 0.5f})
        .layout(LayoutDirection::Horizontal, st.tab_content_gap)
        .padding(glm::vec4{st.tab_padding_left, 0.0f, st.tab_padding_right, 0.0f})
        .corner_radius(std::min(st.corner_radius, 0.5f * h))
        .interactable(true);
    ButtonTrait button;
    set_pill_fills(button, st, active);
    // set_pill_fills leaves this one out, so it is set here, equal to the resting fill.
    button.disabled = solid(active ? st.active_bg : st.inactive_bg);
    b.button(std::move(button));
    if (st.hover_border_width > 0.0f) b.border(active ? st.hover_border_width : 0.0f, st.hover_border_color, 15);
    if (st.tab_separator_width > 0.0f) b.border(st.tab_separator_width, st.tab_separator_color, 2);
    if (b.panel_set) b.element.fill_kind = VisualKind::None;  // the button's fills paint the pill
    return ctx.create(std::move(b), parent);
}

uint32_t create_tab_badge(UIContext& ctx, uint32_t pill, const ResolvedTabStyle& st, const TabConfig& tab) {
    // No badge gives id 0, which tab_bar_badge_id later returns and tab_bar_set_badge rejects.
    if (!tab.badge) return 0;
    const TabBadge& badge = *tab.badge;
    ElementBuilder b;
    b.name("tab_badge_" + key_of(tab))
        .width(Size::fixed(23.0f))
        .height(Size::fixed(15.0f))
        .anchor(Anchor::MiddleLeft)
        .pivot({0.0f, 0.5f})
        .panel(solid(badge.background))
        .corner_radius(3.0f);
    // The choice between icon and text is made once, at creation; tab_bar_set_badge updates
    // whichever trait is present and does not switch between them.
    if (badge.icons) {
        IconTrait icon;
        icon.provider = badge.icons;
        icon.icon_id = static_cast<int32_t>(lookup_icon(badge.icons, badge.icon));
        icon.tint = badge.foreground;
        icon.width = 11.0f;
        icon.height = 11.0f;
        b.icon(std::move(icon));
    } else {
        b.text(badge.text)
            .text_style(text_style(st, 9, badge.foreground))
            .text_align(TextAlign::Centre, TextAlign::Centre);
    }
    return ctx.create(std::move(b), pill);
}

// The width fits the text; fit_tab_label later sets a limit if the pill has a maximum width.
uint32_t create_tab_label(UIContext& ctx, uint32_t pill, const ResolvedTabStyle& st, const TabConfig& tab,
                          bool active) {
    ElementBuilder b;
    b.name(st.id_prefix + "label_" + key_of(tab))
        .width(Size::fit())
        .height(Size::fill(1.0f))
        .text(tab.label)
        .text_style(text_style(st, st.font_size, active ? st.active_text : st.inactive_text))
        .text_align(TextAlign::Start, TextAlign::Centre);
    return ctx.create(std::move(b), pill);
}

uint32_t create_tab_close_button(UIContext& ctx, uint32_t bar, uint32_t pill, const ResolvedTabStyle& st,
                                 const TabConfig& tab, bool active) {
    if (!tab.closable) return 0;
    ElementBuilder b;
    b.name("tab_close_" + key_of(tab))
        .width(Size::fixed(18.0f))
        .height(Size::fixed(18.0f))
        .anchor(Anchor::MiddleLeft)
        .pivot({0.0f, 0.5f})
        .z_order(1)
        .corner_radius(3.0f)
        .interactable(true);
    UIContext* c = &ctx;
    // The click is bound here, while the hover handlers follow in wire_tab_interaction, which
    // leaves on_click of this button alone.
    ButtonTrait button([c, bar, pill] { on_tab_close_click(*c, bar, pill); });
    button.normal = Visual{VisualKind::None};
    button.hovered = solid(st.close_hover_overlay);
    button.pressed = solid(st.close_pressed_overlay);
    button.disabled = Visual{VisualKind::None};
    if (st.close_icons) {
        const glm::vec4 rgb = active ? st.active_text : st.inactive_text;
        button.icon_provider = st.close_icons;
        button.icon_id = static_cast<int32_t>(lookup_icon(st.close_icons, st.close_icon));
        button.icon_size = {13.0f, 13.0f};
        // Starts transparent on an inactive tab, matching what apply_tab_visuals sets.
        button.icon_tint = {rgb.r, rgb.g, rgb.b, active ? st.close_icon_alpha : 0.0f};
    } else {
        button.label = "x";
        button.label_style = text_style(st, st.font_size - 2, st.inactive_text);
    }
    b.button(std::move(button));
    return ctx.create(std::move(b), pill);
}

// Created for inactive tabs too, but switched off, so a change of selection only has to toggle it.
uint32_t create_tab_indicator(UIContext& ctx, uint32_t pill, const ResolvedTabStyle& st, const TabConfig& tab,
                              bool active) {
    if (!st.show_indicator) return 0;
    ElementBuilder b;
    b.name("tab_indicator_" + tab.label)
        .width(Size::fill(1.0f))
        .height(Size::fixed(st.indicator_height))
        .anchor(Anchor::BottomLeft)
        .pivot({0.0f, 1.0f})
        .panel(solid(st.indicator_color))
        .active(active);
    return ctx.create(std::move(b), pill);
}

// The pill comes first as parent of the rest. Badge, label and close button are created in the
// order they appear in the horizontal layout, and the label is fitted only once the close button
// is there to be subtracted.
TabEntry build_tab(UIContext& ctx, uint32_t bar, uint32_t parent, const ResolvedTabStyle& st, const TabConfig& tab,
                   bool active) {
    TabEntry e;
    e.config = tab;
    e.pill = create_tab_pill(ctx, parent, st, tab, active);
    e.badge = create_tab_badge(ctx, e.pill, st, tab);
    e.label = create_tab_label(ctx, e.pill, st, tab, active);
    e.close = create_tab_close_button(ctx, bar, e.pill, st, tab, active);
    fit_tab_label(ctx, e.pill, e.label);
    wire_tab_interaction(ctx, bar, e.pill, e.label, e.close, st);
    e.indicator = create_tab_indicator(ctx, e.pill, st, tab, active);
    return e;
}

// Fills the gaps of the configuration: unset colours come from the theme, and sizes of 0 or less
// take a default, such as 36 for the tab height and the theme's body size for the font.
ResolvedTabStyle resolve_style(UIContext& ctx, const UITheme& t, const TabBarConfig& c) {
    ResolvedTabStyle s;
    const text::FontFamily* fonts = text::context_theme_fonts(ctx);
    // Without theme fonts, or with an invalid face, the style carries a default handle.
    s.font = fonts ? text::select_font_face(*fonts, 0) : FontHandle{};
    if (!s.font.valid()) s.font = FontHandle{};
    s.font_size = c.font_size < 1 ? t.font_size_body : c.font_size;
    s.tab_height = c.tab_height > 0.0f ? c.tab_height : 36.0f;
    s.padding_x = c.padding_x > 0.0f ? c.padding_x : t.spacing_xl;
    s.active_bg = c.active_bg.value_or(t.color_tab_active_bg);
    s.inactive_bg = c.inactive_bg.value_or(t.color_bg_base);
    s.hover_bg = c.hover_bg.value_or(t.color_bg_raised);
    s.active_text = c.active_text.value_or(t.color_text_primary);
    s.inactive_text = c.inactive_text.value_or(t.color_text_secondary);
    s.dimmed_text = c.dimmed_text.value_or(t.color_text_dim);
    s.background = c.background.value_or(solid(t.color_bg_darkest));
    s.indicator_height = c.indicator_height;
    s.indicator_color = c.indicator_color.value_or(t.color_accent);
    s.show_indicator = c.show_indicator;
    s.close_icons = c.close_icons;
    s.close_icon = c.close_icon;
    s.id_prefix = c.id_prefix;
    s.corner_radius = c.corner_radius;
    s.vertical_inset = c.vertical_inset;
    s.hover_border_width = c.hover_border_width;
    s.hover_border_color = c.hover_border_color;
    s.leading_padding = c.leading_padding;
    s.min_tab_width = c.min_tab_width;
    s.max_tab_width = c.max_tab_width;
    // Falls back on s.padding_x, which must be resolved before this. With padding_x 12 and
    // tab_padding_left 20, the left side gets 20 and the right side 12.
    s.tab_padding_left = c.tab_padding_left > 0.0f ? c.tab_padding_left : s.padding_x;
    s.tab_padding_right = c.tab_padding_right > 0.0f ? c.tab_padding_right : s.padding_x;
    s.tab_content_gap = c.tab_content_gap;
    s.tab_separator_width = c.tab_separator_width;
    s.tab_separator_color = c.tab_separator_color;
    s.bottom_border_width = c.bottom_border_width;
    s.bottom_border_color = c.bottom_border_color;
    // One configured overlay serves both hover and press; without it, press is the stronger white,
    // 0.2 against 0.12.
    s.close_hover_overlay = c.close_overlay.value_or(glm::vec4{1.0f, 1.0f, 1.0f, 0.12f});
    s.close_pressed_overlay = c.close_overlay.value_or(glm::vec4{1.0f, 1.0f, 1.0f, 0.2f});
    s.close_icon_alpha = c.close_icon_alpha;
    s.hover_text = c.hover_text;
    return s;
}

// The member pointer picks the id to read, so the getters share one check. 0 means no such bar or
// tab, or a tab built without that part.
uint32_t tab_part_id(UIContext& ctx, uint32_t bar, int32_t index, uint32_t TabEntry::*part) {
    const TabBarState* s = state_of(ctx, bar);
    if (!s || !in_range(*s, index)) return 0;
    return s->tabs[static_cast<size_t>(index)].*part;
}

}  // namespace

TabBarIds tab_bar(UIContext& ctx, uint32_t parent, const TabBarConfig& config, TabBarCallbacks callbacks,
                  const char* name) {
    // Tested before anything is created, because building a std::string from a null pointer is
    // undefined.
    if (name == nullptr) throw std::logic_error("tab_bar: name must not be null");
    const UITheme& theme = theme_for(ctx, parent);
    if (config.hover_border_width > 0.0f && config.tab_separator_width > 0.0f && log::enabled(log::Level::Warn)) {
        log::write_text(log::Level::Warn,
                        "TabBarConfig: hover_border_width and tab_separator_width both set -- they share "
                        "PanelTrait::border_*, so one of them is dropped per tab depending on its active/hover "
                        "state. Pick one.");
    }
    ResolvedTabStyle style = resolve_style(ctx, theme, config);
    // Gap and leading padding go to the element that directly holds the pills: the scroll element
    // if there is one, else the bar. The bar's own are then 0, so that the space is not added
    // twice.
    const float row_gap = config.scrollable ? 0.0f : config.tab_gap;
    const float row_lead = config.scrollable ? 0.0f : style.leading_padding;

    ElementBuilder bar_b;
    // The bottom border is added to the tab height, so a tab height of 36 with a border of 2 makes
    // a bar of 38.
    bar_b.name(name)
        .width(Size::fill(1.0f))
        .height(Size::fixed(style.tab_height + style.bottom_border_width))
        .layout(LayoutDirection::Horizontal, row_gap)
        .padding(glm::vec4{row_lead, 0.0f, 0.0f, 0.0f})
        .panel(style.background);
    if (style.bottom_border_width > 0.0f) bar_b.border(style.bottom_border_width, style.bottom_border_color, 4);
    const uint32_t bar = ctx.create(std::move(bar_b), parent);

    uint32_t scroll = 0;
    if (config.scrollable) {
        ElementBuilder sb;
        sb.name(std::string(name) + "_scroll")
            .width(Size::fill(1.0f))
            .height(Size::fill(1.0f))
            .layout(LayoutDirection::Horizontal, config.tab_gap)
            .padding(glm::vec4{style.leading_padding, 0.0f, 0.0f, 0.0f})
            .scroll(2);
        sb.scroll_->show_scrollbars = false;
        sb.scroll_->thickness = 6.0f;
        scroll = ctx.create(std::move(sb), bar);
    }

    TabBarState fresh;
    fresh.style = std::move(style);
    fresh.on_select = std::move(callbacks.on_select);
    fresh.on_close = std::move(callbacks.on_close);
    fresh.on_select_request = std::move(callbacks.on_select_request);
    fresh.on_close_request = std::move(callbacks.on_close_request);
    // The first tab starts out active, and on_select is not called for it.
    fresh.active = config.tabs.empty() ? -1 : 0;
    fresh.scroll = scroll;
    // The tabs are added to the registered state through this reference, and the click handlers
    // find that same state by the bar's id.
    TabBarState& s = register_component(ctx, bar, std::move(fresh));

    const uint32_t holder = scroll != 0 ? scroll : bar;
    for (size_t i = 0; i < config.tabs.size(); ++i) {
        s.tabs.push_back(build_tab(ctx, bar, holder, s.style, config.tabs[i], static_cast<int32_t>(i) == s.active));
    }
    // Needed after the loop to switch the contents, which build_tab does not touch.
    apply_tab_visuals(ctx, s);
    ctx.update_layout();
    return {bar, scroll};
}

// Returns the new pill's id, or 0 if the bar does not exist. No callback runs.
uint32_t tab_bar_add_tab(UIContext& ctx, uint32_t bar, const TabConfig& tab) {
    TabBarState* s = live_state(ctx, bar);
    if (!s) return 0;
    // Falls back on the bar itself if the scroll element has been destroyed.
    const uint32_t holder = s->scroll != 0 && ctx.contains(s->scroll) ? s->scroll : bar;
    const bool active = s->active == static_cast<int32_t>(s->tabs.size());
    s->tabs.push_back(build_tab(ctx, bar, holder, s->style, tab, active));
    const uint32_t pill = s->tabs.back().pill;
    // The first tab of an empty bar becomes active. Otherwise the selection stays, also when it
    // was cleared and is -1.
    if (s->tabs.size() == 1) s->active = 0;
    apply_tab_visuals(ctx, *s);
    ctx.update_layout();
    return pill;
}

// Takes the same path as a close click, so on_close and possibly on_select are called;
// on_close_request is not asked.
bool tab_bar_remove_tab(UIContext& ctx, uint32_t bar, int32_t index) {
    TabBarState* s = live_state(ctx, bar);
    if (!s || !in_range(*s, index)) return false;
    remove_tab_at_pill(ctx, bar, *s, s->tabs[static_cast<size_t>(index)].pill);
    return true;
}

// Removes all tabs and leaves the bar. Unlike removing them one by one, it calls neither on_close
// nor on_select.
bool tab_bar_clear_tabs(UIContext& ctx, uint32_t bar) {
    TabBarState* s = live_state(ctx, bar);
    if (!s) return false;
    // The entries are moved to a local list and the state is emptied first, so anything that runs
    // while a pill is destroyed sees a bar without tabs, and the loop does not depend on the
    // state.
    std::vector<TabEntry> tabs = std::move(s->tabs);
    s->tabs.clear();
    s->active = -1;
    for (const TabEntry& t : tabs) {
        if (t.config.content != 0 && ctx.contains(t.config.content)) ctx.set_active(t.config.content, false);
        if (ctx.contains(t.pill)) ctx.destroy(t.pill);
    }
    ctx.update_layout();
    return true;
}

// Changes the selection without calling on_select, so it can be used from on_select_request.
// Returns false for a bad index and for the tab that is already active.
bool tab_bar_set_active(UIContext& ctx, uint32_t bar, int32_t index) {
    TabBarState* s = live_state(ctx, bar);
    if (!s || !in_range(*s, index) || index == s->active) return false;
    s->active = index;
    apply_tab_visuals(ctx, *s);
    scroll_to_active(ctx, *s);
    return true;
}

bool tab_bar_clear_active(UIContext& ctx, uint32_t bar) {
    TabBarState* s = live_state(ctx, bar);
    if (!s || s->active == -1) return false;
    // With -1, apply_tab_visuals draws all tabs as inactive and switches off the contents they
    // name.
    s->active = -1;
    apply_tab_visuals(ctx, *s);
    ctx.update_layout();
    return true;
}

bool tab_bar_set_dimmed(UIContext& ctx, uint32_t bar, int32_t index, bool dimmed) {
    TabBarState* s = state_of(ctx, bar);
    if (!s || !in_range(*s, index)) return false;
    TabEntry& t = s->tabs[static_cast<size_t>(index)];
    // Stored even when the tab is active; the dimmed colour then shows once another tab is
    // selected.
    t.dimmed = dimmed;
    if (LabelTrait* l = ctx.try_trait<LabelTrait>(t.label)) {
        l->style.color = label_colour(s->style, index == s->active, dimmed);
        // Only the colour changes, so a repaint is enough and layout is left alone.
        ctx.mark_dirty(t.label, Dirty::Paint);
    }
    return true;
}

// Updates an existing badge in place and returns false for a tab built without one.
bool tab_bar_set_badge(UIContext& ctx, uint32_t bar, int32_t index, const TabBadge& badge) {
    const uint32_t id = tab_part_id(ctx, bar, index, &TabEntry::badge);
    Element* e = id != 0 ? ctx.find_element(id) : nullptr;
    if (!e) return false;
    set_panel_fill(*e, solid(badge.background));
    if (IconTrait* icon = ctx.try_trait<IconTrait>(id)) {
        icon->provider = badge.icons;
        icon->icon_id = static_cast<int32_t>(lookup_icon(badge.icons, badge.icon));
        icon->tint = badge.foreground;
    }
    if (LabelTrait* l = ctx.try_trait<LabelTrait>(id)) {
        l->style.color = badge.foreground;
        // The text is set only when it differs, so a mere colour change does not touch the label's
        // text.
        if (l->text != badge.text) ctx.set_label_text(id, badge.text);
    }
    ctx.mark_dirty(id, Dirty::Paint);
    return true;
}

// -1 stands both for an unknown bar and for one with no active tab; is_tab_bar tells them apart.
int32_t tab_bar_active_index(UIContext& ctx, uint32_t bar) {
    const TabBarState* s = state_of(ctx, bar);
    return s ? s->active : -1;
}

bool is_tab_bar(UIContext& ctx, uint32_t bar) { return state_of(ctx, bar) != nullptr; }

size_t tab_bar_count(UIContext& ctx) { return component_count<TabBarState>(ctx); }

// Ids come in tab order, so a position in the result is the index the other calls take; an unknown
// bar gives an empty list.
std::vector<uint32_t> tab_bar_pill_ids(UIContext& ctx, uint32_t bar) {
    std::vector<uint32_t> out;
    if (const TabBarState* s = state_of(ctx, bar)) {
        out.reserve(s->tabs.size());
        for (const TabEntry& t : s->tabs) out.push_back(t.pill);
    }
    return out;
}

uint32_t tab_bar_label_id(UIContext& ctx, uint32_t bar, int32_t index) {
    return tab_part_id(ctx, bar, index, &TabEntry::label);
}
uint32_t tab_bar_badge_id(UIContext& ctx, uint32_t bar, int32_t index) {
    return tab_part_id(ctx, bar, index, &TabEntry::badge);
}
uint32_t tab_bar_close_id(UIContext& ctx, uint32_t bar, int32_t index) {
    return tab_part_id(ctx, bar, index, &TabEntry::close);
}
uint32_t tab_bar_indicator_id(UIContext& ctx, uint32_t bar, int32_t index) {
    return tab_part_id(ctx, bar, index, &TabEntry::indicator);
}

void destroy_all_tab_bars(UIContext& ctx) { destroy_all_components<TabBarState>(ctx); }

}  // namespace ui2
