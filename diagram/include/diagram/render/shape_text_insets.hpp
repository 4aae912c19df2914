#pragma once

// The text area of every node shape, as four insets from its box that grow
// with the box, and the rectangles built on them. Layout measures nodes with
// the same operations, so layout and drawing agree.

#include <glm/vec2.hpp>

#include "diagram/node_shape.hpp"

namespace diagram::common {

struct TextInsets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    float horizontal() const noexcept { return left + right; }
    float vertical() const noexcept { return top + bottom; }
    static TextInsets symmetric(float h, float v) noexcept { return {h, h, v, v}; }
};

enum class ClampRegime : int { Linear = 0, AtMinimum = 1, AtMaximum = 2 };

// One side's inset: own and cross are coefficients of the box extent along
// the side's own axis (the width for left and right) and of the other one;
// cap of the cylinder cap size; the clamped term is
// clamp(clamp_own E_own + clamp_cross E_cross, clamp_min, clamp_max).
struct SideInsetRule {
    float own = 0.0f;
    float cross = 0.0f;
    float constant = 0.0f;
    float cap = 0.0f;
    float clamp_own = 0.0f;
    float clamp_cross = 0.0f;
    float clamp_min = 0.0f;
    float clamp_max = 0.0f;

    struct Term {
        float slope = 0.0f;
        float constant = 0.0f;
    };

    float evaluate(float own_extent, float cross_extent, float cap_size) const noexcept;
    bool depends_on_cross() const noexcept { return cross != 0.0f || cap != 0.0f || clamp_cross != 0.0f; }
    // The clamped term in one regime as slope times the own extent plus a
    // constant; a side whose clamp_own is 0 has one constant term.
    Term clamp_term(ClampRegime regime, float cross_extent) const noexcept;
};

struct ShapeTextInsetRule {
    SideInsetRule left;
    SideInsetRule right;
    SideInsetRule top;
    SideInsetRule bottom;
    // The text block is fitted into a circle; the insets are unaffected.
    bool inscribed = false;

    static ShapeTextInsetRule proportional(float ratio) noexcept;
    static ShapeTextInsetRule constant_inscribed(float inset) noexcept;
    static ShapeTextInsetRule from_left_right(const SideInsetRule& left, const SideInsetRule& right) noexcept;
    // Left and right proportional to the height.
    static ShapeTextInsetRule slanted_sides(float left_ratio, float right_ratio) noexcept;
};

// (1 - 1/sqrt 2) / 2: what an ellipse cuts off its inscribed rectangle on each side.
constexpr float ellipse_inset_ratio() noexcept { return 0.1464466f; }

// The cylinder cap size the inset rules scale; 0 for other kinds.
float shape_cap_size(const NodeShapeGeometry& geometry) noexcept;

ShapeTextInsetRule cylinder_text_inset_rule(const NodeShapeGeometry& geometry) noexcept;
ShapeTextInsetRule shape_text_inset_rule(const NodeShapeGeometry& geometry) noexcept;
TextInsets shape_text_insets(const NodeShapeGeometry& geometry) noexcept;

// The box less the insets, the padding (px, py) and the bands (b1 a header,
// b2 a second band under it) reserved above the text; sizes never negative.
ui2::Rect shape_text_rect(const NodeShapeGeometry& geometry, glm::vec2 padding, glm::vec2 bands) noexcept;
// The widest line a plain diamond's label wraps to.
inline constexpr float kDiamondTextCap = 240.0f;
// Where a plain diamond's label goes, as its size was measured: the box less
// 0.6 of the side padding and half the top padding, at most the cap less the
// side padding wide, centred. A label measured for that size fits inside
// the diamond's slanted sides when drawn centred.
ui2::Rect diamond_label_rect(const ui2::Rect& box, glm::vec2 padding) noexcept;
ui2::Rect shape_header_band_rect(const NodeShapeGeometry& geometry, glm::vec2 bands) noexcept;
ui2::Rect shape_body_band_rect(const NodeShapeGeometry& geometry, glm::vec2 bands) noexcept;
ui2::Rect inset_rect(const ui2::Rect& rect, const TextInsets& insets) noexcept;
// Field by field; a NaN never compares equal.
bool rect_equal(const ui2::Rect& a, const ui2::Rect& b) noexcept;

}  // namespace diagram::common
