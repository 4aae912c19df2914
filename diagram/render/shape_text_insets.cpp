/*
 * Describes how much room each shape outline takes from its box on the four sides, and derives
 * text and band rectangles from that. A shape first maps to a rule per side, a sum of terms in the
 * box extents, a constant and a cap size; evaluating the rules against the actual box gives the
 * insets. Keeping rules apart from values lets the fitting code solve the same rules backwards for
 * an unknown box. The rectangle functions stack header band, body band and padded text from top to
 * bottom inside those insets.
 */
#include "diagram/render/shape_text_insets.hpp"

#include <algorithm>

namespace diagram::common {

namespace {

using O = ShapeOutline;
using Sub = diagram::PathShape;

// The upper limit is applied last, so it wins if the limits are ever crossed.
float clamp_to(float v, float lo, float hi) noexcept { return std::min(hi, std::max(lo, v)); }

// Own means the extent along the side's own axis and cross the other one: for left and right, own
// is the width and cross the height; for top and bottom it is the reverse.
SideInsetRule own(float k) noexcept { return SideInsetRule{.own = k}; }
SideInsetRule cross(float k) noexcept { return SideInsetRule{.cross = k}; }
SideInsetRule constant(float k) noexcept { return SideInsetRule{.constant = k}; }

// A ratio of zero or less counts as not set and selects the shape's default.
float ratio_or(const NodeShapeGeometry& g, float fallback) noexcept {
    return g.cap_ratio > 0.0f ? g.cap_ratio : fallback;
}

ShapeTextInsetRule sides(SideInsetRule l, SideInsetRule r, SideInsetRule t, SideInsetRule b) noexcept {
    return ShapeTextInsetRule{l, r, t, b, false};
}

// Arguments to sides run left, right, top, bottom. Fixed sizes are multiplied by the scale here,
// while the inset is used as given.
ShapeTextInsetRule path_rule(const NodeShapeGeometry& g) noexcept {
    const float i = g.inset;
    const float s = g.scale;
    const SideInsetRule none{};
    switch (g.path) {
        case Sub::Document: return sides(none, none, none, own(0.2f));
        case Sub::Documents: return sides(none, own(0.16f), own(0.16f), own(0.2f));
        // In a 200 by 100 box this takes 56 from the left and right, 38 from the top and 25 from
        // the bottom, leaving 88 by 37.
        case Sub::Cloud: return sides(own(0.28f), own(0.28f), own(0.38f), own(0.25f));
        // The side inset follows the height, so a taller box loses more width: at a height of 100
        // the left side takes 20.
        case Sub::BraceLeft: return sides(cross(0.2f), none, none, none);
        case Sub::BraceRight: return sides(none, cross(0.2f), none, none);
        case Sub::Braces: return ShapeTextInsetRule::slanted_sides(0.2f, 0.2f);
        case Sub::LinedDocument: return sides(constant(i), none, none, own(0.2f));
        case Sub::TaggedDocument: return sides(none, none, none, own(0.35f));
        case Sub::PaperTape: return sides(none, none, own(0.2f), own(0.2f));
        case Sub::LinedProcess: return sides(constant(i), none, none, none);
        case Sub::DividedProcess: return sides(none, none, own(0.2f), none);
        case Sub::InternalStorage: return sides(constant(i), none, constant(i), none);
        case Sub::StackedProcesses: return sides(none, constant(2 * i), constant(2 * i), none);
        case Sub::TaggedProcess: return sides(none, cross(0.2f), none, none);
        case Sub::Delay: return sides(none, cross(0.5f), none, none);
        case Sub::Display: return ShapeTextInsetRule::slanted_sides(0.25f, 0.5f);
        case Sub::StoredData: return ShapeTextInsetRule::slanted_sides(0.2f, 0.2f);
        case Sub::DiskStorage: return sides(none, none, own(0.36f), own(0.12f));
        case Sub::FramedCircle:
        case Sub::CrossedCircle: return ShapeTextInsetRule::constant_inscribed(0.0f);
        case Sub::Bang: return ShapeTextInsetRule::proportional(0.18f);
        case Sub::Browser: return sides(none, none, constant(18 * s), none);
        // Top and bottom follow the width within limits. At scale 1 a width of 100 gives 16 and 8,
        // while a width of 200 would give 32 and 16 and is held at 24 and 12.
        case Sub::Bucket:
            return sides(own(0.14f), own(0.14f),
                         SideInsetRule{.clamp_cross = 0.16f, .clamp_min = 10 * s, .clamp_max = 24 * s},
                         SideInsetRule{.clamp_cross = 0.08f, .clamp_min = 5 * s, .clamp_max = 12 * s});
        case Sub::Console: return sides(none, none, constant(20 * s), none);
        // The only path rule whose clamp follows its own extent, so solving for the height needs
        // the three regimes. At scale 1 a height of 80 gives about 11, and a height of 40 would
        // give 5.5 and is raised to 8.
        case Sub::Folder:
            return sides(none, none, SideInsetRule{.clamp_own = 0.1379310f, .clamp_min = 8 * s, .clamp_max = 14 * s},
                         none);
        // The top adds a clamped share of the width to the plain margin: at scale 1 and a width of
        // 100 it takes 5.18 + 39.79, about 45, against 5.18 at the bottom.
        case Sub::Person:
            return sides(own(0.0518421f), own(0.0518421f),
                         SideInsetRule{.cross = 0.0518421f,
                                       .clamp_cross = 0.3979f,
                                       .clamp_min = 27.68f * s,
                                       .clamp_max = 96.88f * s},
                         cross(0.0518421f));
        case Sub::InputSignal:
        case Sub::OutputSignal: return sides(none, cross(0.28f), none, none);
        case Sub::AcceptEvent: return sides(cross(0.28f), none, none, none);
        case Sub::ObjectSignal: return ShapeTextInsetRule::slanted_sides(0.28f, 0.28f);
        case Sub::Continuous: return ShapeTextInsetRule::slanted_sides(0.15f, 0.15f);
        case Sub::TimeEvent: return sides(constant(24 * s), none, none, none);
        default: return {};  // hourglass, lightning bolt, data store and unknown variants
    }
}

}  // namespace

// The limits apply only to the sum of the two clamp terms; the other terms are added outside them.
float SideInsetRule::evaluate(float own_extent, float cross_extent, float cap_size) const noexcept {
    return own * own_extent + cross * cross_extent + constant + cap * cap_size +
           clamp_to(clamp_own * own_extent + clamp_cross * cross_extent, clamp_min, clamp_max);
}

// Replaces the clamp by a straight line in the own extent, returned as slope and constant. Linear
// does not check the limits, so the solver has to compare its result with evaluate.
SideInsetRule::Term SideInsetRule::clamp_term(ClampRegime regime, float cross_extent) const noexcept {
    // With no own-extent part the clamped value is already fixed, so the regime makes no
    // difference.
    if (clamp_own == 0.0f) return {0.0f, clamp_to(clamp_cross * cross_extent, clamp_min, clamp_max)};
    switch (regime) {
        case ClampRegime::Linear: return {clamp_own, clamp_cross * cross_extent};
        case ClampRegime::AtMinimum: return {0.0f, clamp_min};
        case ClampRegime::AtMaximum: return {0.0f, clamp_max};
    }
    return {};
}

// Left and right take the ratio of the width, top and bottom the ratio of the height. A ratio of
// 0.25 leaves the middle half: 100 by 50 in a 200 by 100 box.
ShapeTextInsetRule ShapeTextInsetRule::proportional(float ratio) noexcept {
    return sides(own(ratio), own(ratio), own(ratio), own(ratio));
}

ShapeTextInsetRule ShapeTextInsetRule::constant_inscribed(float inset) noexcept {
    ShapeTextInsetRule rule = sides(constant(inset), constant(inset), constant(inset), constant(inset));
    // The flag does not affect evaluate. It tells fit_text_in_shape to return a square box whose
    // side is derived from the content's diagonal.
    rule.inscribed = true;
    return rule;
}

ShapeTextInsetRule ShapeTextInsetRule::from_left_right(const SideInsetRule& left, const SideInsetRule& right) noexcept {
    return sides(left, right, {}, {});
}

// Both ratios are of the height, so the slanted or rounded ends keep their proportions when the
// box gets wider. A Stadium of 120 by 40 with 0.5 loses 20 at each end and keeps 80.
ShapeTextInsetRule ShapeTextInsetRule::slanted_sides(float left_ratio, float right_ratio) noexcept {
    return from_left_right(cross(left_ratio), cross(right_ratio));
}

// Zero for shapes other than the two cylinders. The cap may not exceed the length along the
// cylinder's axis, or half of it when there is more than one cap. A Cylinder 100 wide and 60 high
// gets about 11.1; at a height of 10 with two caps it is held at 5.
float shape_cap_size(const NodeShapeGeometry& g) noexcept {
    const float w = g.box.width, h = g.box.height;
    if (g.outline != O::Cylinder && g.outline != O::HorizontalCylinder) return 0.0f;
    float c = g.outline == O::Cylinder ? h : w;
    if (g.cap_count > 1) c /= 2.0f;
    if (c < 0.0f) c = 0.0f;
    if (g.outline == O::Cylinder) return std::min(c, 0.5f * w / (w / 50.0f + 2.5f));
    return std::min(c, ratio_or(g, 0.12f) * h);
}

// One end reserves two cap sizes and the opposite end one. By default the larger share is at the
// top, or at the left for HorizontalCylinder; a nonzero horizontal field swaps the ends.
ShapeTextInsetRule cylinder_text_inset_rule(const NodeShapeGeometry& g) noexcept {
    const SideInsetRule two{.cap = 2.0f};
    const SideInsetRule one{.cap = 1.0f};
    const bool far = g.horizontal != 0;
    if (g.outline == O::HorizontalCylinder) return sides(far ? one : two, far ? two : one, {}, {});
    return sides({}, {}, far ? one : two, far ? two : one);
}

ShapeTextInsetRule shape_text_inset_rule(const NodeShapeGeometry& g) noexcept {
    switch (g.outline) {
        case O::Stadium: return ShapeTextInsetRule::slanted_sides(0.5f, 0.5f);
        case O::Circle: return ShapeTextInsetRule::constant_inscribed(0.0f);
        case O::Ellipse: return ShapeTextInsetRule::proportional(ellipse_inset_ratio());
        case O::DoubleCircle: return ShapeTextInsetRule::constant_inscribed(g.ring_gap);
        case O::Diamond: return ShapeTextInsetRule::proportional(0.25f);
        case O::Hexagon: {
            const float r = ratio_or(g, 0.25f);
            return ShapeTextInsetRule::slanted_sides(r, r);
        }
        // Only the left side is slanted, so the right keeps no inset.
        case O::Asymmetric: return ShapeTextInsetRule::slanted_sides(ratio_or(g, 0.25f), 0.0f);
        case O::Trapezoid:
        case O::TrapezoidInv:
        case O::Parallelogram:
        case O::ParallelogramInv: {
            const float r = ratio_or(g, 0.3f);
            return ShapeTextInsetRule::slanted_sides(r, r);
        }
        case O::Cylinder:
        case O::HorizontalCylinder: return cylinder_text_inset_rule(g);
        case O::Subroutine: return ShapeTextInsetRule::from_left_right(constant(g.inset), constant(g.inset));
        // Text gets the middle half of the width in the lower half of the box. With the apex
        // centred at the top, the sides are half the box width apart at mid height, so the upper
        // corners of that area just touch them. TriangleInv mirrors this.
        case O::Triangle: return sides(own(0.25f), own(0.25f), own(0.5f), {});
        case O::TriangleInv: return sides(own(0.25f), own(0.25f), {}, own(0.5f));
        case O::NotchedRect:
        case O::NotchedPentagon: return sides({}, {}, own(ratio_or(g, 0.25f)), {});
        case O::SlopedRect: return sides({}, {}, own(ratio_or(g, 0.3f)), {});
        case O::Path: return path_rule(g);
        default: return {};  // text only, rectangles and unknown kinds
    }
}

TextInsets shape_text_insets(const NodeShapeGeometry& g) noexcept {
    const ShapeTextInsetRule rule = shape_text_inset_rule(g);
    const float w = g.box.width, h = g.box.height;
    const float cap = shape_cap_size(g);
    // The extents are swapped for top and bottom because their own axis is the height. Passing
    // them in the same order as for left and right would measure those insets along the wrong
    // axis.
    return {rule.left.evaluate(w, h, cap), rule.right.evaluate(w, h, cap), rule.top.evaluate(h, w, cap),
            rule.bottom.evaluate(h, w, cap)};
}

// Does not use the Diamond inset rule; the margins come from the padding alone, 0.6 of it on each
// side and 0.5 at top and bottom.
ui2::Rect diamond_label_rect(const ui2::Rect& box, glm::vec2 padding) noexcept {
    const float side = 0.6f * padding.x;
    const float top = 0.5f * padding.y;
    ui2::Rect rect{box.x + side, box.y + top, std::max(0.0f, box.width - 2.0f * side),
                  std::max(0.0f, box.height - 2.0f * top)};
    // The 1.2 is both side margins together, so the cap shrinks with the padding as the rectangle
    // does. It cannot go below zero.
    const float cap = std::max(kDiamondTextCap - 1.2f * padding.x, 0.0f);
    if (rect.width > cap) {
        // Half of the surplus moves the left edge so the narrowed rectangle stays centred: cutting
        // 388 down to 188 shifts it by 100.
        rect.x += (rect.width - cap) * 0.5f;
        rect.width = cap;
    }
    return rect;
}

// Both components of bands are heights, header and body, and both come off the top. With no
// insets, a height of 100, bands of 20 and 10 and a padding of 5, text starts 35 down and is 60
// high. Sizes stop at zero, but the origin is not pulled back into a box that is too small.
ui2::Rect shape_text_rect(const NodeShapeGeometry& g, glm::vec2 padding, glm::vec2 bands) noexcept {
    const TextInsets in = shape_text_insets(g);
    const ui2::Rect& b = g.box;
    const float band = bands.x + bands.y;
    return {b.x + in.left + padding.x, b.y + in.top + band + padding.y,
            std::max(0.0f, std::max(0.0f, b.width - in.left - in.right) - 2.0f * padding.x),
            std::max(0.0f, std::max(0.0f, std::max(0.0f, b.height - in.top - in.bottom) - band) - 2.0f * padding.y)};
}

ui2::Rect shape_header_band_rect(const NodeShapeGeometry& g, glm::vec2 bands) noexcept {
    const TextInsets in = shape_text_insets(g);
    const ui2::Rect& b = g.box;
    // The band height is used as given and is not limited to the height of the box.
    return {b.x + in.left, b.y + in.top, std::max(0.0f, b.width - in.left - in.right), bands.x};
}

ui2::Rect shape_body_band_rect(const NodeShapeGeometry& g, glm::vec2 bands) noexcept {
    const TextInsets in = shape_text_insets(g);
    const ui2::Rect& b = g.box;
    // Starts where the header band ends, so the two bands meet without a gap.
    return {b.x + in.left, b.y + in.top + bands.x, std::max(0.0f, b.width - in.left - in.right), bands.y};
}

ui2::Rect inset_rect(const ui2::Rect& r, const TextInsets& in) noexcept {
    return {r.x + in.left, r.y + in.top, std::max(0.0f, r.width - in.left - in.right),
            std::max(0.0f, r.height - in.top - in.bottom)};
}

// Exact comparison without tolerance: the slightest rounding difference counts as a change, and a
// NaN field never compares equal.
bool rect_equal(const ui2::Rect& a, const ui2::Rect& b) noexcept {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace diagram::common
