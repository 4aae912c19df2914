/*
 * Creates element builders filled in with fonts, colours and sizes from the context's theme, or
 * from the default theme when the context has none. The toggle variants all end in themed_choice,
 * and the rows, columns and panels all start from stack. What comes back is a plain
 * ElementBuilder, so a caller can go on to override any setting.
 */
#include "ui2/elements/themed_builders.hpp"

#include <utility>

#include "ui2/core/context.hpp"
#include "ui2/popup/theme.hpp"

namespace ui2 {

namespace {

const UITheme& theme_of(UIContext& ctx) {
    const UITheme* own = find_context_theme(ctx);
    return own != nullptr ? *own : default_theme();
}

Visual fill(glm::vec4 color) { return Visual{VisualKind::Fill, {}, {1.0f, 1.0f}, color}; }

// Takes the available width and lets the content decide the height.
ElementBuilder stack(LayoutDirection direction, float gap) {
    ElementBuilder builder;
    builder.width(Size::fill()).height(Size::fit()).layout(direction, gap);
    return builder;
}

// NaN fails the comparison too.
float gap_or_theme(UIContext& ctx, float gap) { return gap >= 0.0f ? gap : theme_of(ctx).spacing_sm; }

}  // namespace

ElementBuilder themed_caption(UIContext& ctx, std::string_view text) {
    const UITheme& t = theme_of(ctx);
    ElementBuilder builder;
    // The view is copied into an owned string, so the caller's text need not outlive the call.
    builder.text(std::string(text))
        .text_style(TextStyle{style_family(t.ui_font), TextFace::Regular, t.font_size_small, t.color_text_dim});
    // label_ is dereferenced directly, so this must come after the text call that sets up the
    // label.
    builder.label_->line_spacing = 1.2f;
    return builder;
}

// Shared by the checkbox, radio and switch builders. The toggle starts unchecked, and the group is
// used for radios alone; other kinds drop it.
ElementBuilder themed_choice(UIContext& ctx, ChoiceKind kind, std::string group, std::string_view label,
                             std::function<void(bool)> on_change, std::optional<glm::vec4> accent) {
    const UITheme& t = theme_of(ctx);
    ElementBuilder builder;
    switch (kind) {
        case ChoiceKind::Radio: builder.radio(std::move(group), false, std::move(on_change)); break;
        case ChoiceKind::Switch: builder.toggle_switch(false, std::move(on_change)); break;
        default: builder.checkbox(false, std::move(on_change)); break;
    }
    // The switch above has to run first, since it creates the toggle that is styled here.
    ToggleTrait& toggle = *builder.toggle_;
    toggle.label = std::string(label);
    toggle.off_color = t.color_bg_raised;
    // The accent replaces the on colour only; the off colour and the label keep the theme's
    // values.
    toggle.on_color = accent.value_or(t.color_accent);
    toggle.label_style = TextStyle{style_family(t.ui_font), TextFace::Regular, t.font_size_body, t.color_text_primary};
    builder.width(Size::fill()).height(Size::fixed(t.row_height));
    return builder;
}

ElementBuilder themed_checkbox(UIContext& ctx, std::string_view label, std::function<void(bool)> on_change,
                               std::optional<glm::vec4> accent) {
    return themed_choice(ctx, ChoiceKind::Checkbox, {}, label, std::move(on_change), accent);
}

ElementBuilder themed_choice_in_group(UIContext& ctx, std::string group, std::string_view label,
                                      std::function<void(bool)> on_change, std::optional<glm::vec4> accent) {
    return themed_choice(ctx, ChoiceKind::Radio, std::move(group), label, std::move(on_change), accent);
}

ElementBuilder themed_choice_kind2(UIContext& ctx, std::string_view label, std::function<void(bool)> on_change,
                             std::optional<glm::vec4> accent) {
    return themed_choice(ctx, ChoiceKind::Switch, {}, label, std::move(on_change), accent);
}

// Passes an empty group, so a radio made this way stands alone: set_toggle_checked does not
// uncheck others for an empty group.
ElementBuilder themed_choice_of_kind(UIContext& ctx, ChoiceKind kind, std::string_view label,
                                     std::function<void(bool)> on_change, std::optional<glm::vec4> accent) {
    return themed_choice(ctx, kind, {}, label, std::move(on_change), accent);
}

// Makes a square button with no visible background at rest. Hover and press lay white over
// whatever is behind it, at 8 and 16 percent opacity.
ElementBuilder themed_icon_button(UIContext& ctx, const IconImage& icon, std::function<void()> on_click) {
    const UITheme& t = theme_of(ctx);
    ButtonTrait b;
    b.normal = fill({0.0f, 0.0f, 0.0f, 0.0f});
    b.hovered = fill({1.0f, 1.0f, 1.0f, 0.08f});
    b.pressed = fill({1.0f, 1.0f, 1.0f, 0.16f});
    b.disabled = fill({0.0f, 0.0f, 0.0f, 0.0f});
    b.icon = icon;
    // The icon takes 60 percent of the button's side, so a size of 40 gives a 24 by 24 icon.
    b.icon_size = glm::vec2(t.icon_button_size * 0.6f);
    b.on_click = std::move(on_click);
    ElementBuilder builder;
    builder.width(Size::fixed(t.icon_button_size))
        .height(Size::fixed(t.icon_button_size))
        .corner_radius(t.icon_button_corner_radius)
        .interactable(true)
        .button(std::move(b));
    return builder;
}

// A negative padding or radius selects the theme's value, while 0 is kept and gives a flush or
// square-cornered panel. Children stack vertically with no gap.
ElementBuilder themed_panel(UIContext& ctx, bool clip_children, float padding, float corner_radius) {
    const UITheme& t = theme_of(ctx);
    ElementBuilder builder = stack(LayoutDirection::Vertical, 0.0f);
    builder.panel_color(t.color_bg_panel)
        .padding(padding < 0.0f ? t.panel_padding : padding)
        .corner_radius(corner_radius < 0.0f ? t.corner_radius_md : corner_radius)
        .clip_children(clip_children);
    return builder;
}

// Needs no theme, as colour and height both come from the caller.
ElementBuilder color_bar(glm::vec4 color, float height) {
    ElementBuilder builder;
    builder.width(Size::fill()).height(Size::fixed(height)).panel_color(color);
    return builder;
}

// The gap is passed on unchanged here. The container versions below resolve it first, so a gap of
// -1 becomes the theme's small spacing there.
ElementBuilder row_stack(float gap) { return stack(LayoutDirection::Horizontal, gap); }
ElementBuilder column_stack(float gap) { return stack(LayoutDirection::Vertical, gap); }

ElementBuilder row_container(UIContext& ctx, float gap) { return row_stack(gap_or_theme(ctx, gap)); }
ElementBuilder column_container(UIContext& ctx, float gap) { return column_stack(gap_or_theme(ctx, gap)); }

// Differs from themed_caption in its italic face, secondary colour and explicit fill-by-fit size;
// line spacing is left at the label's default.
ElementBuilder themed_label(UIContext& ctx, std::string_view text) {
    const UITheme& t = theme_of(ctx);
    ElementBuilder builder;
    builder.text(std::string(text))
        .text_style(TextStyle{style_family(t.ui_font), TextFace::Italic, t.font_size_small, t.color_text_secondary})
        .width(Size::fill())
        .height(Size::fit());
    return builder;
}

}  // namespace ui2
