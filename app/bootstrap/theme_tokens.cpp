/*
 * Binds names and default values to fields of the ui2 theme and builds the theme the application
 * starts with. Each token joins a field's name, a function that returns a reference to that field
 * in a given theme, and a default. build_ui_theme walks the three tables over ui2's own default
 * theme, so a field without a token keeps ui2's value, and then puts in the fonts through
 * copy_font_metrics. The three accessor functions hand the same tables to other code, which can
 * read or write a field through its token.
 */
#include "app/bootstrap/theme_tokens.hpp"

#include "app/bootstrap/font_resources.hpp"

namespace app {

namespace {

// Each token's name is the text of the field it binds.
#define COLOR_TOKEN(path, r, g, b, a) \
    ThemeColorToken { #path, [](ui2::UITheme& t) -> glm::vec4& { return t.path; }, glm::vec4(r, g, b, a) }
// The name comes from the macro argument as it is written, so METRIC_TOKEN(popup.shadow.blur,
// 22.0f) is named popup.shadow.blur and reaches the nested field. The lambda returns float&, so a
// field of another type does not compile rather than being converted.
#define METRIC_TOKEN(path, value) \
    ThemeMetricToken { #path, [](ui2::UITheme& t) -> float& { return t.path; }, value }
// Integer sibling of METRIC_TOKEN. Font sizes belong here, since build_ui_theme passes these
// values through scaled_px and writes metrics unchanged.
#define FONT_TOKEN(path, px) \
    ThemeFontToken { #path, [](ui2::UITheme& t) -> std::int32_t& { return t.path; }, px }

// Channels are red, green, blue and alpha from 0 to 1; 0.067 is about 17 of 255. Equal values are
// copies, not links: color_accent, color_focus_ring and text_input.border_focused share one blue,
// and color_bg_popup and popup.bg one grey, so a change of palette must visit each row. Alpha
// below 1 lets what lies beneath show through, as with popup.shadow.color at 0.22 and
// modal.overlay_bg at 0.28. Row order would matter only for a field listed twice, where the later
// row wins.
const ThemeColorToken kColorTokens[] = {
    COLOR_TOKEN(color_bg_darkest, 0.035f, 0.039f, 0.051f, 1.0f),
    COLOR_TOKEN(color_bg_base, 0.067f, 0.075f, 0.094f, 1.0f),
    COLOR_TOKEN(color_bg_surface, 0.098f, 0.11f, 0.133f, 1.0f),
    COLOR_TOKEN(color_bg_raised, 0.173f, 0.192f, 0.231f, 1.0f),
    COLOR_TOKEN(color_bg_field, 0.086f, 0.098f, 0.122f, 1.0f),
    COLOR_TOKEN(color_bg_popup, 0.125f, 0.141f, 0.176f, 1.0f),
    COLOR_TOKEN(color_text_primary, 0.843f, 0.859f, 0.898f, 1.0f),
    COLOR_TOKEN(color_text_secondary, 0.612f, 0.643f, 0.698f, 1.0f),
    COLOR_TOKEN(color_text_dim, 0.435f, 0.471f, 0.529f, 1.0f),
    COLOR_TOKEN(color_text_caption, 0.612f, 0.643f, 0.698f, 1.0f),
    COLOR_TOKEN(color_placeholder, 0.435f, 0.471f, 0.529f, 1.0f),
    COLOR_TOKEN(color_accent, 0.29f, 0.561f, 0.906f, 1.0f),
    COLOR_TOKEN(color_accent_success, 0.341f, 0.722f, 0.553f, 1.0f),
    COLOR_TOKEN(color_accent_warning, 0.831f, 0.651f, 0.298f, 1.0f),
    COLOR_TOKEN(color_accent_danger, 0.878f, 0.392f, 0.392f, 1.0f),
    COLOR_TOKEN(color_danger_pressed, 0.7f, 0.2f, 0.2f, 1.0f),
    COLOR_TOKEN(color_separator, 0.153f, 0.169f, 0.204f, 1.0f),
    COLOR_TOKEN(color_cursor, 0.463f, 0.667f, 0.941f, 1.0f),
    COLOR_TOKEN(color_selection, 0.145f, 0.216f, 0.322f, 1.0f),
    COLOR_TOKEN(color_slider_thumb, 0.85f, 0.85f, 0.9f, 1.0f),
    COLOR_TOKEN(color_popup_item_hover, 0.169f, 0.208f, 0.267f, 1.0f),
    COLOR_TOKEN(color_focus_ring, 0.29f, 0.561f, 0.906f, 1.0f),
    COLOR_TOKEN(color_button_bg, 0.208f, 0.227f, 0.271f, 1.0f),
    COLOR_TOKEN(color_button_text, 0.851f, 0.871f, 0.902f, 1.0f),
    COLOR_TOKEN(color_tab_active_bg, 0.137f, 0.153f, 0.188f, 1.0f),
    COLOR_TOKEN(tooltip.bg_color, 0.035f, 0.039f, 0.051f, 1.0f),
    COLOR_TOKEN(tooltip.text_color, 1.0f, 1.0f, 1.0f, 1.0f),
    COLOR_TOKEN(tooltip.shadow.color, 0.0f, 0.0f, 0.0f, 0.3f),
    COLOR_TOKEN(toast.bg_color, 0.141f, 0.161f, 0.2f, 1.0f),
    COLOR_TOKEN(toast.border_color, 0.227f, 0.255f, 0.302f, 1.0f),
    COLOR_TOKEN(dropdown.bg_normal, 0.086f, 0.098f, 0.122f, 1.0f),
    COLOR_TOKEN(dropdown.bg_hover, 0.106f, 0.122f, 0.149f, 1.0f),
    COLOR_TOKEN(dropdown.bg_open, 0.086f, 0.098f, 0.122f, 1.0f),
    COLOR_TOKEN(dropdown.bg_disabled, 0.1f, 0.1f, 0.12f, 0.5f),
    COLOR_TOKEN(dropdown.border_normal, 0.231f, 0.255f, 0.298f, 1.0f),
    COLOR_TOKEN(dropdown.border_open, 0.42f, 0.44f, 0.48f, 1.0f),
    COLOR_TOKEN(dropdown.border_disabled, 0.3f, 0.3f, 0.35f, 0.15f),
    COLOR_TOKEN(popup.bg, 0.125f, 0.141f, 0.176f, 1.0f),
    COLOR_TOKEN(popup.item_hover, 0.169f, 0.208f, 0.267f, 1.0f),
    COLOR_TOKEN(popup.disabled_text, 0.435f, 0.471f, 0.529f, 1.0f),
    COLOR_TOKEN(popup.header_text, 0.537f, 0.565f, 0.624f, 1.0f),
    COLOR_TOKEN(popup.border_color, 0.42f, 0.44f, 0.48f, 1.0f),
    COLOR_TOKEN(popup.shadow.color, 0.0f, 0.0f, 0.0f, 0.22f),
    COLOR_TOKEN(table.row_bg, 0.059f, 0.067f, 0.086f, 1.0f),
    COLOR_TOKEN(table.row_bg_alt, 0.067f, 0.078f, 0.102f, 1.0f),
    COLOR_TOKEN(table.row_bg_selected, 0.145f, 0.216f, 0.322f, 1.0f),
    COLOR_TOKEN(table.header_bg, 0.082f, 0.094f, 0.114f, 1.0f),
    COLOR_TOKEN(table.header_text, 0.537f, 0.565f, 0.624f, 1.0f),
    COLOR_TOKEN(chart.background, 0.08f, 0.08f, 0.1f, 1.0f),
    COLOR_TOKEN(chart.border_color, 0.3f, 0.3f, 0.35f, 1.0f),
    COLOR_TOKEN(chart.grid_color, 0.2f, 0.2f, 0.25f, 1.0f),
    COLOR_TOKEN(chart.label_color, 0.55f, 0.55f, 0.6f, 1.0f),
    COLOR_TOKEN(modal.overlay_bg, 0.024f, 0.027f, 0.035f, 0.28f),
    COLOR_TOKEN(scrollbar.track_color, 1.0f, 1.0f, 1.0f, 0.08f),
    COLOR_TOKEN(scrollbar.thumb_color, 1.0f, 1.0f, 1.0f, 0.25f),
    COLOR_TOKEN(tree_view.selection_bg, 0.2f, 0.4f, 0.7f, 1.0f),
    COLOR_TOKEN(tree_view.hover_bg, 0.2f, 0.2f, 0.25f, 0.5f),
    COLOR_TOKEN(tree_view.text_color, 0.9f, 0.9f, 0.95f, 1.0f),
    COLOR_TOKEN(text_input.bg_focused, 0.086f, 0.098f, 0.122f, 1.0f),
    COLOR_TOKEN(text_input.bg_unfocused, 0.086f, 0.098f, 0.122f, 1.0f),
    COLOR_TOKEN(text_input.border_focused, 0.29f, 0.561f, 0.906f, 1.0f),
    COLOR_TOKEN(text_input.border_unfocused, 0.231f, 0.255f, 0.298f, 1.0f),
    COLOR_TOKEN(confirm_dialog.bg, 0.141f, 0.157f, 0.196f, 1.0f),
    COLOR_TOKEN(confirm_dialog.border_color, 0.231f, 0.255f, 0.302f, 1.0f),
    COLOR_TOKEN(confirm_dialog.shadow.color, 0.0f, 0.0f, 0.0f, 0.34f),
    COLOR_TOKEN(confirm_dialog.title_text, 0.902f, 0.922f, 0.949f, 1.0f),
    COLOR_TOKEN(confirm_dialog.message_text, 0.847f, 0.867f, 0.902f, 1.0f),
    COLOR_TOKEN(confirm_dialog.confirm_bg, 0.165f, 0.384f, 0.627f, 1.0f),
    COLOR_TOKEN(confirm_dialog.confirm_bg_hover, 0.196f, 0.463f, 0.753f, 1.0f),
    COLOR_TOKEN(confirm_dialog.confirm_bg_pressed, 0.133f, 0.306f, 0.502f, 1.0f),
    COLOR_TOKEN(confirm_dialog.destructive_bg, 0.659f, 0.275f, 0.275f, 1.0f),
    COLOR_TOKEN(confirm_dialog.destructive_bg_hover, 0.741f, 0.329f, 0.329f, 1.0f),
    COLOR_TOKEN(confirm_dialog.destructive_bg_pressed, 0.541f, 0.22f, 0.22f, 1.0f),
    COLOR_TOKEN(confirm_dialog.action_text, 1.0f, 1.0f, 1.0f, 1.0f),
    COLOR_TOKEN(confirm_dialog.cancel_bg, 0.208f, 0.227f, 0.271f, 1.0f),
    COLOR_TOKEN(confirm_dialog.cancel_bg_hover, 0.255f, 0.278f, 0.329f, 1.0f),
    COLOR_TOKEN(confirm_dialog.cancel_bg_pressed, 0.173f, 0.192f, 0.231f, 1.0f),
    COLOR_TOKEN(confirm_dialog.cancel_text, 0.851f, 0.871f, 0.902f, 1.0f),
    COLOR_TOKEN(color_bg_statusbar, 0.082f, 0.094f, 0.114f, 1.0f),
    COLOR_TOKEN(color_bg_menubar, 0.12f, 0.12f, 0.16f, 1.0f),
    COLOR_TOKEN(color_menubar_item, 0.85f, 0.85f, 0.85f, 1.0f),
    COLOR_TOKEN(color_menubar_hover, 1.0f, 1.0f, 1.0f, 0.1f),
    COLOR_TOKEN(color_menubar_active, 0.3f, 0.55f, 0.95f, 0.25f),
};

// Written into the theme as they stand; build_ui_theme applies no display or font scale to them.
// Not all are lengths: tooltip.delay_ms and toast.duration_ms are times, so code that scales
// metrics as a group must leave those two out. Similar names are separate fields with their own
// values, such as row_height at 26 and table.row_height at 28. A shadow's offset takes two rows,
// one for x and one for y.
const ThemeMetricToken kMetricTokens[] = {
    METRIC_TOKEN(focus_ring_width, 2.0f),
    METRIC_TOKEN(spacing_xs, 4.0f),
    METRIC_TOKEN(spacing_sm, 6.0f),
    METRIC_TOKEN(spacing_md, 8.0f),
    METRIC_TOKEN(spacing_lg, 12.0f),
    METRIC_TOKEN(spacing_xl, 16.0f),
    METRIC_TOKEN(spacing_xxl, 20.0f),
    METRIC_TOKEN(corner_radius_sm, 4.0f),
    METRIC_TOKEN(corner_radius_md, 7.0f),
    METRIC_TOKEN(button_height, 28.0f),
    METRIC_TOKEN(input_height, 28.0f),
    METRIC_TOKEN(row_height, 26.0f),
    METRIC_TOKEN(toggle_height, 26.0f),
    METRIC_TOKEN(tooltip.delay_ms, 400.0f),
    METRIC_TOKEN(tooltip.padding, 6.0f),
    METRIC_TOKEN(tooltip.max_width, 240.0f),
    METRIC_TOKEN(tooltip.corner_radius, 5.0f),
    METRIC_TOKEN(tooltip.shadow.offset.x, 0.0f),
    METRIC_TOKEN(tooltip.shadow.offset.y, 4.0f),
    METRIC_TOKEN(tooltip.shadow.blur, 12.0f),
    METRIC_TOKEN(tooltip.shadow.spread, 0.0f),
    METRIC_TOKEN(toast.width, 280.0f),
    METRIC_TOKEN(toast.height, 56.0f),
    METRIC_TOKEN(toast.duration_ms, 3000.0f),
    METRIC_TOKEN(toast.accent_width, 5.0f),
    METRIC_TOKEN(toast.gap, 8.0f),
    METRIC_TOKEN(toast.margin, 12.0f),
    METRIC_TOKEN(toast.corner_radius, 6.0f),
    METRIC_TOKEN(toast.border_width, 1.0f),
    METRIC_TOKEN(dropdown.corner_radius, 4.0f),
    METRIC_TOKEN(dropdown.border_width, 1.0f),
    METRIC_TOKEN(popup.item_height, 28.0f),
    METRIC_TOKEN(popup.corner_radius, 6.0f),
    METRIC_TOKEN(popup.border_width, 1.0f),
    METRIC_TOKEN(popup.shadow.offset.x, 0.0f),
    METRIC_TOKEN(popup.shadow.offset.y, 8.0f),
    METRIC_TOKEN(popup.shadow.blur, 22.0f),
    METRIC_TOKEN(popup.shadow.spread, 0.0f),
    METRIC_TOKEN(popup.item_padding_x, 4.0f),
    METRIC_TOKEN(popup.item_corner_radius, 5.0f),
    METRIC_TOKEN(popup.padding, 4.0f),
    METRIC_TOKEN(table.cell_padding_h, 6.0f),
    METRIC_TOKEN(table.row_height, 28.0f),
    METRIC_TOKEN(table.header_height, 32.0f),
    METRIC_TOKEN(scrollbar.width, 6.0f),
    METRIC_TOKEN(tree_view.item_height, 28.0f),
    METRIC_TOKEN(tree_view.indent_width, 20.0f),
    METRIC_TOKEN(text_input.corner_radius, 4.0f),
    METRIC_TOKEN(text_input.border_width, 1.0f),
    METRIC_TOKEN(confirm_dialog.border_width, 1.0f),
    METRIC_TOKEN(confirm_dialog.corner_radius, 8.0f),
    METRIC_TOKEN(confirm_dialog.shadow.offset.x, 0.0f),
    METRIC_TOKEN(confirm_dialog.shadow.offset.y, 18.0f),
    METRIC_TOKEN(confirm_dialog.shadow.blur, 50.0f),
    METRIC_TOKEN(confirm_dialog.shadow.spread, 0.0f),
    METRIC_TOKEN(confirm_dialog.button_corner_radius, 5.0f),
    METRIC_TOKEN(statusbar_height, 22.0f),
    METRIC_TOKEN(menu_bar_height, 24.0f),
};

// Sizes before scaling. The built theme holds scaled_px of the number here, so a field of a live
// theme can differ from default_value without anyone having changed it. font_size_body and
// font_size_normal are separate fields that both start at 13, as do the toast, popup and table
// sizes; tooltip.font_size is one smaller at 12.
const ThemeFontToken kFontTokens[] = {
    FONT_TOKEN(font_size_body, 13),
    FONT_TOKEN(font_size_small, 11),
    FONT_TOKEN(font_size_normal, 13),
    FONT_TOKEN(font_size_large, 14),
    FONT_TOKEN(font_size_heading, 18),
    FONT_TOKEN(tooltip.font_size, 12),
    FONT_TOKEN(toast.font_size, 13),
    FONT_TOKEN(popup.font_size, 13),
    FONT_TOKEN(table.font_size, 13),
    FONT_TOKEN(chart.label_size_px, 11),
};

#undef COLOR_TOKEN
#undef METRIC_TOKEN
#undef FONT_TOKEN

}  // namespace

// The span points at the static table, so it stays valid for the whole run and nothing is copied.
// The tables are const; a changed colour goes into a theme through token.field, not into the
// table.
std::span<const ThemeColorToken> theme_color_tokens() { return kColorTokens; }
std::span<const ThemeMetricToken> theme_metric_tokens() { return kMetricTokens; }
// default_value is the unscaled size here; pass it through FontResources::scaled_px before writing
// it to a theme, as build_ui_theme does.
std::span<const ThemeFontToken> theme_font_tokens() { return kFontTokens; }

ui2::UITheme build_ui_theme(const FontResources& fonts) {
    // The base must come first: the loops below overwrite only the fields that have a token.
    ui2::UITheme theme = ui2::default_theme();
    for (const ThemeColorToken& token : kColorTokens) token.field(theme) = token.default_value;
    for (const ThemeMetricToken& token : kMetricTokens) token.field(theme) = token.default_value;
    // scaled_px is asked of fonts as it is now, so run_window sets the scales through
    // apply_ui_font_sizes before building the theme.
    for (const ThemeFontToken& token : kFontTokens) token.field(theme) = fonts.scaled_px(token.default_value);
    copy_font_metrics(theme, fonts);
    return theme;
}

void copy_font_metrics(ui2::UITheme& theme, const FontResources& fonts) {
    // Only the two fonts are replaced; sizes, colours and metrics keep their values. That lets
    // reload_fonts_for_scale use it on a live theme without undoing values changed since the
    // start.
    theme.ui_font = fonts.regular;
    theme.mono_font = fonts.monospace;
}

}  // namespace app
