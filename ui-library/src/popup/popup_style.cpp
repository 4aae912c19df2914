/*
 * Builds the look of a popup menu from two sources: the theme that applies to an element and a set
 * of per-popup overrides. The theme is turned into a complete style, and separately into overrides
 * whose unset fields hold markers such as a negative number or a zero alpha. popup_item_style
 * starts from the complete style, takes font, size, visuals and row height from
 * resolve_popup_text, then lays the remaining overrides on top wherever their marker says they are
 * set.
 */
#include "ui2/popup/popup_style.hpp"


#include "ui2/core/context.hpp"
#include "ui2/elements/text_placement.hpp"

namespace ui2::internal {

namespace {

Visual solid(glm::vec4 color) {
    Visual v;
    v.kind = VisualKind::Fill;
    v.color = color;
    return v;
}

// Kind None draws no row background in the theme defaults, and resolve_popup_text also reads that
// kind as "not overridden" for the panel and hover visuals.
Visual nothing() {
    Visual v;
    v.kind = VisualKind::None;
    v.color = glm::vec4(1.0f);
    return v;
}

}  // namespace

// Gives every popup a full style before overrides apply. The header paddings, separator height,
// popup width, maximum height, item gap and submenu delay are constants here, so a change of theme
// does not affect them.
PopupItemStyle popup_item_style_from_theme(const UITheme& theme) {
    const UITheme::Popup& p = theme.popup;
    PopupItemStyle s;
    s.font = theme.ui_font.regular.valid() ? theme.ui_font.regular : FontHandle{};
    s.icons = nullptr;
    s.font_size = p.font_size;
    s.text_color = theme.color_text_primary;
    s.disabled_text_color = p.disabled_text;
    s.header_text_color = p.header_text;
    s.header_padding_top = 8.0f;
    s.header_padding_bottom = 4.0f;
    s.panel_visual = solid(p.bg);
    s.item_visual = nothing();
    s.item_hover_visual = solid(p.item_hover);
    s.separator_visual = solid(theme.color_separator);
    s.item_height = p.item_height;
    s.separator_height = 1.0f;
    s.popup_width = 160.0f;
    s.max_height = 260.0f;
    s.item_gap = 0.0f;
    s.corner_radius = p.corner_radius;
    s.border_width = p.border_width;
    s.border_color = p.border_color;
    s.shadow_offset = p.shadow.offset;
    s.shadow_blur = p.shadow.blur;
    s.shadow_spread = p.shadow.spread;
    s.shadow_color = p.shadow.color;
    s.item_text_align = p.item_text_align;
    s.item_padding_x = p.item_padding_x;
    s.item_corner_radius = p.item_corner_radius;
    s.padding = p.padding;
    s.submenu_hover_delay = 0.25f;
    s.scrollbar_width = theme.scrollbar.width;
    return s;
}

// The markers set here must fail the tests in popup_item_style. Minus one fails ">= 0", so the
// theme value stays, while zero passes and is a real override, for example square corners.
PopupStyleOverrides popup_style_overrides_from_theme(const UITheme& theme) {
    PopupStyleOverrides o;
    o.panel_visual = solid(theme.popup.bg);
    o.item_visual = nothing();
    o.item_hover_visual = solid(theme.popup.item_hover);
    o.item_height = theme.popup.item_height;
    o.max_height = 200.0f;
    o.item_gap = 0.0f;
    o.corner_radius = -1.0f;
    o.border_width = -1.0f;
    o.item_padding_x = -1.0f;
    o.item_corner_radius = -1.0f;
    o.padding = -1.0f;
    // Read only when border_width is zero or more, so this transparent value has no effect while
    // the width is still negative.
    o.border_color = glm::vec4(0.0f);
    // An alpha of zero means the theme's header colour is kept.
    o.header_text_color = glm::vec4(0.0f);
    o.has_shadow = false;
    o.has_item_text_align = false;
    o.text_style.family = style_family(theme.ui_font);
    o.text_style.face = TextFace::Regular;
    o.text_style.size = theme.popup.font_size;
    o.text_style.color = theme.color_text_primary;
    o.icons = nullptr;
    return o;
}

// Settles the values that need a fallback chain rather than one marker test. An override wins,
// then the theme found for the element, and row height has a last resort derived from the font
// size.
PopupTextResolution resolve_popup_text(UIContext& ctx, ElementId id, const PopupStyleOverrides& overrides) {
    const UITheme& theme = theme_for(ctx, id);
    const PopupStyleOverrides from_theme = popup_style_overrides_from_theme(theme);
    PopupTextResolution r;

    if (const auto own = resolve_font_face(overrides.text_style, nullptr)) r.font = own->handle;
    if (!r.font.valid()) r.font = theme.ui_font.regular;
    // The element's theme may come from a provider that sets no font, so the context's own theme
    // is tried before giving up with an empty handle.
    if (!r.font.valid()) {
        const UITheme* own = find_context_theme(ctx);
        r.font = own && own->ui_font.regular.valid() ? own->ui_font.regular : FontHandle{};
    }

    r.font_size = overrides.text_style.size > 0 ? overrides.text_style.size : theme.popup.font_size;
    r.panel_visual = overrides.panel_visual.kind != VisualKind::None ? overrides.panel_visual : from_theme.panel_visual;
    r.item_hover_visual =
        overrides.item_hover_visual.kind != VisualKind::None ? overrides.item_hover_visual : from_theme.item_hover_visual;
    if (overrides.item_height > 0.0f) {
        r.item_height = overrides.item_height;
    } else if (theme.popup.item_height > 0.0f) {
        r.item_height = theme.popup.item_height;
    } else {
        // Two font heights per row: a font size of 14 gives a row of 28.
        r.item_height = 2.0f * static_cast<float>(r.font_size);
    }
    return r;
}

PopupItemStyle popup_item_style(UIContext& ctx, ElementId id, const PopupStyleOverrides& o) {
    const UITheme& theme = theme_for(ctx, id);
    PopupItemStyle s = popup_item_style_from_theme(theme);
    const PopupTextResolution text = resolve_popup_text(ctx, id, o);
    s.font = text.font;
    s.font_size = text.font_size;
    s.panel_visual = text.panel_visual;
    s.item_hover_visual = text.item_hover_visual;
    s.item_height = text.item_height;

    // These four have no marker and replace the base values unconditionally. Overrides taken
    // unchanged from popup_style_overrides_from_theme therefore lower max_height from 260 to 200.
    s.icons = o.icons;
    s.item_visual = o.item_visual;
    s.max_height = o.max_height;
    s.item_gap = o.item_gap;
    s.text_color = o.text_style.color.value_or(theme.color_text_primary);
    if (o.header_text_color.a > 0.0f) s.header_text_color = o.header_text_color;
    if (o.corner_radius >= 0.0f) s.corner_radius = o.corner_radius;
    // Width and colour are taken as a pair, so a caller that overrides the width must supply the
    // colour as well.
    if (o.border_width >= 0.0f) {
        s.border_width = o.border_width;
        s.border_color = o.border_color;
    }
    if (o.has_shadow) {
        s.shadow_offset = o.shadow_offset;
        s.shadow_blur = o.shadow_blur;
        s.shadow_spread = o.shadow_spread;
        s.shadow_color = o.shadow_color;
    }
    if (o.has_item_text_align) s.item_text_align = o.item_text_align;
    if (o.item_padding_x >= 0.0f) s.item_padding_x = o.item_padding_x;
    if (o.item_corner_radius >= 0.0f) s.item_corner_radius = o.item_corner_radius;
    if (o.padding >= 0.0f) s.padding = o.padding;
    return s;
}

}  // namespace ui2::internal
