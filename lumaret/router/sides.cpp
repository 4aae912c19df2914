/*
 * Holds the basic geometry of box sides that the routing code builds on, with y growing downwards
 * so that Top is y0. Coordinates are split into one along a side and one across it, and decoration
 * sizes are turned into the lengths a route needs at its ends.
 */
#include "lumaret/router/sides.hpp"

#include <algorithm>

namespace lumaret::router {

Side opposite_side(Side side) {
    switch (side) {
        case Side::Left: return Side::Right;
        case Side::Right: return Side::Left;
        case Side::Top: return Side::Bottom;
        default: return Side::Top;
    }
}

Point side_normal(Side side) {
    switch (side) {
        case Side::Left: return {-1.0f, 0.0f};
        case Side::Right: return {1.0f, 0.0f};
        case Side::Top: return {0.0f, -1.0f};
        case Side::Bottom: return {0.0f, 1.0f};
    }
    return {0.0f, 0.0f};
}

std::string_view side_name(Side side) {
    switch (side) {
        case Side::Left: return "Left";
        case Side::Right: return "Right";
        case Side::Top: return "Top";
        case Side::Bottom: return "Bottom";
    }
    return "?";
}

// Tells how the side itself runs, not where it faces: Top and Bottom extend along x.
bool is_horizontal_side(Side side) { return side == Side::Top || side == Side::Bottom; }

Point box_center(const Box& box) { return {(box.x0 + box.x1) * 0.5f, (box.y0 + box.y1) * 0.5f}; }

float along_coordinate(Side side, Point p) { return is_horizontal_side(side) ? p.x : p.y; }

float across_coordinate(Side side, Point p) { return is_horizontal_side(side) ? p.y : p.x; }

float side_line(const Box& box, Side side) {
    switch (side) {
        case Side::Left: return box.x0;
        case Side::Right: return box.x1;
        case Side::Top: return box.y0;
        case Side::Bottom: return box.y1;
    }
    return 0.0f;
}

SideExtent side_span(const Box& box, Side side) {
    if (is_horizontal_side(side)) return {box.x0, box.x1};
    return {box.y0, box.y1};
}

// Insets both ends by 3 but not past the middle: 0 to 100 gives 3 to 97, while 0 to 4 shrinks to
// the single point 2.
SideExtent usable_side_span(const Box& box, Side side) {
    constexpr float kInset = 3.0f;
    const SideExtent span = side_span(box, side);
    const float mid = (span.lo + span.hi) * 0.5f;
    return {std::min(mid, span.lo + kInset), std::max(mid, span.hi - kInset)};
}

// Signed distance from the side of a to the near edge of b; it turns negative when b reaches back
// past that side.
float side_gap(const Box& a, Side side, const Box& b) {
    switch (side) {
        case Side::Left: return a.x0 - b.x1;
        case Side::Right: return b.x0 - a.x1;
        case Side::Top: return a.y0 - b.y1;
        case Side::Bottom: return b.y0 - a.y1;
    }
    return 0.0f;
}

namespace {
constexpr float kDecorationClearance = 4.0f;
}

// Size 10 with lead 6 gives 14, while a lead of 20 stays 20. Without a decoration the lead is
// returned as it is.
float decoration_lead(float lead, float size) {
    if (size <= 0.0f) return lead;
    return std::max(size + kDecorationClearance, lead);
}

// Unlike decoration_lead, no decoration means 0 here. Otherwise room for the corner is added: size
// 10, lead 6 and radius 5 give 19.
float decoration_stub(float lead, float size, float corner_radius) {
    if (size <= 0.0f) return 0.0f;
    return std::max(size + kDecorationClearance, lead) + std::max(corner_radius, 0.0f);
}

}  // namespace lumaret::router
