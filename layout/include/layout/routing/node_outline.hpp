#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "diagram/graph.hpp"
#include "diagram/node_shape.hpp"

// Where edges meet the drawn outline of a node. Boxes are top-left corner and
// size, y downwards.
namespace diagram::layout {

// Corners of a polygon outline, clockwise on screen; count 0 for outlines
// that are no polygon.
struct ShapePolygon {
    std::array<glm::vec2, 6> corners{};
    std::uint8_t count = 0;
};

ShapePolygon shape_polygon(const NodeShapeGeometry& geometry) noexcept;

// Where the ray from the centre toward the target leaves the box of the
// given half size; the centre itself when the target is the centre.
glm::vec2 box_boundary_point(glm::vec2 centre, glm::vec2 half_size, glm::vec2 target) noexcept;
glm::vec2 ellipse_boundary_point(glm::vec2 centre, glm::vec2 radii, glm::vec2 target) noexcept;
// The crossing of the segment a-b with the polygon's edges nearest to b; a
// when there is none.
glm::vec2 nearest_polygon_crossing(const glm::vec2* corners, int count, glm::vec2 a, glm::vec2 b) noexcept;
// Where the ray enters the ellipse; none when it misses it or starts inside.
std::optional<glm::vec2> ray_ellipse_entry(glm::vec2 centre, glm::vec2 radii, glm::vec2 origin,
                                           glm::vec2 direction) noexcept;

// The point where the line from the node's centre toward the target leaves
// its outline; the outline's centre when there is none.
glm::vec2 outline_point_toward(const DiagramNode& node, const ui2::Rect& box, glm::vec2 target);
// Where the ray from `from` through `to` enters the curved or slanted part of
// the node's outline. None for outlines that coincide with the box, for a ray
// that starts inside, or one that enters through a straight side: the caller
// keeps its point.
std::optional<glm::vec2> outline_entry_point(const DiagramNode& node, const ui2::Rect& box, glm::vec2 from,
                                             glm::vec2 to);

}  // namespace diagram::layout
