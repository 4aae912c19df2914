/*
 * Does the arithmetic behind the canvas view: zoom limits and steps, scroll offsets, fitting, and
 * the spacing and strength of grid lines. The functions keep no state, so the caller passes in the
 * present view and stores the result. A content point p is drawn at p * zoom + origin - scroll,
 * and the zoom and centring functions solve that equation for the scroll.
 */
#include "app/shell/viewport_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr float kZoomStep = 0.1f;
constexpr float kFinestScreenSpacing = 8.0f;
constexpr float kCoarsestScreenSpacing = 32.0f;

}  // namespace

float clamp_canvas_zoom(float zoom) noexcept {
    // Negated so that NaN, which fails the comparison, also ends at the minimum.
    if (!(zoom >= kMinCanvasZoom)) return kMinCanvasZoom;
    return std::min(zoom, kMaxCanvasZoom);
}

float zoom_step_in(float zoom) noexcept { return clamp_canvas_zoom(zoom + kZoomStep); }

float zoom_step_out(float zoom) noexcept { return clamp_canvas_zoom(zoom - kZoomStep); }

glm::vec2 offset_point_uniform(glm::vec2 point, float s) noexcept { return {point.x + s, point.y + s}; }

glm::vec2 zoom_about_point(glm::vec2 anchor, glm::vec2 scroll, glm::vec2 origin, float old_zoom,
                           float new_zoom) noexcept {
    if (!(old_zoom > 0.0f)) return scroll;
    // Keeps the content point under the anchor in place. On one axis, scroll 100, anchor 50,
    // origin 40 and zoom 1 to 2 give (100 + 50 - 40) * 2 - 50 + 40 = 210.
    return (scroll + anchor - origin) * (new_zoom / old_zoom) - anchor + origin;
}

float fit_zoom_for_viewport(glm::vec2 content, glm::vec2 viewport, float margin) noexcept {
    const glm::vec2 room{std::max(0.0f, viewport.x - 2.0f * margin), std::max(0.0f, viewport.y - 2.0f * margin)};
    // Written so that NaN sizes also give 1.
    if (!(room.x > 0.0f) || !(room.y > 0.0f) || !(content.x > 0.0f) || !(content.y > 0.0f)) return 1.0f;
    const float ratio = std::min(room.x / content.x, room.y / content.y);
    return std::min(1.0f, std::max(kMinCanvasZoom, ratio));
}

glm::vec2 centre_scroll_on(glm::vec2 point, glm::vec2 origin, glm::vec2 viewport, float zoom) noexcept {
    return {std::max(0.0f, point.x * zoom + origin.x - 0.5f * viewport.x),
            std::max(0.0f, point.y * zoom + origin.y - 0.5f * viewport.y)};
}

glm::vec2 shift_by_size_change(glm::vec2 point, glm::vec2 old_size, glm::vec2 new_size) noexcept {
    return point + (new_size - old_size);
}

glm::vec2 canvas_content_extent(glm::vec2 content, glm::vec2 viewport, float zoom, float margin) noexcept {
    return {content.x * zoom + 2.0f * margin + 2.0f * viewport.x, content.y * zoom + 2.0f * margin + 2.0f * viewport.y};
}

float pinch_zoom_log_factor(float delta) noexcept { return std::log(std::max(0.1f, delta + 1.0f)); }

float grid_zoom_fade(float zoom) noexcept {
    if (zoom >= 1.0f) return 1.0f;
    if (zoom <= 0.25f) return 0.75f;
    // Rises in a straight line: zoom 0.625 gives 0.875.
    return 0.75f + (zoom - 0.25f) * 0.25f / 0.75f;
}

float grid_line_alpha(float s) noexcept {
    if (s <= 8.0f) return 0.0f;
    if (s >= 32.0f) return 0.07f;
    // The two slopes meet at 0.03 for 16 px: 12 px gives 0.015 here, 24 px gives 0.05 below.
    if (s <= 16.0f) return (s - 8.0f) * 0.03f * 0.125f;
    return 0.03f + (s - 16.0f) * (0.07f - 0.03f) * 0.0625f;
}

GridLevels compute_grid_levels(std::int32_t subdivisions, float cell_size, float zoom) noexcept {
    GridLevels out;
    out.ratio = std::max(subdivisions, 2);
    const float ratio = static_cast<float>(out.ratio);
    const float fade = grid_zoom_fade(zoom);
    float spacing = cell_size;
    // Bounded: a cell or zoom of 0 (or NaN) would never reach 8 px.
    for (int grown = 0; zoom * spacing < kFinestScreenSpacing && grown < 64; ++grown) spacing *= ratio;
    // Cell 10, ratio 5 and zoom 0.5: 5 px is too fine, so the first level has spacing 50 (25 px)
    // and the second 250 (125 px), which ends the loop with count 2.
    for (std::int32_t level = 0; level < 3; ++level) {
        const float screen = zoom * spacing;
        out.levels[static_cast<std::size_t>(level)] = {spacing, grid_line_alpha(screen) * fade};
        out.count = level + 1;
        if (screen >= kCoarsestScreenSpacing) break;
        spacing *= ratio;
    }
    return out;
}

}  // namespace app
