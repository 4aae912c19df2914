#include "app/shell/canvas_grid.hpp"

#include <cmath>

#include <glm/vec4.hpp>

#include "ui2/render_context/render_context.hpp"

namespace app {

namespace {

constexpr float kMinimumGap = 6.0f;  // pixels between two drawn lines
constexpr int kMaximumLines = 2000;  // per axis and level

// Lines every step pixels, aligned to the origin, across [from, to).
template <class Draw>
void lines_along(float origin, float step, float from, float to, Draw draw) {
    if (!(step >= kMinimumGap) || !(to > from)) return;
    const float first = origin + std::ceil((from - origin) / step) * step;
    int drawn = 0;
    for (float at = first; at < to && drawn < kMaximumLines; at = first + step * static_cast<float>(++drawn))
        draw(at);
}

}  // namespace

void draw_canvas_grid(ui2::IUIRenderContext& context, const ui2::Rect& canvas_rect,
                      const diagram::render::RenderViewport& view, const CanvasGridSettings& grid, int z) {
    if (!grid.grid_visible || !(grid.grid_cell_size > 0.0f)) return;
    if (!(canvas_rect.width > 0.0f) || !(canvas_rect.height > 0.0f)) return;
    const float right = canvas_rect.x + canvas_rect.width;
    const float bottom = canvas_rect.y + canvas_rect.height;
    const auto level = [&](float step, const glm::vec4& color) {
        lines_along(view.offset.x, step, canvas_rect.x, right, [&](float x) {
            context.draw_line({x, canvas_rect.y}, {x, bottom}, color, z, 1.0f);
        });
        lines_along(view.offset.y, step, canvas_rect.y, bottom, [&](float y) {
            context.draw_line({canvas_rect.x, y}, {right, y}, color, z, 1.0f);
        });
    };
    const float cell = grid.grid_cell_size * view.zoom;
    if (grid.grid_subdivisions > 1) level(cell / static_cast<float>(grid.grid_subdivisions), {0.5f, 0.5f, 0.55f, 0.06f});
    level(cell, {0.5f, 0.5f, 0.55f, 0.14f});
}

}  // namespace app
