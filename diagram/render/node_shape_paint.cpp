/*
 * Paints a node's outline through the render context, in whatever coordinates its box arrives in;
 * shape_to_view converts diagram geometry to view geometry beforehand. paint_node_shape picks a
 * painter by outline kind, and the painters fill first and stroke after, on the layer given for
 * that step. Opacities are folded into the colours once, in paint_node_shape or paint_polygon, so
 * the simpler painters take the style they receive as final.
 */
#include "diagram/render/node_shape_paint.hpp"

#include <algorithm>

#include "diagram/render/path_shape.hpp"
#include "diagram/render/stroke_painter.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

namespace {

glm::vec2 centre_of(const ui2::Rect& b) noexcept { return {b.x + b.width / 2.0f, b.y + b.height / 2.0f}; }
ui2::CornerRadii all_corners(float r) noexcept { return {r, r, r, r}; }

}  // namespace

// The offset moves the position alone, while lengths are just multiplied by the zoom. With zoom 2
// and offset (10, 20), a box at (5, 5) sized 30 x 40 lands at (20, 30) sized 60 x 80. The scale
// field is multiplied too, because build_path_shape sizes the fixed parts of path shapes by it.
NodeShapeGeometry shape_to_view(const NodeShapeGeometry& shape, const RenderViewport& view) noexcept {
    NodeShapeGeometry out = shape;
    const float s = view.zoom;
    out.box = {shape.box.x * s + view.offset.x, shape.box.y * s + view.offset.y, shape.box.width * s,
               shape.box.height * s};
    out.corner_radius = shape.corner_radius * s;
    out.inset = shape.inset * s;
    out.ring_gap = shape.ring_gap * s;
    out.scale = shape.scale * s;
    return out;
}

// Has to agree with build_path_shape: the path shapes listed here get an outline there but no
// body() call. A new shape built without body() must be added to this list, or the default case
// reports a body for it.
bool shape_has_body(const NodeShapeGeometry& shape) noexcept {
    if (shape.outline == ShapeOutline::None) return false;
    if (shape.outline != ShapeOutline::Path) return true;
    switch (shape.path) {
        case diagram::PathShape::BraceLeft:
        case diagram::PathShape::BraceRight:
        case diagram::PathShape::Braces:
        case diagram::PathShape::Continuous:
        case diagram::PathShape::TimeEvent: return false;
        default: return true;
    }
}

void paint_rect(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style, ShapeLayers layers) {
    paint_rounded_rect(context, box, style, layers, 0.0f);
}

void paint_rounded_rect(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style,
                        ShapeLayers layers, float radius) {
    if (style.filled()) context.fill_rounded_rect(box, style.fill_color, layers.fill, all_corners(radius));
    if (style.stroked()) StrokePainter(context, style, layers.stroke).stroke_rounded_rect(box, radius);
}

void paint_stadium(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style,
                   ShapeLayers layers) {
    // Half the height as radius turns both ends into semicircles when the box is at least as wide
    // as it is high.
    paint_rounded_rect(context, box, style, layers, box.height / 2.0f);
}

void paint_circle(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style,
                  ShapeLayers layers) {
    const glm::vec2 centre = centre_of(box);
    // The shorter side sets the radius, so the circle stays inside the box: 40 x 60 gives 20.
    const float r = std::min(box.width, box.height) / 2.0f;
    if (style.filled()) context.fill_circle(centre, style.fill_color, layers.fill, r);
    if (style.stroked()) StrokePainter(context, style, layers.stroke).stroke_circle(centre, r);
}

void paint_ellipse(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style,
                   ShapeLayers layers) {
    const glm::vec2 centre = centre_of(box);
    if (style.filled()) context.fill_ellipse(centre, style.fill_color, layers.fill, box.width / 2, box.height / 2);
    if (style.stroked()) {
        StrokePainter(context, style, layers.stroke).stroke_ellipse(centre, box.width / 2, box.height / 2);
    }
}

void paint_double_circle(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style,
                         ShapeLayers layers, float gap, bool outline_only) {
    paint_circle(context, box, style, layers);
    // The inner ring is pure stroke, so a style without a stroke has nothing more to draw, and
    // outline_only asks for the outer contour alone.
    if (!style.stroked() || outline_only) return;
    const float r = std::min(box.width, box.height) / 2.0f;
    // A gap that reaches the radius leaves no ring. Radius 20 with gap 5 draws a ring of radius
    // 15; with gap 20 it is skipped.
    if (r - gap > 0.0f) StrokePainter(context, style, layers.stroke).stroke_circle(centre_of(box), r - gap);
}

void paint_subroutine(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style,
                      ShapeLayers layers, float inset, bool outline_only) {
    paint_rect(context, box, style, layers);
    if (!style.stroked() || outline_only) return;
    StrokePainter painter(context, style, layers.stroke);
    const float x = box.x, y = box.y, w = box.width, h = box.height;
    // The inner lines run the full height, inset from the left and right sides. For x 10, width
    // 100 and inset 8 they stand at 18 and 102.
    painter.stroke_segment({x + inset, y}, {x + inset, y + h});
    painter.stroke_segment({x + w - inset, y}, {x + w - inset, y + h});
}

void paint_polygon_shape(ui2::IUIRenderContext& context, const glm::vec2* points, std::size_t count,
                         const ShapeStyle& style, ShapeLayers layers) {
    if (style.filled()) context.fill_polygon(points, count, style.fill_color, layers.fill);
    stroke_polygon(context, points, count, style, layers);
}

void stroke_polygon(ui2::IUIRenderContext& context, const glm::vec2* points, std::size_t count,
                    const ShapeStyle& style, ShapeLayers layers) {
    if (style.stroked()) StrokePainter(context, style, layers.stroke).stroke_closed_polygon(points, count);
}

void paint_polygon(ui2::IUIRenderContext& context, const glm::vec2* points, std::size_t count,
                   const ShapeStyle& style, ShapeLayers layers) {
    if (count == 0) return;
    // Callers pass the raw style here, unlike paint_polygon_shape, which expects the opacities to
    // be applied already.
    const ShapeStyle s = style.with_opacities_applied();
    context.fill_polygon(points, count, s.fill_color, layers.fill);
    stroke_polygon(context, points, count, s, layers);
}

void paint_node_shape(ui2::IUIRenderContext& context, const NodeShapeGeometry& shape, bool outline_only,
                      const ShapeStyle& style, ShapeLayers layers) {
    if (shape.outline == ShapeOutline::Path) {
        // Leaves before the opacities are applied below, so paint_path_shape receives the caller's
        // raw style.
        paint_path_shape(context, shape, outline_only, style, layers);
        return;
    }
    const ShapeStyle s = style.with_opacities_applied();
    const ui2::Rect& box = shape.box;
    switch (shape.outline) {
        case ShapeOutline::None:
            // A node without an outline paints nothing in a normal call. With outline_only it
            // falls back to the rectangle of its box, so the call still has a contour to show.
            if (outline_only) paint_rect(context, box, s, layers);
            break;
        case ShapeOutline::Rectangle: paint_rect(context, box, s, layers); break;
        case ShapeOutline::RoundedRectangle: paint_rounded_rect(context, box, s, layers, shape.corner_radius); break;
        case ShapeOutline::Stadium: paint_stadium(context, box, s, layers); break;
        case ShapeOutline::Circle: paint_circle(context, box, s, layers); break;
        case ShapeOutline::Ellipse: paint_ellipse(context, box, s, layers); break;
        case ShapeOutline::DoubleCircle: paint_double_circle(context, box, s, layers, shape.ring_gap, outline_only); break;
        case ShapeOutline::Cylinder:
        case ShapeOutline::HorizontalCylinder: draw_capped_body(context, box, shape, s, layers); break;
        case ShapeOutline::Subroutine: paint_subroutine(context, box, s, layers, shape.inset, outline_only); break;
        default: {
            // The remaining outlines are drawn from their corner points; a polygon with no corners
            // draws nothing.
            const ShapePolygon polygon = node_shape_polygon(shape);
            if (polygon.count > 0) paint_polygon_shape(context, polygon.corners.data(), polygon.count, s, layers);
            break;
        }
    }
}

}  // namespace diagram::render
