/*
 * Finds where an edge meets the shape a node is drawn with, rather than its plain box.
 * outline_point_toward looks from the node's centre towards a target and has a fallback point when
 * no outline is hit, while outline_entry_point follows a ray from outside and may return nothing.
 * Both first turn the node into geometry and then choose by outline kind: formulas for circles and
 * ellipses, shape_polygon with for_each_crossing for cornered shapes, and the path from
 * drawn_outline for free paths and cylinders. Rounded boxes use that path in the first function
 * and rounded_box_entry in the second. No state is kept between calls.
 */
#include "layout/routing/node_outline.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>

#include "diagram/node_geometry.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/path_shape.hpp"
#include "ui2/render_context/vector_path.hpp"

namespace diagram::layout {

namespace {

constexpr float kEps = 1e-6f;

// Fallback slant as a share of the height, used by shape_polygon when the geometry carries no
// positive cap_ratio. Diamonds and triangles get 0 because their corners do not depend on it.
float own_slant_ratio(ShapeOutline kind) noexcept {
    switch (kind) {
        case ShapeOutline::Trapezoid:
        case ShapeOutline::TrapezoidInv:
        case ShapeOutline::Parallelogram:
        case ShapeOutline::ParallelogramInv:
        case ShapeOutline::SlopedRect: return 0.3f;
        case ShapeOutline::Hexagon:
        case ShapeOutline::Asymmetric:
        case ShapeOutline::NotchedRect:
        case ShapeOutline::NotchedPentagon: return 0.25f;
        default: return 0.0f;
    }
}

glm::vec2 centre_of(const ui2::Rect& b) noexcept { return {b.x + b.width * 0.5f, b.y + b.height * 0.5f}; }

// Zero counts as neither side, so a point lying exactly on a line is not rejected and touching
// counts as crossing.
bool same_side(float a, float b) noexcept { return (a > 0.0f && b > 0.0f) || (a < 0.0f && b < 0.0f); }

// Calls visit(point) for every edge of the polygon that the segment a-b
// crosses or touches, in edge order.
template <class Visit>
void for_each_crossing(const glm::vec2* corners, int count, glm::vec2 a, glm::vec2 b, Visit&& visit) {
    // The line through a and b written as a1*x + b1*y + c1 = 0; the sign of that expression tells
    // which side of the line a point is on.
    const float a1 = b.y - a.y;
    const float b1 = a.x - b.x;
    const float c1 = b.x * a.y - a.x * b.y;
    for (int i = 0; i < count; ++i) {
        const glm::vec2 p = corners[i];
        const glm::vec2 q = corners[(i + 1) % count];
        // Two sign tests replace a range check: the edge must not lie wholly on one side of a-b,
        // and below, a-b must not lie wholly on one side of the edge. A line through a corner
        // passes both tests for both edges there, so visit can get the same point twice.
        if (same_side(a1 * p.x + b1 * p.y + c1, a1 * q.x + b1 * q.y + c1)) continue;
        const float a2 = q.y - p.y;
        const float b2 = p.x - q.x;
        const float c2 = q.x * p.y - p.x * q.y;
        if (same_side(a2 * a.x + b2 * a.y + c2, a2 * b.x + b2 * b.y + c2)) continue;
        const float det = a1 * b2 - a2 * b1;
        // Parallel lines have no single crossing, and an edge lying along a-b is skipped here too;
        // its neighbours still report the shared corners.
        if (std::fabs(det) < kEps) continue;
        visit(glm::vec2((b1 * c2 - b2 * c1) / det, (a2 * c1 - a1 * c2) / det));
    }
}

float squared(glm::vec2 v) noexcept { return v.x * v.x + v.y * v.y; }

// Slab test against the box, then a correction for the corner arcs. With box (0, 0, 100, 40), rr
// 10 and a ray from (-50, 5) along (1, 0), the box hit is (0, 5), the corner centre is (10, 10)
// and the arc is met at about (1.34, 5). u must have unit length.
std::optional<glm::vec2> rounded_box_entry(const ui2::Rect& o, float rr, glm::vec2 from, glm::vec2 u) {
    float tmin = -FLT_MAX;
    float tmax = FLT_MAX;
    const float lo[2] = {o.x, o.y};
    const float hi[2] = {o.x + o.width, o.y + o.height};
    const float start[2] = {from.x, from.y};
    const float dir[2] = {u.x, u.y};
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to this pair of sides never crosses them, so it either stays between them
        // or misses; skipping on avoids a division by almost zero.
        if (std::fabs(dir[axis]) < kEps) {
            if (start[axis] < lo[axis] || start[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        const float t1 = (lo[axis] - start[axis]) / dir[axis];
        const float t2 = (hi[axis] - start[axis]) / dir[axis];
        tmin = std::max(tmin, std::min(t1, t2));
        tmax = std::min(tmax, std::max(t1, t2));
    }
    // An empty interval means the ray misses the box; a negative tmax means the box lies behind
    // the start.
    if (tmin > tmax || tmax < 0.0f) return std::nullopt;
    const glm::vec2 p = from + u * std::max(tmin, 0.0f);
    // Corner centre: the hit clamped into the box shrunk by the radius.
    const glm::vec2 c(std::max(o.x + rr, std::min(p.x, o.x + o.width - rr)),
                      std::max(o.y + rr, std::min(p.y, o.y + o.height - rr)));
    if (c.x == p.x || c.y == p.y) return std::nullopt;  // a straight side: the box point stands
    // The ray can cross the box corner and still pass outside the arc, in which case this gives
    // nothing.
    return ray_ellipse_entry(c, glm::vec2(rr, rr), from, u);
}

bool is_cylinder(ShapeOutline kind) noexcept {
    return kind == ShapeOutline::Cylinder || kind == ShapeOutline::HorizontalCylinder;
}

std::optional<ui2::VectorPathBuilder> cylinder_outline(const NodeShapeGeometry& g) {
    const render::CylinderSilhouette silhouette = render::cylinder_silhouette(g.box, g);
    if (silhouette.count < 3) return std::nullopt;
    ui2::VectorPathBuilder path;
    path.move_to(silhouette.points[0]);
    for (std::size_t i = 1; i < silhouette.count; ++i) path.line_to(silhouette.points[i]);
    path.close();
    return path;
}

// The drawn outline of path shapes, rounded rectangles, stadiums and
// cylinders; none for the others or when it cannot be built.
std::optional<ui2::VectorPath> drawn_outline(const NodeShapeGeometry& g) {
    if (g.outline == ShapeOutline::Path) {
        ui2::VectorPath path = render::flatten_path_shape_outline(g);
        if (path.contours().empty()) return std::nullopt;
        return path;
    }
    if (g.outline != ShapeOutline::RoundedRectangle && g.outline != ShapeOutline::Stadium && !is_cylinder(g.outline))
        return std::nullopt;
    // Written as negated comparisons so that a NaN size is turned away along with zero and
    // negative ones.
    if (!(g.box.width > 0.0f) || !(g.box.height > 0.0f)) return std::nullopt;
    std::optional<ui2::VectorPathBuilder> builder =
        is_cylinder(g.outline) ? cylinder_outline(g) : render::node_shape_outline_path(g);
    if (!builder) return std::nullopt;
    // A failed build becomes an empty result, which lets outline_point_toward fall back to the box
    // point instead of passing the exception on.
    try {
        return builder->build(0.05f);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

// Lists the corners in drawing order, with the closing edge implied, or leaves the default result
// for outlines that are not polygons. A hexagon in box (0, 0, 100, 40) with ratio 0.25 has m = 10,
// giving (0, 20), (10, 0), (90, 0), (100, 20), (90, 40), (10, 40).
ShapePolygon shape_polygon(const NodeShapeGeometry& g) noexcept {
    ShapePolygon out;
    if (!is_polygon_outline(g.outline)) return out;
    const float x = g.box.x, y = g.box.y, w = g.box.width, h = g.box.height;
    const float ratio = g.cap_ratio > 0.0f ? g.cap_ratio : own_slant_ratio(g.outline);
    // The inset scales with the height even where it is measured along x, so wide nodes keep the
    // same slant.
    const float m = ratio * h;
    // Parallelograms move each horizontal side by half the inset in opposite directions, so their
    // corners stick out of the box by k on the left and right.
    const float k = m / 2.0f;
    // Writes without a bounds check, so the corner array must hold the longest list below, which
    // has six entries.
    auto set = [&out](std::initializer_list<glm::vec2> corners) {
        out.count = 0;
        for (glm::vec2 c : corners) out.corners[out.count++] = c;
    };
    switch (g.outline) {
        case ShapeOutline::Diamond: set({{x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}, {x, y + h / 2}}); break;
        case ShapeOutline::Hexagon:
            set({{x, y + h / 2}, {x + m, y}, {x + w - m, y}, {x + w, y + h / 2}, {x + w - m, y + h}, {x + m, y + h}});
            break;
        case ShapeOutline::Asymmetric: set({{x + m, y + h / 2}, {x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}); break;
        case ShapeOutline::Trapezoid: set({{x + m, y}, {x + w - m, y}, {x + w, y + h}, {x, y + h}}); break;
        case ShapeOutline::TrapezoidInv: set({{x, y}, {x + w, y}, {x + w - m, y + h}, {x + m, y + h}}); break;
        case ShapeOutline::Parallelogram: set({{x + k, y}, {x + w + k, y}, {x + w - k, y + h}, {x - k, y + h}}); break;
        case ShapeOutline::ParallelogramInv:
            set({{x - k, y}, {x + w - k, y}, {x + w + k, y + h}, {x + k, y + h}});
            break;
        case ShapeOutline::Triangle: set({{x + w / 2, y}, {x + w, y + h}, {x, y + h}}); break;
        case ShapeOutline::TriangleInv: set({{x, y}, {x + w, y}, {x + w / 2, y + h}}); break;
        case ShapeOutline::NotchedRect: set({{x + m, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y + m}}); break;
        case ShapeOutline::SlopedRect: set({{x, y + m}, {x + w, y}, {x + w, y + h}, {x, y + h}}); break;
        case ShapeOutline::NotchedPentagon:
            set({{x + m, y}, {x + w - m, y}, {x + w, y + m}, {x + w, y + h}, {x, y + h}, {x, y + m}});
            break;
        default: break;
    }
    return out;
}

// Point where the line from the centre c to t leaves a box of half size half. For half (50, 20)
// and t at (30, -40) from c, 40 * 50 exceeds 30 * 20, so the top side is chosen and the offset is
// (15, -20).
glm::vec2 box_boundary_point(glm::vec2 c, glm::vec2 half, glm::vec2 t) noexcept {
    const float dx = t.x - c.x;
    const float dy = t.y - c.y;
    if (std::fabs(dx) < kEps && std::fabs(dy) < kEps) return c;
    glm::vec2 offset(0.0f);
    // Compares the slope of the line with that of the box diagonal by cross-multiplying, so a
    // vertical line needs no division.
    if (std::fabs(dy) * half.x > std::fabs(dx) * half.y) {
        offset.y = dy < 0.0f ? -half.y : half.y;
        offset.x = half.y < kEps ? 0.0f : dx * offset.y / dy;
    } else {
        offset.x = dx < 0.0f ? -half.x : half.x;
        offset.y = std::fabs(dx) < kEps ? 0.0f : dy * offset.x / dx;
    }
    return c + offset;
}

// Scales the direction to t onto the ellipse: for radii 10 and 10 and t at (30, 40) from c, s is
// 500 and the result is c + (6, 8).
glm::vec2 ellipse_boundary_point(glm::vec2 c, glm::vec2 radii, glm::vec2 t) noexcept {
    const float a = radii.x;
    const float b = radii.y;
    const float ex = c.x - t.x;
    const float ey = c.y - t.y;
    const float s = std::sqrt(a * a * ey * ey + b * b * ex * ex);
    // s is near zero when t sits on the centre. The negated test also catches NaN, and both cases
    // return the centre.
    if (!(s >= kEps)) return c;
    const float sx = c.x > t.x ? 1.0f : -1.0f;
    const float sy = c.y > t.y ? 1.0f : -1.0f;
    return {c.x - sx * std::fabs(a * b * ex / s), c.y - sy * std::fabs(a * b * ey / s)};
}

// Picks the crossing nearest b, not a, so with a at the centre a notched outline yields its
// outermost edge on the way to b. Without a crossing, as when b is still inside, the result is a
// itself.
glm::vec2 nearest_polygon_crossing(const glm::vec2* corners, int count, glm::vec2 a, glm::vec2 b) noexcept {
    if (count <= 1) return a;
    glm::vec2 best = a;
    float best_d = FLT_MAX;
    bool found = false;
    for_each_crossing(corners, count, a, b, [&](glm::vec2 p) {
        const float d = squared(p - b);
        if (!found || d < best_d) {
            best = p;
            best_d = d;
            found = true;
        }
    });
    return best;
}

// Solves the hit in a space where the ellipse is the unit circle. For centre (0, 0), radii (20,
// 10), origin (-50, 0) and direction (1, 0), q is (-2.5, 0), t is 1.5 and the point maps back to
// (-20, 0).
std::optional<glm::vec2> ray_ellipse_entry(glm::vec2 c, glm::vec2 radii, glm::vec2 origin,
                                           glm::vec2 direction) noexcept {
    const float a = radii.x;
    const float b = radii.y;
    if (!(a >= kEps) || !(b >= kEps)) return std::nullopt;
    const glm::vec2 d(direction.x / a, direction.y / b);
    const float len = std::sqrt(squared(d));
    if (!(len >= kEps)) return std::nullopt;
    const glm::vec2 u = d / len;
    const glm::vec2 q((origin.x - c.x) / a, (origin.y - c.y) / b);
    const float bq = 2.0f * (u.x * q.x + u.y * q.y);
    const float k = squared(q) - 1.0f;
    // The quadratic's leading factor is 1 because u was normalised after scaling; a negative
    // discriminant is a miss.
    const float disc = bq * bq - 4.0f * k;
    if (!(disc >= 0.0f)) return std::nullopt;
    // Only the nearer root is an entry. From an origin inside the ellipse it is negative, so the
    // result is empty; the small tolerance keeps an origin on the rim.
    float t = (-bq - std::sqrt(disc)) / 2.0f;
    if (t < -kEps) return std::nullopt;
    t = std::max(t, 0.0f);
    return glm::vec2(c.x + a * (q.x + u.x * t), c.y + b * (q.y + u.y * t));
}

glm::vec2 outline_point_toward(const DiagramNode& node, const ui2::Rect& box, glm::vec2 target) {
    if (node.shape == model::NodeShape::Bar) return centre_of(box);
    const NodeShapeGeometry g = node_geometry(node, box);
    // From here on the geometry's own box counts, not the box passed in.
    const glm::vec2 c = centre_of(g.box);
    const glm::vec2 half(g.box.width * 0.5f, g.box.height * 0.5f);
    switch (g.outline) {
        case ShapeOutline::Circle:
        case ShapeOutline::DoubleCircle: {
            // The circle is limited by the shorter side of the box, so in a wide box it stays
            // clear of the left and right sides.
            const float r = std::min(half.x, half.y);
            return ellipse_boundary_point(c, glm::vec2(r, r), target);
        }
        case ShapeOutline::Ellipse: return ellipse_boundary_point(c, half, target);
        default: break;
    }
    if (is_polygon_outline(g.outline)) {
        const ShapePolygon polygon = shape_polygon(g);
        return nearest_polygon_crossing(polygon.corners.data(), polygon.count, c, target);
    }
    // Subroutine bars are not followed: the box stands.
    const glm::vec2 box_point = box_boundary_point(c, half, target);
    const glm::vec2 d = target - c;
    // A target on the centre gives no direction to normalise, and box_boundary_point has already
    // settled on a point for it.
    if (!(squared(d) >= kEps * kEps)) return box_point;
    const std::optional<ui2::VectorPath> outline = drawn_outline(g);
    if (!outline) return box_point;
    const glm::vec2 u = d / std::sqrt(squared(d));
    // A path outline can fold back on itself: seen from an outside target,
    // the crossing nearest that target is where the edge meets it.
    if (g.outline == ShapeOutline::Path) {
        // An outside target shoots back towards the centre, so its first hit is the outer edge; a
        // target inside has to be passed from the centre outwards.
        const std::optional<glm::vec2> hit =
            outline->contains(target) ? outline->ray_hit(c, u) : outline->ray_hit(target, -u);
        return hit ? *hit : c;
    }
    if (const std::optional<glm::vec2> hit = outline->ray_hit(c, u)) return *hit;
    return box_point;
}

// Follows the ray from from through to; to sets only the direction, so the hit may lie beyond it.
// An empty result covers a start inside, a miss, a segment without length, and shapes that match
// their box.
std::optional<glm::vec2> outline_entry_point(const DiagramNode& node, const ui2::Rect& box, glm::vec2 from,
                                             glm::vec2 to) {
    const glm::vec2 d = to - from;
    const float len = std::sqrt(squared(d));
    if (!(len >= kEps)) return std::nullopt;
    const glm::vec2 u = d / len;
    const NodeShapeGeometry g = node_geometry(node, box);
    const ui2::Rect& o = g.box;
    const glm::vec2 c = centre_of(o);

    if (g.outline == ShapeOutline::Circle || g.outline == ShapeOutline::DoubleCircle ||
        g.outline == ShapeOutline::Ellipse) {
        glm::vec2 radii(o.width / 2.0f, o.height / 2.0f);
        if (g.outline != ShapeOutline::Ellipse) radii = glm::vec2(std::min(o.width, o.height) / 2.0f);
        if (!(radii.x >= kEps) || !(radii.y >= kEps)) return std::nullopt;
        const float nx = (from.x - c.x) / radii.x;
        const float ny = (from.y - c.y) / radii.y;
        // In radius units the rim is at 1; the small margin makes a start on the rim count as
        // inside.
        if (nx * nx + ny * ny <= 1.000001f) return std::nullopt;
        return ray_ellipse_entry(c, radii, from, u);
    }

    // The comparisons are strict, so a start exactly on the border of the box goes on to the shape
    // tests.
    if (from.x > box.x && from.x < box.x + box.width && from.y > box.y && from.y < box.y + box.height) {
        return std::nullopt;
    }
    // Half the shorter side is the full radius of a stadium and the upper limit for a rounded
    // rectangle, whose arcs would otherwise overlap.
    float rr = std::min(o.width, o.height) / 2.0f;
    const bool rounded = g.outline == ShapeOutline::RoundedRectangle && g.corner_radius > 0.0f;
    if (rounded) rr = std::min(rr, g.corner_radius);
    if (g.outline == ShapeOutline::Stadium || rounded) return rounded_box_entry(o, rr, from, u);

    if (is_polygon_outline(g.outline)) {
        const ShapePolygon polygon = shape_polygon(g);
        // for_each_crossing takes a segment, so the ray is made into a very long one.
        const glm::vec2 far = from + u * 100000.0f;
        std::optional<glm::vec2> best;
        float best_d = FLT_MAX;
        for_each_crossing(polygon.corners.data(), polygon.count, from, far, [&](glm::vec2 p) {
            const glm::vec2 rel = p - from;
            // Rounding can put a crossing slightly behind the start; beyond this tolerance it is
            // dropped.
            if (u.x * rel.x + u.y * rel.y < -1e-6f) return;
            const float dist = squared(rel);
            if (!best || dist < best_d) {
                best = p;
                best_d = dist;
            }
        });
        return best;
    }
    if (g.outline == ShapeOutline::Path || is_cylinder(g.outline)) {
        const std::optional<ui2::VectorPath> outline = drawn_outline(g);
        if (outline && !outline->contains(from)) return outline->ray_hit(from, u);
        return std::nullopt;
    }
    // Rectangles and subroutines coincide with the box.
    return std::nullopt;
}

}  // namespace diagram::layout
