#pragma once

// The vector arithmetic of the canvas's scrolled view: zoom steps, scroll
// offsets that keep a point in place, the scrollable extent, the fit zoom,
// and the levels of the background grid.

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

namespace app {

inline constexpr float kMinCanvasZoom = 0.05f;
inline constexpr float kMaxCanvasZoom = 32.0f;

// Within 0.05 to 32; NaN gives 0.05.
float clamp_canvas_zoom(float zoom) noexcept;

// The zoom one step in or out (0.1), kept within 0.05 to 32.
float zoom_step_in(float zoom) noexcept;
float zoom_step_out(float zoom) noexcept;

// (p.x + s, p.y + s).
glm::vec2 offset_point_uniform(glm::vec2 point, float s) noexcept;

// The scroll offset that keeps the diagram point under the anchor in place
// when the zoom goes from old_zoom to new_zoom; origin is the scroll-space
// position of the diagram origin.
glm::vec2 zoom_about_point(glm::vec2 anchor, glm::vec2 scroll, glm::vec2 origin, float old_zoom,
                           float new_zoom) noexcept;

// The zoom that shows content of that size inside the viewport less the
// margin on each side: 0.05 to 1.0, and 1.0 when either has no area.
float fit_zoom_for_viewport(glm::vec2 content, glm::vec2 viewport, float margin) noexcept;

// The scroll offset that puts the diagram point in the middle of the viewport.
glm::vec2 centre_scroll_on(glm::vec2 point, glm::vec2 origin, glm::vec2 viewport, float zoom) noexcept;

// p + (s1 - s0): the scroll offset that keeps the content in place on screen
// when the viewport changes size.
glm::vec2 shift_by_size_change(glm::vec2 point, glm::vec2 old_size, glm::vec2 new_size) noexcept;

// The zoomed content with the margin and one viewport on every side.
glm::vec2 canvas_content_extent(glm::vec2 content, glm::vec2 viewport, float zoom, float margin) noexcept;

// ln(max(0.1, delta + 1)): the pinch multiplies the zoom by e to this power.
float pinch_zoom_log_factor(float delta) noexcept;

// The grid's opacity factor of a zoom: 1 from 100 % up, 0.75 at 25 % and below.
float grid_zoom_fade(float zoom) noexcept;
// Opacity of grid lines that lie the spacing apart on screen (pixels).
float grid_line_alpha(float screen_spacing) noexcept;

struct GridLevel {
    float spacing = 0.0f;  // diagram units
    float alpha = 0.0f;
};

// Finest first; the finest drawn level lies at least 8 px apart on screen,
// the last is the first one 32 px apart or more.
struct GridLevels {
    std::array<GridLevel, 3> levels{};
    std::int32_t count = 0;  // 1 to 3
    std::int32_t ratio = 2;  // subdivisions actually used, at least 2
};

// The cell size should be above 0; callers skip the grid otherwise.
GridLevels compute_grid_levels(std::int32_t subdivisions, float cell_size, float zoom) noexcept;

}  // namespace app
