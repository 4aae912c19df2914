#pragma once

#include <vector>

#include <avoid/libavoid.h>
#include <glm/vec2.hpp>

#include "diagram/graph.hpp"
#include "diagram/node_shape.hpp"

// Laid-out boxes as obstacles of the orthogonal connector router, their pins,
// and connector routes read back.
namespace diagram::layout {

// Class of the four side-midpoint pins of every shape.
inline constexpr unsigned int kStandardPinClass = 1;

// Handles of one obstacle; the router owns the shape and its pins.
struct NodeShapeRef {
    Avoid::ShapeRef* shape = nullptr;
    Avoid::ShapeConnectionPin* top = nullptr;
    Avoid::ShapeConnectionPin* bottom = nullptr;
    Avoid::ShapeConnectionPin* left = nullptr;
    Avoid::ShapeConnectionPin* right = nullptr;
};

// The box exactly, from its top-left to its bottom-right corner.
Avoid::Rectangle avoid_rectangle(const ui2::Rect& box);
// A shape with a non-exclusive pin of the standard class at each side's middle.
NodeShapeRef make_shape_with_pins(Avoid::Router& router, const Avoid::Polygon& polygon);
NodeShapeRef make_box_shape(Avoid::Router& router, const ui2::Rect& box);
// Two non-exclusive pins of the class at the port, one on each of the two
// opposite sides it may leave from; returns the class.
unsigned int add_port_pins(Avoid::ShapeRef& shape, const EdgePortPin& port, unsigned int pin_class);
// Empty for a route of one point or none.
std::vector<glm::vec2> route_points(const Avoid::PolyLine& route);

}  // namespace diagram::layout
