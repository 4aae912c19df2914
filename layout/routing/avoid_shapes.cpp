/*
 * Builds the shapes and connection pins that the libavoid router works with, and converts its
 * finished polylines back to float points. A node becomes a polygon with four shared pins, one per
 * side; ports with a fixed offset get extra pins under a class of their own.
 */
#include "layout/routing/avoid_shapes.hpp"

namespace diagram::layout {

namespace {

// The pin registers itself with the shape, which owns and frees it, so callers must not delete the
// returned pointer. Clearing the exclusive flag lets several connectors end at the same pin.
Avoid::ShapeConnectionPin* shared_pin(Avoid::ShapeRef* shape, unsigned int pin_class, double x, double y,
                                      bool proportional, Avoid::ConnDirFlags directions) {
    auto* pin = new Avoid::ShapeConnectionPin(shape, pin_class, x, y, proportional, 0.0, directions);
    pin->setExclusive(false);
    return pin;
}

}  // namespace

Avoid::Rectangle avoid_rectangle(const ui2::Rect& box) {
    return Avoid::Rectangle(Avoid::Point(box.x, box.y),
                            Avoid::Point(static_cast<double>(box.x + box.width), static_cast<double>(box.y + box.height)));
}

// The router owns the new shape, and id 0 lets it assign one. Pin positions are fractions of the
// shape's size: 0.5, 0.0 is the middle of the top side.
NodeShapeRef make_shape_with_pins(Avoid::Router& router, const Avoid::Polygon& polygon) {
    NodeShapeRef ref;
    ref.shape = new Avoid::ShapeRef(&router, polygon, 0);
    ref.top = shared_pin(ref.shape, kStandardPinClass, 0.5, 0.0, true, Avoid::ConnDirNone);
    ref.bottom = shared_pin(ref.shape, kStandardPinClass, 0.5, 1.0, true, Avoid::ConnDirNone);
    ref.left = shared_pin(ref.shape, kStandardPinClass, 0.0, 0.5, true, Avoid::ConnDirNone);
    ref.right = shared_pin(ref.shape, kStandardPinClass, 1.0, 0.5, true, Avoid::ConnDirNone);
    return ref;
}

NodeShapeRef make_box_shape(Avoid::Router& router, const ui2::Rect& box) {
    return make_shape_with_pins(router, avoid_rectangle(box));
}

// Places two pins of one class on opposite sides, which leaves the choice of side to the router.
// The offset is an absolute distance along the side, not a fraction.
unsigned int add_port_pins(Avoid::ShapeRef& shape, const EdgePortPin& port, unsigned int pin_class) {
    const double offset = port.offset;
    if (port.axis == PortAxis::left_right) {
        shared_pin(&shape, pin_class, Avoid::ATTACH_POS_MIN_OFFSET, offset, false, Avoid::ConnDirLeft);
        shared_pin(&shape, pin_class, Avoid::ATTACH_POS_MAX_OFFSET, offset, false, Avoid::ConnDirRight);
    } else {
        shared_pin(&shape, pin_class, offset, Avoid::ATTACH_POS_MIN_OFFSET, false, Avoid::ConnDirUp);
        shared_pin(&shape, pin_class, offset, Avoid::ATTACH_POS_MAX_OFFSET, false, Avoid::ConnDirDown);
    }
    return pin_class;
}

std::vector<glm::vec2> route_points(const Avoid::PolyLine& route) {
    std::vector<glm::vec2> points;
    // A route of one point or none draws no line and is returned as empty.
    if (route.size() <= 1) return points;
    points.reserve(route.size());
    for (const Avoid::Point& p : route.ps) points.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
    return points;
}

}  // namespace diagram::layout
