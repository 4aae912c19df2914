/*
 * Paints nodes whose outline is a vector path and hands out node outlines as paths for other uses.
 * paint_path_shape builds the shape's layers with its box moved to the origin, then passes them in
 * order to paint_layer, which draws the fill and then the stroke at the node's real position.
 * path_dashes settles the dash pattern for that stroke. The two outline functions at the end draw
 * nothing: they return geometry in the coordinates of the shape's own box.
 */
#include <algorithm>
#include <array>
#include <exception>

#include "diagram/render/path_shape.hpp"
#include "path_guard.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

namespace {

// The dashes a path shape strokes with; a style's own pattern wins whatever
// its dash kind.
struct PathDashes {
    // Storage for a dash and gap worked out from the style. The caller makes the span over it,
    // since a span set before the struct is returned could point into a dead copy.
    std::array<float, 2> own{};
    std::span<const float> pattern;
    float scale = 1.0f;
};

// Solid leaves both lengths at zero, which paint_layer reads as no dashes. Dotted scales with the
// stroke: a width of 2 gives a dash of 2 and a gap of 6. The scale applies to a style's own
// pattern only; derived lengths keep 1.
PathDashes path_dashes(const ShapeStyle& style) {
    PathDashes d;
    if (!style.dash_pattern.empty()) {
        d.pattern = style.dash_pattern;
        d.scale = style.pattern_scale;
        return d;
    }
    switch (style.dash_kind) {
        case model::StrokePattern::Solid: return d;
        case model::StrokePattern::Dotted: d.own = {style.stroke_width, 3.0f * style.stroke_width}; break;
        default: d.own = {style.dash_length, style.dash_length}; break;
    }
    return d;
}

void paint_layer(ui2::IUIRenderContext& context, const PathShape::Layer& layer, const ShapeStyle& style,
                 ShapeLayers layers, glm::vec2 origin) {
    // Without a path the layer is left out, fill and stroke alike, and the caller goes on to the
    // next layer.
    const ui2::VectorPath* path = try_build_path(context, layer.path, 0.2f);
    if (path == nullptr) return;
    const ui2::PathTransform at{origin, 1.0f};
    glm::vec4 fill{0.0f};
    if (layer.fill_role == PathFillRole::Fill) {
        fill = style.fill_color;
        fill.a *= style.fill_opacity;
    } else if (layer.fill_role == PathFillRole::Stroke) {
        // A layer filled with the stroke colour still fades with the fill opacity: a stroke alpha
        // of 0.8 and a fill opacity of 0.5 give 0.4.
        fill = style.stroke_color;
        fill.a = style.stroke_color.a * style.fill_opacity;
    }
    if (layer.fill_role != PathFillRole::None && fill.a > 0.0f) {
        ui2::PathStyle paint;
        paint.fill_color = fill;
        paint.stroke_width = 1.0f;
        context.draw_path(*path, at, paint, layers.fill);
    }
    const float stroke_alpha = style.stroke_color.a * style.stroke_opacity;
    // The negated comparisons also turn away NaN, which a plain "<= 0" test would let through.
    if (!layer.stroked || !(stroke_alpha > 0.0f) || !(style.stroke_width > 0.0f)) return;
    // Must stay a local that lives until draw_path returns, because paint.dashes may point into
    // dashes.own.
    PathDashes dashes = path_dashes(style);
    ui2::PathStyle paint;
    paint.stroke_color = style.stroke_color;
    paint.stroke_color.a = stroke_alpha;
    paint.stroke_width = style.stroke_width;
    paint.dashes = dashes.pattern.empty() && (dashes.own[0] > 0.0f || dashes.own[1] > 0.0f)
                       ? std::span<const float>(dashes.own)
                       : dashes.pattern;
    paint.dash_scale = dashes.scale;
    context.draw_path(*path, at, paint, layers.stroke);
}

}  // namespace

void paint_path_shape(ui2::IUIRenderContext& context, const NodeShapeGeometry& shape, bool outline_only,
                      const ShapeStyle& style, ShapeLayers layers) {
    if (!(shape.box.width > 0.0f) || !(shape.box.height > 0.0f)) return;
    // The path is built at the origin and moved by the transform, so nodes that differ only in
    // position yield the same path data.
    NodeShapeGeometry at_origin = shape;
    at_origin.box.x = 0.0f;
    at_origin.box.y = 0.0f;
    const PathShape built = build_path_shape(at_origin);
    const glm::vec2 origin{shape.box.x, shape.box.y};
    if (outline_only && built.separate_outline) {
        paint_layer(context, PathShape::Layer{built.outline, PathFillRole::Fill, false, true}, style, layers, origin);
        return;
    }
    for (const PathShape::Layer& layer : built.layers) {
        if (outline_only && layer.detail) continue;
        paint_layer(context, layer, style, layers, origin);
    }
}

// Returns nullopt when the shape has no outline to offer here: a path shape other than Document,
// or a polygon without corners. The box size is not checked, unlike in flatten_path_shape_outline.
std::optional<ui2::VectorPathBuilder> node_shape_outline_path(const NodeShapeGeometry& shape) {
    const float x = shape.box.x, y = shape.box.y, w = shape.box.width, h = shape.box.height;
    const glm::vec2 centre{x + w / 2.0f, y + h / 2.0f};
    ui2::VectorPathBuilder path;
    switch (shape.outline) {
        case ShapeOutline::Rectangle:
            path.move_to({x, y}).line_to({x + w, y}).line_to({x + w, y + h}).line_to({x, y + h}).close();
            return path;
        case ShapeOutline::RoundedRectangle: return rounded_rect_path({x, y}, {w, h}, shape.corner_radius);
        // Half the height as radius makes the two ends semicircles: a height of 20 gives a radius
        // of 10.
        case ShapeOutline::Stadium: return rounded_rect_path({x, y}, {w, h}, h / 2.0f);
        case ShapeOutline::Circle: {
            const float r = std::min(w, h) / 2.0f;
            // Starts at the rightmost point, where the arc's angle 0 lies, so that no stray line
            // joins the start to the full turn of 2π.
            path.move_to(centre + glm::vec2(r, 0.0f)).arc_to(centre, {r, r}, 0.0f, 6.2831853f).close();
            return path;
        }
        case ShapeOutline::Ellipse:
            path.move_to(centre + glm::vec2(w / 2.0f, 0.0f)).arc_to(centre, {w / 2.0f, h / 2.0f}, 0.0f, 6.2831853f).close();
            return path;
        case ShapeOutline::Path:
            if (shape.path == diagram::PathShape::Document) return build_path_shape(shape).outline;
            return std::nullopt;
        default: break;
    }
    const ShapePolygon polygon = node_shape_polygon(shape);
    if (polygon.count == 0) return std::nullopt;
    path.move_to(polygon.corners[0]);
    for (std::size_t i = 1; i < polygon.count; ++i) path.line_to(polygon.corners[i]);
    path.close();
    return path;
}

// An empty path stands for failure: a box with no positive area, or a standard exception thrown
// while building or flattening.
ui2::VectorPath flatten_path_shape_outline(const NodeShapeGeometry& shape) {
    if (!(shape.box.width > 0.0f) || !(shape.box.height > 0.0f)) return ui2::VectorPath{};
    try {
        return build_path_shape(shape).outline.build(0.05f);
    } catch (const std::exception&) {
        return ui2::VectorPath{};
    }
}

}  // namespace diagram::render
