/*
 * Builds the two colour themes for rendered Markdown, a light one for documents and one with light
 * text for chat. Both take fonts and icons from the same config through apply_fonts_and_icons, so
 * they differ in colours and, for chat, in heading scale and line height. Colours are red, green,
 * blue and alpha from 0 to 1.
 */
#include "app/preview/preview_themes.hpp"

namespace app {
namespace {

void apply_fonts_and_icons(ui2::md::PreviewTheme& theme, const diagram::markdown::MarkdownFontConfig& fonts) {
    theme.body_family = fonts.fonts;
    theme.code_font = fonts.code_font;
    theme.code_bold_font = fonts.code_bold_font;
    theme.base_px = fonts.font_size;
    theme.icons = fonts.icons;
    // Without an icon source the marker icons, bullet_scale and use_icons stay as the starting
    // theme set them.
    if (fonts.icons == nullptr) return;
    theme.bullet_icon = fonts.icons->find_icon("disc");
    theme.task_checked_icon = fonts.icons->find_icon("square-check");
    theme.task_unchecked_icon = fonts.icons->find_icon("square");
    theme.image_icon = fonts.icons->find_icon("image");
    theme.bullet_scale = 0.4f;
    theme.use_icons = true;
}

}  // namespace

ui2::md::PreviewTheme make_document_preview_theme(const diagram::markdown::MarkdownFontConfig& fonts) {
    // Starts from the light preset, so whatever is not set below keeps the preset's value.
    ui2::md::PreviewTheme theme = ui2::md::PreviewTheme::light();
    apply_fonts_and_icons(theme, fonts);
    theme.text_color = {0.15f, 0.15f, 0.2f, 1.0f};
    theme.heading_color = {0.1f, 0.1f, 0.15f, 1.0f};
    theme.code_text_color = {0.5f, 0.25f, 0.1f, 1.0f};
    theme.code_background = {0.88f, 0.88f, 0.92f, 1.0f};
    theme.link_color = {0.2f, 0.4f, 0.8f, 1.0f};
    theme.marker_color = {0.15f, 0.15f, 0.2f, 1.0f};
    theme.quote_bar_color = {0.5f, 0.55f, 0.65f, 1.0f};
    theme.muted_text_color = {0.35f, 0.35f, 0.45f, 1.0f};
    theme.rule_color = {0.75f, 0.75f, 0.8f, 1.0f};
    theme.table_header_background = {0.86f, 0.87f, 0.9f, 1.0f};
    theme.table_row_background = {0.99f, 0.99f, 1.0f, 1.0f};
    theme.table_row_alt_background = {0.945f, 0.95f, 0.965f, 1.0f};
    theme.border_color = {0.72f, 0.74f, 0.78f, 1.0f};
    return theme;
}

ui2::md::PreviewTheme make_chat_preview_theme(const diagram::markdown::MarkdownFontConfig& fonts) {
    // Starts from the default theme, not the light preset, which is why more fields are set here
    // than for documents.
    ui2::md::PreviewTheme theme;
    theme.heading_scale = {1.9f, 1.55f, 1.35f, 1.2f, 1.1f, 1.0f};
    theme.line_height = 1.2f;
    theme.text_color = {0.9f, 0.92f, 0.95f, 1.0f};
    theme.heading_color = {1.0f, 1.0f, 1.0f, 1.0f};
    theme.code_text_color = {0.85f, 0.7f, 0.5f, 1.0f};
    theme.code_background = {0.15f, 0.15f, 0.19f, 1.0f};
    // White at 7 percent opacity only tints what lies behind it, so inline code stays readable on
    // differing backgrounds.
    theme.inline_code_background = {1.0f, 1.0f, 1.0f, 0.07f};
    theme.link_color = {0.5f, 0.75f, 1.0f, 1.0f};
    theme.marker_color = {0.9f, 0.92f, 0.95f, 1.0f};
    theme.mark_background = {0.98f, 0.85f, 0.25f, 0.35f};
    theme.scrollbar_track_color = {1.0f, 1.0f, 1.0f, 0.15f};
    theme.scrollbar_thumb_color = {1.0f, 1.0f, 1.0f, 0.4f};
    theme.quote_bar_color = {0.5f, 0.55f, 0.65f, 1.0f};
    theme.muted_text_color = {0.7f, 0.75f, 0.8f, 1.0f};
    theme.image_alt_color = {0.6f, 0.62f, 0.7f, 1.0f};
    theme.rule_color = {0.4f, 0.42f, 0.48f, 1.0f};
    theme.table_header_background = {0.2f, 0.22f, 0.28f, 1.0f};
    // Zero alpha leaves plain rows unpainted; only the alternate rows get a fill.
    theme.table_row_background = {0.0f, 0.0f, 0.0f, 0.0f};
    theme.table_row_alt_background = {0.16f, 0.18f, 0.23f, 1.0f};
    theme.border_color = {0.48f, 0.51f, 0.58f, 1.0f};
    // May run last, since it writes none of the fields set above.
    apply_fonts_and_icons(theme, fonts);
    return theme;
}

}  // namespace app
