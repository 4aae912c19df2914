/*
 * Supplies the light colours of the Markdown preview and turns a heading level into a pixel size.
 * Fields that light() does not assign keep the defaults of PreviewTheme, and heading sizes are
 * multiples of base_px, so changing it rescales them.
 */
#include "ui2/md/preview_theme.hpp"

#include <cmath>

namespace ui2::md {

int PreviewTheme::heading_px(int level) const noexcept {
    // Levels out of range clamp to the nearest entry: 0 reads index 0 and 9 reads index 5, so
    // heading_scale needs six entries.
    const int index = level < 1 ? 0 : (level > 6 ? 5 : level - 1);
    return static_cast<int>(std::lround(static_cast<float>(base_px) * heading_scale[static_cast<std::size_t>(index)]));
}

PreviewTheme PreviewTheme::light() noexcept {
    PreviewTheme t;
    t.base_px = 14;
    t.text_color = {0.15f, 0.16f, 0.2f, 1.0f};
    t.heading_color = {0.07f, 0.08f, 0.1f, 1.0f};
    t.code_text_color = {0.13f, 0.42f, 0.13f, 1.0f};
    t.code_background = {0.95f, 0.95f, 0.97f, 1.0f};
    t.inline_code_background = {0.0f, 0.0f, 0.0f, 0.06f};
    t.link_color = {0.1f, 0.35f, 0.75f, 1.0f};
    t.marker_color = {0.7f, 0.42f, 0.16f, 1.0f};
    t.scrollbar_track_color = {0.0f, 0.0f, 0.0f, 0.1f};
    t.scrollbar_thumb_color = {0.0f, 0.0f, 0.0f, 0.32f};
    t.quote_bar_color = {0.25f, 0.48f, 0.85f, 1.0f};
    t.muted_text_color = {0.35f, 0.38f, 0.45f, 1.0f};
    t.image_alt_color = {0.42f, 0.44f, 0.52f, 1.0f};
    t.rule_color = {0.0f, 0.0f, 0.0f, 0.15f};
    t.table_header_background = {0.9f, 0.91f, 0.94f, 1.0f};
    t.table_row_alt_background = {0.0f, 0.0f, 0.0f, 0.04f};
    t.border_color = {0.0f, 0.0f, 0.0f, 0.12f};
    return t;
}

}  // namespace ui2::md
