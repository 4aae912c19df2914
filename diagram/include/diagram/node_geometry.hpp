#pragma once

#include "diagram/graph.hpp"
#include "diagram/node_shape.hpp"

// Outline and box of a node, from its shape, activity role and details.
namespace diagram {

// From the node's activity stereotypes when it is a plain action, else from its shape.
OutlineChoice node_outline(const DiagramNode& node) noexcept;

// Element figures draw no outline; terminals are circles centred in the box.
NodeShapeGeometry node_shape_geometry(const DiagramNode& node, const ui2::Rect& box,
                                      float default_radius) noexcept;

// As node_shape_geometry with radius 0, but interface elements get their 16 x 16 circle.
NodeShapeGeometry node_geometry(const DiagramNode& node, const ui2::Rect& box) noexcept;

}  // namespace diagram
