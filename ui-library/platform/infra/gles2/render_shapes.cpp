// Shape operations of the GL backend: each becomes one or more signed-distance
// quads that the shape program draws.

#include <algorithm>
#include <cmath>

#include "ui2/infra/gles2/render_backend.hpp"
#include "ui2/render_context/polygon_utils.hpp"

namespace ui2::infra::gles2 {

namespace {

// Each value travels to the shape program as a float in p3.x of the quad, so renumbering a kind
// here has to be matched there. The kind also settles how the remaining floats of p0 to p3 are
// packed, and each method below chooses its own layout.
enum class ShapeKind : int {
    FilledCircle = 0,
    CircleOutline = 1,
    Line = 2,
    QuadBezier = 3,
    RoundedRect = 4,
    RoundedRectOutline = 5,
    FilledTriangle = 6,
    FilledEllipse = 7,
    EllipseOutline = 8,
    FilledPolygon = 9,
    FilledTriangleWithFlags = 10,
    DropShadow = 11,
    LinearGradient = 12,
    RadialGradient = 13,
    PathTriangle = 14,
};

// The kind shares a vec4 with other floats, hence the cast; integers this small are exact in a
// float.
float kind_of(ShapeKind k) { return static_cast<float>(static_cast<int>(k)); }

Rect grown(const Rect& r, float by) { return Rect{r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

Rect around(const glm::vec2& c, float hx, float hy) { return Rect{c.x - hx, c.y - hy, 2 * hx, 2 * hy}; }

// Reads the first point before looping, so the list must not be empty. The margin is added on all
// four sides: points (0,0) and (10,0) with margin 2 give x -2, y -2, width 14, height 4, so even a
// flat line gets a quad with area.
Rect bounds_of(std::initializer_list<glm::vec2> points, float margin) {
    float x0 = points.begin()->x, y0 = points.begin()->y, x1 = x0, y1 = y0;
    for (const glm::vec2& p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect{x0 - margin, y0 - margin, x1 - x0 + 2 * margin, y1 - y0 + 2 * margin};
}

// The order is clockwise from the top left, and both rounded-rectangle kinds receive their radii
// this way.
glm::vec4 radii_of(const CornerRadii& r) { return {r.top_left, r.top_right, r.bottom_right, r.bottom_left}; }

// Packs the centre in xy and half the size in zw, the form in which rectangles are handed to the
// shape program.
glm::vec4 centre_and_half(const Rect& r) {
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f, r.width * 0.5f, r.height * 0.5f};
}

constexpr glm::vec4 kZero{0.0f};

}  // namespace

// Every shape in this file ends up here, either through push_shape_quad or directly from the
// polygon fan, so the pending flag is set whenever the batch gains a shape.
void GLES2RenderBackend::push_shape(int32_t z, const ShapeQuad& shape) {
    batch_.add_shape(z, shape);
    shapes_pending_ = true;
}

void GLES2RenderBackend::push_shape_quad(int32_t z, const Rect& bounds, const glm::vec4& color,
                                         const glm::vec4& p0, const glm::vec4& p1, const glm::vec4& p2,
                                         const glm::vec4& p3) {
    push_shape(z, ShapeQuad{bounds, color, p0, p1, p2, p3});
}

void GLES2RenderBackend::fill_circle(const glm::vec2& c, const glm::vec4& color, int z, float radius) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative sizes;
    // the other guards of this form work the same way.
    if (!(radius > 0.0f)) return;
    push_shape_quad(z, around(c, radius + 1, radius + 1), color, {c.x, c.y, radius, 0}, kZero, kZero,
                    {kind_of(ShapeKind::FilledCircle), 0, 0, 0});
}

void GLES2RenderBackend::stroke_circle(const glm::vec2& c, const glm::vec4& color, int z, float radius,
                                       float width) {
    if (!(radius > 0.0f) || !(width > 0.0f)) return;
    // The stroke straddles the circle, so the quad reaches half the width beyond the radius plus
    // one unit for the soft edge. Radius 10 and width 4 give 13.
    const float m = radius + width / 2 + 1;
    push_shape_quad(z, around(c, m, m), color, {c.x, c.y, radius, 0}, {width / 2, 0, 0, 0}, kZero,
                    {kind_of(ShapeKind::CircleOutline), 0, 0, 0});
}

void GLES2RenderBackend::draw_line(const glm::vec2& a, const glm::vec2& b, const glm::vec4& color, int z,
                                   float width) {
    if (!(width > 0.0f)) return;
    push_shape_quad(z, bounds_of({a, b}, width / 2 + 1), color, {a.x, a.y, b.x, b.y}, {width / 2, 0, 0, 0}, kZero,
                    {kind_of(ShapeKind::Line), 0, 0, 0});
}

void GLES2RenderBackend::draw_quadratic_bezier(const glm::vec2& a, const glm::vec2& control, const glm::vec2& b,
                                               const glm::vec4& color, int z, float width) {
    if (!(width > 0.0f)) return;
    // A quadratic curve stays inside the triangle of its two end points and control point, so
    // bounding those three is enough without finding the extremes. Half the width goes into p3.y
    // here, not p1.x as for a line.
    push_shape_quad(z, bounds_of({a, control, b}, width / 2 + 2), color, {a.x, a.y, 0, 0},
                    {control.x, control.y, 0, 0}, {b.x, b.y, 0, 0}, {kind_of(ShapeKind::QuadBezier), width / 2, 0, 0});
}

void GLES2RenderBackend::fill_rounded_rect(const Rect& r, const glm::vec4& color, int z, const CornerRadii& radii) {
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    push_shape_quad(z, grown(r, 1), color, centre_and_half(r), radii_of(radii), kZero,
                    {kind_of(ShapeKind::RoundedRect), 0, 0, 0});
}

void GLES2RenderBackend::stroke_rounded_rect(const Rect& r, const glm::vec4& color, int z, const CornerRadii& radii,
                                             float width) {
    if (!(r.width > 0.0f) || !(r.height > 0.0f) || !(width > 0.0f)) return;
    // Half the width takes p1.y, which moves the corner radii to p2, whereas the filled kind
    // carries them in p1. The bounds grow by half the width because the stroke is centred on the
    // rectangle's edge.
    push_shape_quad(z, grown(r, width / 2 + 1), color, centre_and_half(r), {0, width / 2, 0, 0}, radii_of(radii),
                    {kind_of(ShapeKind::RoundedRectOutline), 0, 0, 0});
}

void GLES2RenderBackend::stroke_rect(const Rect& rect, const glm::vec4& color, int z, float width) {
    // Relies on stroke_rounded_rect to reject empty rectangles and non-positive widths.
    stroke_rounded_rect(rect, color, z, CornerRadii{}, width);
}

void GLES2RenderBackend::fill_triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c,
                                       const glm::vec4& color, int z) {
    push_shape_quad(z, bounds_of({a, b, c}, 1), color, {a.x, a.y, b.x, b.y}, {c.x, c.y, 0, 0}, kZero,
                    {kind_of(ShapeKind::FilledTriangle), 0, 0, 0});
}

void GLES2RenderBackend::fill_ellipse(const glm::vec2& c, const glm::vec4& color, int z, float rx, float ry) {
    if (!(rx > 0.0f) || !(ry > 0.0f)) return;
    push_shape_quad(z, around(c, rx + 1, ry + 1), color, {c.x, c.y, rx, ry}, kZero, kZero,
                    {kind_of(ShapeKind::FilledEllipse), 0, 0, 0});
}

void GLES2RenderBackend::stroke_ellipse(const glm::vec2& c, const glm::vec4& color, int z, float rx, float ry,
                                        float width) {
    if (!(rx > 0.0f) || !(ry > 0.0f)) return;
    push_shape_quad(z, around(c, rx + width / 2 + 1, ry + width / 2 + 1), color, {c.x, c.y, rx, ry},
                    {width / 2, 0, 0, 0}, kZero, {kind_of(ShapeKind::EllipseOutline), 0, 0, 0});
}

void GLES2RenderBackend::fill_polygon(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z) {
    if (points == nullptr || count < 3) return;
    // Seven points is the most one quad can carry: six fill p0 to p2, and the seventh uses p3.zw
    // beside the kind and the count. Larger or non-convex polygons go to the fan below.
    if (count <= 7 && detail::polygon_is_convex(points, count)) {
        // The winding is normalised on a copy because the caller's points are const. Padding to
        // seven must come after that step, or the zero points would count as corners; it makes
        // P[0] to P[6] readable for any count.
        polygon_scratch_.assign(points, points + count);
        detail::normalize_polygon_winding(polygon_scratch_);
        polygon_scratch_.resize(7, glm::vec2{0.0f});
        const auto& P = polygon_scratch_;
        // Bounds come from the caller's points, not the scratch copy, whose zero padding would
        // stretch them to the origin.
        float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
        for (std::size_t i = 1; i < count; ++i) {
            x0 = std::min(x0, points[i].x);
            y0 = std::min(y0, points[i].y);
            x1 = std::max(x1, points[i].x);
            y1 = std::max(y1, points[i].y);
        }
        push_shape_quad(z, Rect{x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2}, color, {P[0].x, P[0].y, P[1].x, P[1].y},
                        {P[2].x, P[2].y, P[3].x, P[3].y}, {P[4].x, P[4].y, P[5].x, P[5].y},
                        {kind_of(ShapeKind::FilledPolygon), static_cast<float>(count), P[6].x, P[6].y});
        return;
    }
    // A fan from the first point; only outer edges are anti-aliased.
    fan_scratch_.clear();
    const glm::vec2 p0 = points[0];
    for (std::size_t i = 2; i < count; ++i) {
        const glm::vec2 a = points[i - 1], b = points[i];
        // The flags mark edges p0-a, a-b and b-p0 in that order. Edge a-b always lies on the
        // outline, while the other two do so only in the first and last triangle. With 8 points
        // there are six triangles: the first has flags 1,1,0, the middle four 0,1,0 and the last
        // 0,1,1.
        const float m01 = i == 2 ? 1.0f : 0.0f;
        const float m20 = i == count - 1 ? 1.0f : 0.0f;
        fan_scratch_.push_back(ShapeQuad{bounds_of({p0, a, b}, 1), color, {p0.x, p0.y, a.x, a.y}, {b.x, b.y, 0, 0},
                                         kZero, {kind_of(ShapeKind::FilledTriangleWithFlags), m01, 1.0f, m20}});
    }
    for (const ShapeQuad& q : fan_scratch_) push_shape(z, q);
}

void GLES2RenderBackend::draw_box_shadow(const Rect& r, const glm::vec4& color, int z, float corner_radius,
                                         const glm::vec2& offset, float blur, float spread) {
    if (!(r.width > 0.0f) || !(r.height > 0.0f) || !(color.a > 0.0f)) return;
    // For a 100 by 40 rectangle at the origin with offset (0,4), blur 8 and spread 2, this is 11,
    // giving bounds at (-11,-7) sized 122 by 62.
    const float grow = std::abs(spread) + blur + 1;
    const Rect bounds{r.x + offset.x - blur - spread - 1, r.y + offset.y - blur - spread - 1, r.width + 2 * grow,
                      r.height + 2 * grow};
    const glm::vec4 ch = centre_and_half(r);
    // The shadow box is the rectangle moved by the offset, with spread added to each half size.
    // Positive spread also widens the corner radius, while negative spread leaves it unchanged.
    push_shape_quad(z, bounds, color, {ch.x + offset.x, ch.y + offset.y, ch.z + spread, ch.w + spread},
                    {corner_radius + std::max(spread, 0.0f), blur, 0, 0}, kZero,
                    {kind_of(ShapeKind::DropShadow), 0, 0, 0});
}

void GLES2RenderBackend::fill_linear_gradient_rect(const Rect& r, int z, float corner_radius,
                                                   const glm::vec4& start_color, const glm::vec4& end_color,
                                                   const glm::vec2& start, const glm::vec2& end) {
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    // The start colour uses the quad's own colour slot. The end colour has to be split, since the
    // kind occupies p3.x: its rgb follows in p3.yzw and its alpha sits in p1.y. The start and end
    // points are passed as given, not made relative to the rectangle.
    push_shape_quad(z, grown(r, 1), start_color, centre_and_half(r), {corner_radius, end_color.a, 0, 0},
                    {start.x, start.y, end.x, end.y},
                    {kind_of(ShapeKind::LinearGradient), end_color.r, end_color.g, end_color.b});
}

void GLES2RenderBackend::fill_radial_gradient_rect(const Rect& r, int z, float corner_radius,
                                                   const glm::vec4& inner_color, const glm::vec4& outer_color,
                                                   const glm::vec2& centre, float radius) {
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    // Same split as the linear gradient, except that the radius takes p1.y and so the outer alpha
    // moves to p1.z.
    push_shape_quad(z, grown(r, 1), inner_color, centre_and_half(r), {corner_radius, radius, outer_color.a, 0},
                    {centre.x, centre.y, 0, 0},
                    {kind_of(ShapeKind::RadialGradient), outer_color.r, outer_color.g, outer_color.b});
}

void GLES2RenderBackend::draw_path_fill(const VectorPath& path, const PathTransform& t, const glm::vec4& color,
                                        int z) {
    // Each triangle carries its own edge flags, in the same p3.yzw places as the polygon fan.
    // Points are scaled first and then offset, and bounds are taken afterwards, so the one-unit
    // margin does not shrink or grow with the path.
    for (const VectorPath::FillTriangle& tri : path.fill_triangles()) {
        const glm::vec2 a = t.offset + t.scale * tri.a;
        const glm::vec2 b = t.offset + t.scale * tri.b;
        const glm::vec2 c = t.offset + t.scale * tri.c;
        push_shape_quad(z, bounds_of({a, b, c}, 1), color, {a.x, a.y, b.x, b.y}, {c.x, c.y, 0, 0}, kZero,
                        {kind_of(ShapeKind::PathTriangle), tri.edge_ab ? 1.0f : 0.0f, tri.edge_bc ? 1.0f : 0.0f,
                         tri.edge_ca ? 1.0f : 0.0f});
    }
}

void GLES2RenderBackend::draw_path(const VectorPath& path, const PathTransform& transform, const PathStyle& style,
                                   int z) {
    // draw_path_fill does not check the scale itself, so zero, negative and NaN scales are stopped
    // here for both fill and stroke.
    if (!(transform.scale > 0.0f)) return;
    if (style.fill_color.a > 0.0f) draw_path_fill(path, transform, style.fill_color, z);
    if (style.stroke_width > 0.0f && style.stroke_color.a > 0.0f) {
        // The stroke is drawn as a filled path of its own, pushed after the fill at the same z.
        // Its outline goes through the same transform again, so stroke_outline has to return it in
        // the path's own coordinates, not already scaled and offset.
        draw_path_fill(stroke_outline(path, transform, style), transform, style.stroke_color, z);
    }
}

}  // namespace ui2::infra::gles2
