#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace Avoid {

// Every error the router reports: bad geometry, dangling references, bad settings.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Point {
    double x = 0.0;
    double y = 0.0;

    Point() = default;
    Point(double px, double py) : x(px), y(py) {}

    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
};

// Axis-aligned box from its smallest to its largest corner.
struct Box {
    Point min;
    Point max;

    double width() const { return max.x - min.x; }
    double height() const { return max.y - min.y; }
};

class Polygon {
public:
    Polygon() = default;
    explicit Polygon(std::size_t n) : ps(n) {}
    explicit Polygon(std::vector<Point> points) : ps(std::move(points)) {}

    std::size_t size() const { return ps.size(); }
    bool empty() const { return ps.empty(); }
    // Throws Error when i is out of range.
    const Point& at(std::size_t i) const;
    // Bounding box grown by offset on every side; throws Error for an empty polygon.
    Box offsetBoundingBox(double offset) const;

    std::vector<Point> ps;
};

// A connector route: the points in order from source to target.
using PolyLine = Polygon;

// Four corners, clockwise from the top-left one (y grows downwards).
class Rectangle : public Polygon {
public:
    // Corners in any order; the rectangle spans both.
    Rectangle(const Point& topLeft, const Point& bottomRight);
    Rectangle(const Point& centre, double width, double height);
};

// Directions in which a connector may leave an end (or a pin).
using ConnDirFlags = unsigned int;
enum ConnDir : unsigned int {
    ConnDirNone = 0,
    ConnDirUp = 1,
    ConnDirDown = 2,
    ConnDirLeft = 4,
    ConnDirRight = 8,
    ConnDirAll = 15,
};

// Absolute pin offsets: the near side (left or top) and the marker for the far side.
inline constexpr double ATTACH_POS_MIN_OFFSET = 0.0;
inline constexpr double ATTACH_POS_MAX_OFFSET = -1.0;

}  // namespace Avoid
