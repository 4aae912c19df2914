#pragma once

#include <cstdint>
#include <string_view>

#include "lumaret/router/scene.hpp"

// The four sides of a node box and the small measures on sides, boxes and
// decoration sizes that every stage of the router shares. Positions along a
// side are x on Top and Bottom, y on Left and Right.
namespace lumaret::router {

enum class Side : std::uint32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// An interval along one side of a box.
struct SideExtent {
    float lo = 0.0f;
    float hi = 0.0f;

    bool operator==(const SideExtent&) const = default;
};

// Left and Right swap, Top and Bottom swap; any other value gives Top.
Side opposite_side(Side side);
// The outward unit normal; (0, 0) for a value outside the four sides.
Point side_normal(Side side);
// "Left", "Right", "Top", "Bottom"; "?" for any other value.
std::string_view side_name(Side side);
bool is_horizontal_side(Side side);
Point box_center(const Box& box);
float along_coordinate(Side side, Point p);
float across_coordinate(Side side, Point p);
// The coordinate of the side's line; 0 for a value outside the four sides.
float side_line(const Box& box, Side side);
SideExtent side_span(const Box& box, Side side);
// The span shortened by 3 at both ends, never past its middle.
SideExtent usable_side_span(const Box& box, Side side);
// The free distance from the side outwards to the facing edge of other;
// negative when other reaches past the side's line.
float side_gap(const Box& box, Side side, const Box& other);
// The straight run an end with a decoration of this size needs before it bends.
float decoration_lead(float lead, float size);
// The stub such an end needs, corner included; 0 without a decoration.
float decoration_stub(float lead, float size, float corner_radius);

}  // namespace lumaret::router
