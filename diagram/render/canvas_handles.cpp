/*
 * Paints selection graphics over the canvas from points given in diagram coordinates. Each point
 * goes through to_pixels first, while handle sizes, stroke widths and dash lengths are added
 * afterwards as fixed numbers, so they do not grow with the zoom. The eight-point array is split
 * by index: 0 to 3 become squares and 4 to 7 become circles.
 */
#include "diagram/render/canvas_handles.hpp"

#include <glm/vec4.hpp>

#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

namespace {

constexpr glm::vec4 kHandleOutline{0.2f, 0.2f, 0.25f, 1.0f};

glm::vec2 to_pixels(glm::vec2 p, const RenderViewport& view) { return p * view.zoom + view.offset; }

}  // namespace

void draw_corner_handles(ui2::IUIRenderContext& context, const std::array<glm::vec2, 8>& points,
                         const RenderViewport& view, int z) {
    const ui2::CornerRadii radii{1.5f, 1.5f, 1.5f, 1.5f};
    for (int i = 0; i < 4; ++i) {
        // Half of the 10 unit side is subtracted after the conversion, which keeps the square
        // centred on its point at every zoom.
        const glm::vec2 at = to_pixels(points[i], view) - glm::vec2(5.0f, 5.0f);
        const ui2::Rect square{at.x, at.y, 10.0f, 10.0f};
        context.fill_rounded_rect(square, {0.95f, 0.95f, 0.95f, 1.0f}, z + 10, radii);
        context.stroke_rounded_rect(square, kHandleOutline, z + 11, radii, 1.5f);
    }
}

void draw_port_handles(ui2::IUIRenderContext& context, const std::array<glm::vec2, 8>& points,
                       const RenderViewport& view, int z) {
    for (int i = 4; i < 8; ++i) {
        const glm::vec2 at = to_pixels(points[i], view);
        context.fill_circle(at, {0.4f, 0.7f, 1.0f, 1.0f}, z + 10, 6.0f);
        context.stroke_circle(at, kHandleOutline, z + 11, 6.0f, 1.5f);
    }
}

void draw_dashed_segment(ui2::IUIRenderContext& context, glm::vec2 from, glm::vec2 to, const RenderViewport& view,
                         int z) {
    context.draw_dashed_line(to_pixels(from, view), to_pixels(to, view), {0.4f, 0.7f, 1.0f, 0.85f}, z + 20, 8.0f, 2.0f);
}

}  // namespace diagram::render
