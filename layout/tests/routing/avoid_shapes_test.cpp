/*
 * Checks the bridge between diagram boxes and the Avoid router: boxes become shapes with
 * connection pins, and routed lines come back as float points. Each shape starts with four shared
 * pins at its side middles, and pinned ports add further pairs under a class id of their own. A
 * connector names a shape and a pin class rather than a single pin, which leaves the choice among
 * that class's pins to the router. One test runs the whole path, from shapes through a processed
 * transaction to the returned points.
 */
#include "layout/routing/avoid_shapes.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace diagram::layout;

TEST(AvoidShapes, RectangleIsTheBoxExactly) {
    // The rectangle is given as x, y, width and height, so the right edge is 10.5 + 30 = 40.5. The
    // values have exact binary forms, which allows plain equality.
    const Avoid::Rectangle r = avoid_rectangle(ui2::Rect{10.5f, 20.0f, 30.0f, 0.0f});
    const Avoid::Box b = r.offsetBoundingBox(0.0);
    EXPECT_EQ(b.min.x, 10.5);
    EXPECT_EQ(b.min.y, 20.0);
    EXPECT_EQ(b.max.x, 40.5);
    EXPECT_EQ(b.max.y, 20.0);  // a flat box is kept as it is
}

TEST(AvoidShapes, StandardPinsSitAtTheSideMiddlesAndAreShared) {
    Avoid::Router router(Avoid::OrthogonalRouting);
    const NodeShapeRef ref = make_box_shape(router, ui2::Rect{0, 0, 100, 50});
    ASSERT_NE(ref.shape, nullptr);
    // The size is asserted because the port pins of the next test are found by their place after
    // these four.
    ASSERT_EQ(ref.shape->pins().size(), 4u);
    struct Case {
        Avoid::ShapeConnectionPin* pin;
        double x, y;
        Avoid::ConnDirFlags dirs;
    } cases[] = {{ref.top, 50, 0, Avoid::ConnDirUp},
                 {ref.bottom, 50, 50, Avoid::ConnDirDown},
                 {ref.left, 0, 25, Avoid::ConnDirLeft},
                 {ref.right, 100, 25, Avoid::ConnDirRight}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.pin->classId(), kStandardPinClass);
        // A pin that is not exclusive can take several connectors, so edges that meet at one side
        // middle do not block each other.
        EXPECT_FALSE(c.pin->isExclusive());
        EXPECT_EQ(c.pin->position(), Avoid::Point(c.x, c.y));
        EXPECT_EQ(c.pin->directions(), c.dirs);
    }
}

TEST(AvoidShapes, PortPinsOnBothOppositeSides) {
    Avoid::Router router(Avoid::OrthogonalRouting);
    const NodeShapeRef ref = make_box_shape(router, ui2::Rect{0, 0, 100, 50});
    // A port fixes an axis and an offset but not a side, so it yields one pin on each of the two
    // opposite sides. An offset of 10 on a box 50 high gives (10, 0) facing up and (10, 50) facing
    // down. Axis value 2 gets the same treatment as top_bottom.
    struct Case {
        diagram::EdgePortPin port;
        Avoid::Point first, second;
        Avoid::ConnDirFlags first_dirs, second_dirs;
    } cases[] = {
        {{diagram::PortAxis::top_bottom, 10.0f}, {10, 0}, {10, 50}, Avoid::ConnDirUp, Avoid::ConnDirDown},
        {{static_cast<diagram::PortAxis>(2), 30.0f}, {30, 0}, {30, 50}, Avoid::ConnDirUp, Avoid::ConnDirDown},
        {{diagram::PortAxis::left_right, 15.0f}, {0, 15}, {100, 15}, Avoid::ConnDirLeft, Avoid::ConnDirRight},
    };
    // The cases add to one and the same shape, so each takes a fresh class. Under a shared class,
    // a connector could end at another port's pins.
    unsigned int pin_class = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(pin_class);
        // New pins are appended, so the count before the call is the index of the first new one.
        // The order is top before bottom and left before right.
        const std::size_t before = ref.shape->pins().size();
        EXPECT_EQ(add_port_pins(*ref.shape, c.port, pin_class), pin_class);
        ASSERT_EQ(ref.shape->pins().size(), before + 2);
        const Avoid::ShapeConnectionPin* a = ref.shape->pins()[before];
        const Avoid::ShapeConnectionPin* b = ref.shape->pins()[before + 1];
        EXPECT_EQ(a->classId(), pin_class);
        EXPECT_EQ(b->classId(), pin_class);
        EXPECT_FALSE(a->isExclusive());
        EXPECT_FALSE(b->isExclusive());
        EXPECT_EQ(a->position(), c.first);
        EXPECT_EQ(b->position(), c.second);
        EXPECT_EQ(a->directions(), c.first_dirs);
        EXPECT_EQ(b->directions(), c.second_dirs);
        ++pin_class;
    }
}

TEST(AvoidShapes, ConnectorsBetweenStandardPinsRouteAroundAnObstacle) {
    Avoid::Router router(Avoid::OrthogonalRouting);
    const NodeShapeRef a = make_box_shape(router, ui2::Rect{0, 0, 60, 40});
    const NodeShapeRef b = make_box_shape(router, ui2::Rect{300, 0, 60, 40});
    // The straight line from a's right middle (60, 20) to b's left middle (300, 20) would pass
    // through this box, so the route has to bend.
    make_box_shape(router, ui2::Rect{140, -40, 60, 120});  // in the way
    auto* conn = new Avoid::ConnRef(&router, Avoid::ConnEnd(a.shape, kStandardPinClass),
                                    Avoid::ConnEnd(b.shape, kStandardPinClass));
    // Routing happens in this call, so the connector's route is read only after the shapes and the
    // connector are in place and it has run.
    router.processTransaction();
    const std::vector<glm::vec2> points = route_points(conn->displayRoute());
    ASSERT_GE(points.size(), 2u);
    EXPECT_EQ(points.size(), conn->displayRoute().size());
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::vec2 d = points[i] - points[i - 1];
        EXPECT_TRUE(d.x == 0.0f || d.y == 0.0f) << "segment " << i << " is not orthogonal";
        // No segment runs through the obstacle's box.
        const float x0 = std::min(points[i].x, points[i - 1].x), x1 = std::max(points[i].x, points[i - 1].x);
        const float y0 = std::min(points[i].y, points[i - 1].y), y1 = std::max(points[i].y, points[i - 1].y);
        // Each segment runs along one axis, so its bounding box is the segment itself and the
        // overlap test is exact. The strict comparisons allow a segment to run along the
        // obstacle's border.
        EXPECT_FALSE(x0 < 200 && x1 > 140 && y0 < 80 && y1 > -40) << "segment " << i << " crosses the obstacle";
    }
    // The pin class covers all four sides and the router picks one, so the middle of any side is
    // accepted.
    auto on_side_middle = [](glm::vec2 p, const ui2::Rect& s) {
        return (p == glm::vec2(s.x + s.width / 2, s.y)) || (p == glm::vec2(s.x + s.width / 2, s.y + s.height)) ||
               (p == glm::vec2(s.x, s.y + s.height / 2)) || (p == glm::vec2(s.x + s.width, s.y + s.height / 2));
    };
    EXPECT_TRUE(on_side_middle(points.front(), ui2::Rect{0, 0, 60, 40}));
    EXPECT_TRUE(on_side_middle(points.back(), ui2::Rect{300, 0, 60, 40}));
}

TEST(AvoidShapes, RoutePointsOfShortRoutesAreEmpty) {
    // Fewer than two points make no line, so an empty or single-point route comes back empty and
    // callers need to test only for that.
    EXPECT_TRUE(route_points(Avoid::PolyLine{}).empty());
    EXPECT_TRUE(route_points(Avoid::PolyLine(std::vector<Avoid::Point>{{1, 2}})).empty());
    const std::vector<glm::vec2> two = route_points(Avoid::PolyLine(std::vector<Avoid::Point>{{1.25, 2}, {3, 4.5}}));
    ASSERT_EQ(two.size(), 2u);
    // Coordinates are narrowed from double to float. These values fit both types exactly, so
    // equality holds.
    EXPECT_EQ(two[0], glm::vec2(1.25f, 2.0f));
    EXPECT_EQ(two[1], glm::vec2(3.0f, 4.5f));
}

}  // namespace
