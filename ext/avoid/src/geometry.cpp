/*
 * Guards access to polygon points, measures the axis-aligned box around a polygon and builds
 * rectangles as polygons of four corners; a bad index or an empty polygon is reported by throwing
 * Error.
 */
#include <avoid/geometry.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace Avoid {

const Point& Polygon::at(std::size_t i) const {
    if (i >= ps.size()) {
        throw Error("polygon point " + std::to_string(i) + " is out of range (size " +
                    std::to_string(ps.size()) + ")");
    }
    return ps[i];
}

Box Polygon::offsetBoundingBox(double offset) const {
    if (ps.empty()) throw Error("bounding box of an empty polygon");
    // Starts from a real point, since a box started at zero would take in the origin even for a
    // polygon far away from it.
    Box box{ps.front(), ps.front()};
    for (const Point& p : ps) {
        box.min.x = std::min(box.min.x, p.x);
        box.min.y = std::min(box.min.y, p.y);
        box.max.x = std::max(box.max.x, p.x);
        box.max.y = std::max(box.max.y, p.y);
    }
    box.min.x -= offset;
    box.min.y -= offset;
    box.max.x += offset;
    box.max.y += offset;
    return box;
}

Rectangle::Rectangle(const Point& topLeft, const Point& bottomRight) : Polygon(4) {
    // Tested before the sides are sorted because std::min(5, NaN) gives 5, which would hide the
    // bad value.
    if (!std::isfinite(topLeft.x) || !std::isfinite(topLeft.y) || !std::isfinite(bottomRight.x) ||
        !std::isfinite(bottomRight.y)) {
        // Kept as given, so that the router reports the bad coordinates.
        ps[0] = topLeft;
        ps[1] = Point(bottomRight.x, topLeft.y);
        ps[2] = bottomRight;
        ps[3] = Point(topLeft.x, bottomRight.y);
        return;
    }
    // Opposite corners may come in any order: (10, 0) and (0, 5) give l = 0, r = 10, t = 0, b = 5.
    const double l = std::min(topLeft.x, bottomRight.x);
    const double r = std::max(topLeft.x, bottomRight.x);
    const double t = std::min(topLeft.y, bottomRight.y);
    const double b = std::max(topLeft.y, bottomRight.y);
    ps[0] = Point(l, t);
    ps[1] = Point(r, t);
    ps[2] = Point(r, b);
    ps[3] = Point(l, b);
}

Rectangle::Rectangle(const Point& centre, double width, double height)
    : Rectangle(Point(centre.x - width / 2, centre.y - height / 2),
                Point(centre.x + width / 2, centre.y + height / 2)) {}

}  // namespace Avoid
