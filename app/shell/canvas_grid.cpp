#include "app/shell/canvas_grid.hpp"

#include <cmath>
#include <cstdint>

#include <glm/vec4.hpp>

#include "app/shell/viewport_geometry.hpp"
#include "ui2/render_context/render_context.hpp"

namespace app {

namespace {

constexpr std::int64_t kMaxLinesPerDirection = 500;

// Lines at index x step + origin over [from, to + 0.5]. On a finer level the
// multiples of the ratio are left to the coarser one.
template <class Draw>
void grid_lines(float origin, float step, float from, float to, std::int64_t skip_ratio, Draw draw) {
    const float first_f = std::ceil((from - origin) / step);
    const float last_f = std::floor((to + 0.5f - origin) / step);
    // Far outside any index range a screen could need.
    constexpr float kLimit = 9.0e15f;
    if (!(std::fabs(first_f) < kLimit) || !(std::fabs(last_f) < kLimit)) return;
    const auto first = static_cast<std::int64_t>(first_f);
    const auto last = static_cast<std::int64_t>(last_f);
    std::int64_t drawn = 0;
    for (std::int64_t i = first; i <= last && drawn < kMaxLinesPerDirection; ++i) {
        if (skip_ratio > 0 && i % skip_ratio == 0) continue;
        draw(static_cast<float>(i) * step + origin);
        ++drawn;
    }
}

}  // namespace

void draw_canvas_grid(ui2::IUIRenderContext& context, const ui2::Rect& visible,
                      const diagram::render::RenderViewport& view, const CanvasSettings& grid, int z) {
    if (!grid.grid_visible || !(grid.grid_cell_size > 0.0f)) return;
    const float scale = view.zoom;
    const GridLevels levels = compute_grid_levels(grid.grid_subdivisions, grid.grid_cell_size, scale);
    const float right = visible.x + visible.width;
    const float bottom = visible.y + visible.height;
    for (std::int32_t l = 0; l < levels.count; ++l) {
        const GridLevel& level = levels.levels[static_cast<std::size_t>(l)];
        const float step = level.spacing * scale;
        if (!(level.alpha > 0.0f) || !(step > 0.0f) || !std::isfinite(step)) continue;
        const glm::vec4 colour{0.0f, 0.0f, 0.0f, level.alpha};
        const std::int64_t skip = l + 1 < levels.count ? levels.ratio : 0;
        grid_lines(view.offset.x, step, visible.x, right, skip, [&](float x) {
            context.draw_line({x, visible.y}, {x, bottom}, colour, z, 1.0f);
        });
        grid_lines(view.offset.y, step, visible.y, bottom, skip, [&](float y) {
            context.draw_line({visible.x, y}, {right, y}, colour, z, 1.0f);
        });
    }
}

}  // namespace app
