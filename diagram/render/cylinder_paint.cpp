/*
 * Paints a cylinder as a straight body between one complete elliptical cap and either a second,
 * half-visible cap or a flat end. The box and the node's geometry are first reduced to axis terms,
 * so the vertical and horizontal kinds share one set of formulas and turn into x and y only when
 * points are made. Painting and the silhouette both start from that reduction, which keeps filled
 * areas and strokes on the same edges.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/stroke_painter.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

namespace {

// Sixteen equal steps over half a turn need seventeen points; the divisor 16 in half_cap has to
// change together with this count.
constexpr int kHalfCapPoints = 17;

// A cylinder in axis terms: "along" runs down the axis (y of the vertical
// kind, x of the horizontal one), "across" the other way.
struct Cylinder {
    bool vertical = true;
    float across_centre = 0.0f;  // g
    float half_width = 0.0f;     // e
    float depth = 0.0f;          // c
    float full_cap = 0.0f;       // level of the complete cap's centre
    float far_level = 0.0f;      // level of the back cap's centre, or of the flat end
    float full_side = -1.0f;     // -1: the complete cap bulges toward the axis start; +1 toward its end
    bool two_caps = true;

    glm::vec2 point(float along, float across) const noexcept {
        return vertical ? glm::vec2(across, along) : glm::vec2(along, across);
    }
    // The outer half of the cap centred at level, from +e across over its apex to -e.
    std::array<glm::vec2, kHalfCapPoints> half_cap(float level, float side) const noexcept {
        std::array<glm::vec2, kHalfCapPoints> out{};
        for (int k = 0; k < kHalfCapPoints; ++k) {
            const float a = static_cast<float>(k) * std::numbers::pi_v<float> / 16.0f;
            out[k] = point(level + side * depth * std::sin(a), across_centre + half_width * std::cos(a));
        }
        return out;
    }
};

// Insets each cap centre by the cap depth, so that the cap's apex touches the box edge. A flat end
// lies on the box edge itself.
Cylinder cylinder_of(const ui2::Rect& box, const NodeShapeGeometry& shape) noexcept {
    Cylinder cyl;
    cyl.vertical = shape.outline != ShapeOutline::HorizontalCylinder;
    const float start = cyl.vertical ? box.y : box.x;
    const float length = cyl.vertical ? box.height : box.width;
    cyl.across_centre = cyl.vertical ? box.x + box.width / 2.0f : box.y + box.height / 2.0f;
    cyl.half_width = cyl.vertical ? box.width / 2.0f : box.height / 2.0f;
    float natural;
    if (cyl.vertical) {
        // For a width of 100 this is 50 / (2 + 2.5), about 11.1. The 2.5 keeps the divisor above
        // zero for a box of zero width.
        natural = (box.width / 2.0f) / (box.width / 50.0f + 2.5f);
    } else {
        natural = shape.cap_ratio > 0.0f ? shape.cap_ratio * box.height : 0.12f * box.height;
    }
    cyl.two_caps = shape.cap_count > 1;
    const float usable = cyl.two_caps ? length / 2.0f : length;
    // Two caps get half the length each and a single cap gets all of it, so two caps can at most
    // meet. A vertical box 100 wide and 10 high asks for 11.1 but gets 5 with two caps, and both
    // centres then fall on the middle.
    cyl.depth = std::min(natural, std::max(usable, 0.0f));
    const bool at_far_end = shape.horizontal != 0;
    cyl.full_side = at_far_end ? 1.0f : -1.0f;
    cyl.full_cap = at_far_end ? start + length - cyl.depth : start + cyl.depth;
    if (cyl.two_caps) {
        cyl.far_level = at_far_end ? start + cyl.depth : start + length - cyl.depth;
    } else {
        cyl.far_level = at_far_end ? start : start + length;
    }
    return cyl;
}

}  // namespace

CylinderSilhouette cylinder_silhouette(const ui2::Rect& box, const NodeShapeGeometry& shape) noexcept {
    // Two half caps, 34 points, make the longest outline; with a flat end it is 17 + 2 = 19.
    static_assert(kCylinderSilhouettePoints == 2 * kHalfCapPoints);
    const Cylinder cyl = cylinder_of(box, shape);
    CylinderSilhouette out;
    for (const glm::vec2& p : cyl.half_cap(cyl.full_cap, cyl.full_side)) out.points[out.count++] = p;
    if (cyl.two_caps) {
        const auto back_half = cyl.half_cap(cyl.far_level, -cyl.full_side);
        // half_cap runs from +e to -e, so the far half is read backwards to continue from -e. In
        // forward order the outline would cross itself.
        for (auto it = back_half.rbegin(); it != back_half.rend(); ++it) out.points[out.count++] = *it;
    } else {
        out.points[out.count++] = cyl.point(cyl.far_level, cyl.across_centre - cyl.half_width);
        out.points[out.count++] = cyl.point(cyl.far_level, cyl.across_centre + cyl.half_width);
    }
    return out;
}

void draw_capped_body(ui2::IUIRenderContext& context, const ui2::Rect& box, const NodeShapeGeometry& shape,
                      const ShapeStyle& style, ShapeLayers layers) {
    const Cylinder cyl = cylinder_of(box, shape);
    const float e = cyl.half_width;
    const float g = cyl.across_centre;
    const glm::vec2 full_centre = cyl.point(cyl.full_cap, g);
    const glm::vec2 full_radii = cyl.vertical ? glm::vec2(e, cyl.depth) : glm::vec2(cyl.depth, e);
    const auto back_half = cyl.half_cap(cyl.far_level, -cyl.full_side);

    if (style.filled()) {
        // Opaque paint can go down as overlapping pieces. Translucent paint would blend twice
        // where body and ellipses overlap, so it is laid as one polygon.
        if (style.fill_color.a >= 1.0f) {
            // The complete cap may be at either end, so its level can be the larger of the two.
            const float lo = std::min(cyl.full_cap, cyl.far_level);
            const float hi = std::max(cyl.full_cap, cyl.far_level);
            const ui2::Rect body = cyl.vertical ? ui2::Rect{box.x, lo, box.width, hi - lo}
                                                : ui2::Rect{lo, box.y, hi - lo, box.height};
            context.fill_rounded_rect(body, style.fill_color, layers.fill, ui2::CornerRadii{});
            context.fill_ellipse(full_centre, style.fill_color, layers.fill, full_radii.x, full_radii.y);
            if (cyl.two_caps) {
                const glm::vec2 back = cyl.point(cyl.far_level, g);
                context.fill_ellipse(back, style.fill_color, layers.fill, full_radii.x, full_radii.y);
            }
        } else {
            const CylinderSilhouette silhouette = cylinder_silhouette(box, shape);
            context.fill_polygon(silhouette.points.data(), silhouette.count, style.fill_color, layers.fill);
        }
    }

    if (!style.stroked()) return;
    StrokePainter painter(context, style, layers.stroke);
    painter.stroke_segment(cyl.point(cyl.full_cap, g - e), cyl.point(cyl.far_level, g - e));
    painter.stroke_segment(cyl.point(cyl.full_cap, g + e), cyl.point(cyl.far_level, g + e));
    if (!cyl.two_caps) painter.stroke_segment(cyl.point(cyl.far_level, g - e), cyl.point(cyl.far_level, g + e));
    // The complete cap is stroked all round, including the rim that crosses the body; the far cap
    // gets only its outer half, as an open line.
    painter.stroke_ellipse(full_centre, full_radii.x, full_radii.y);
    if (cyl.two_caps) painter.stroke_polyline(back_half.data(), back_half.size());
}

void paint_single_cap_cylinder(ui2::IUIRenderContext& context, const ui2::Rect& box, const ShapeStyle& style,
                               ShapeLayers layers) {
    // The Cylinder outline selects the vertical formulas, which do not read cap_ratio, so that
    // field can keep its default.
    NodeShapeGeometry shape;
    shape.outline = ShapeOutline::Cylinder;
    shape.cap_count = 1;
    shape.box = box;
    draw_capped_body(context, box, shape, style, layers);
}

}  // namespace diagram::render
