#pragma once

// Solid, dashed and dotted strokes of node outlines. The context's line,
// polyline and curve primitives take no dash pattern: a dashed outline is
// sampled into points and cut into dashes here, or handed to the path
// renderer when the style carries its own pattern.

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/node_shape.hpp"
#include "diagram/render/shape_style.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

// Built on the stack for one shape; borrows the context and the style.
class StrokePainter {
public:
    StrokePainter(ui2::IUIRenderContext& context, const ShapeStyle& style, int stroke_layer) noexcept
        : context_(context), style_(style), layer_(stroke_layer) {}

    void stroke_polyline(const glm::vec2* points, std::size_t count);
    // Cuts the polyline into dashes; the phase runs on across vertices.
    void stroke_dashed_polyline(const glm::vec2* points, std::size_t count);
    void stroke_segment(glm::vec2 from, glm::vec2 to);
    void stroke_rounded_rect(const ui2::Rect& box, float radius);
    void stroke_ellipse(glm::vec2 centre, float rx, float ry);
    void stroke_circle(glm::vec2 centre, float r);
    void stroke_closed_polygon(const glm::vec2* points, std::size_t count);

private:
    bool solid() const noexcept { return style_.dash_kind == model::StrokePattern::Solid; }
    void stroke_through_path(const glm::vec2* points, std::size_t count);

    ui2::IUIRenderContext& context_;
    const ShapeStyle& style_;
    int layer_;
};

// Appends 9 points on the quarter circle from start_angle, a quarter turn
// clockwise on screen.
void append_quarter_arc_points(std::vector<glm::vec2>& list, glm::vec2 centre, float radius,
                               float start_angle);

}  // namespace diagram::render
