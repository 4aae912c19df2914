#pragma once

// Small scenes for the router tests: boxes with four side pins, connectors between them,
// and checks of the routes that come back.

#include <avoid/libavoid.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace avoid_test {

struct BoxSpec {
    double x, y, w, h;
};

inline constexpr double kBuffer = 20;
inline constexpr double kNudge = 16;

// A router set up the way the diagram layouts use it.
inline void applyLayoutSettings(Avoid::Router& r) {
    r.setRoutingParameter(Avoid::segmentPenalty, 50);
    r.setRoutingParameter(Avoid::anglePenalty, 0);
    r.setRoutingParameter(Avoid::crossingPenalty, 500);
    r.setRoutingParameter(Avoid::fixedSharedPathPenalty, 150);
    r.setRoutingParameter(Avoid::idealNudgingDistance, kNudge);
    r.setRoutingParameter(Avoid::shapeBufferDistance, kBuffer);
    r.setRoutingOption(Avoid::nudgeOrthogonalSegmentsConnectedToShapes, true);
    r.setRoutingOption(Avoid::nudgeOrthogonalTouchingColinearSegments, true);
}

inline Avoid::Rectangle rectOf(const BoxSpec& b) {
    return Avoid::Rectangle(Avoid::Point(b.x, b.y), Avoid::Point(b.x + b.w, b.y + b.h));
}

// A shape with non-exclusive pins of class 1 at the middle of each side.
inline Avoid::ShapeRef* addBox(Avoid::Router& r, const BoxSpec& b) {
    auto* shape = new Avoid::ShapeRef(&r, rectOf(b), 0);
    const double offsets[4][2] = {{0.5, 0}, {0.5, 1}, {0, 0.5}, {1, 0.5}};
    for (const auto& o : offsets) {
        auto* pin = new Avoid::ShapeConnectionPin(shape, 1, o[0], o[1], true, 0, Avoid::ConnDirNone);
        pin->setExclusive(false);
    }
    return shape;
}

struct SceneCase {
    const char* name;
    std::vector<BoxSpec> boxes;
    std::vector<std::pair<int, int>> links;
};

// Deterministic scatter of boxes on a jittered lattice, with links between them.
inline SceneCase scattered(const char* name, int cols, int rows, int links, std::uint32_t seed) {
    SceneCase c{name, {}, {}};
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % 1000;
    };
    for (int r = 0; r < rows; ++r) {
        for (int k = 0; k < cols; ++k) {
            const double w = 40 + static_cast<double>(next() % 80);
            const double h = 30 + static_cast<double>(next() % 40);
            const double x = k * 200.0 + static_cast<double>(next() % 40);
            const double y = r * 160.0 + static_cast<double>(next() % 40);
            c.boxes.push_back({x, y, w, h});
        }
    }
    const int n = cols * rows;
    for (int i = 0; i < links; ++i) {
        const int a = static_cast<int>(next() % static_cast<unsigned>(n));
        int b = static_cast<int>(next() % static_cast<unsigned>(n));
        if (b == a) b = (a + 1) % n;
        c.links.push_back({a, b});
    }
    return c;
}

inline std::string describe(const Avoid::PolyLine& route) {
    std::string s;
    for (const Avoid::Point& p : route.ps) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

inline int bends(const Avoid::PolyLine& route) {
    return route.size() < 2 ? 0 : static_cast<int>(route.size()) - 2;
}

inline bool onBoundary(const Avoid::Point& p, const Avoid::Box& b) {
    const double e = 1e-6;
    const bool inX = p.x >= b.min.x - e && p.x <= b.max.x + e;
    const bool inY = p.y >= b.min.y - e && p.y <= b.max.y + e;
    return inX && inY &&
           (std::abs(p.x - b.min.x) < e || std::abs(p.x - b.max.x) < e || std::abs(p.y - b.min.y) < e ||
            std::abs(p.y - b.max.y) < e);
}

// Does the segment pq pass through the open interior of box b?
inline bool enters(const Avoid::Point& p, const Avoid::Point& q, const Avoid::Box& b) {
    const double e = 1e-6;
    const double x0 = std::min(p.x, q.x), x1 = std::max(p.x, q.x);
    const double y0 = std::min(p.y, q.y), y1 = std::max(p.y, q.y);
    return x0 < b.max.x - e && x1 > b.min.x + e && y0 < b.max.y - e && y1 > b.min.y + e;
}

// Orthogonal, no repeated points, ends on the end shapes, and clear of every grown shape
// except where it leaves its own end shapes.
inline void expectValidRoute(const Avoid::ConnRef* conn, const std::vector<Avoid::ShapeRef*>& shapes,
                             const Avoid::ShapeRef* src, const Avoid::ShapeRef* dst,
                             double buffer = kBuffer) {
    const Avoid::PolyLine& route = conn->displayRoute();
    SCOPED_TRACE("connector " + std::to_string(conn->id()) + " " + describe(route));
    ASSERT_GE(route.size(), 2u);
    for (std::size_t k = 0; k + 1 < route.size(); ++k) {
        const Avoid::Point& p = route.ps[k];
        const Avoid::Point& q = route.ps[k + 1];
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_NE(p, q) << "repeated point at " << k;
        EXPECT_TRUE(p.x == q.x || p.y == q.y) << "diagonal segment " << k;
    }
    if (src) {
        EXPECT_TRUE(onBoundary(route.ps.front(), src->polygon().offsetBoundingBox(0)));
    }
    if (dst) {
        EXPECT_TRUE(onBoundary(route.ps.back(), dst->polygon().offsetBoundingBox(0)));
    }
    // The end segments may cross the grown shapes that hold their end point.
    const auto holds = [](const Avoid::Box& b, const Avoid::Point& p) {
        return p.x >= b.min.x && p.x <= b.max.x && p.y >= b.min.y && p.y <= b.max.y;
    };
    const std::size_t last = route.size() - 2;
    for (const Avoid::ShapeRef* s : shapes) {
        const Avoid::Box grown = s->polygon().offsetBoundingBox(buffer);
        for (std::size_t k = 0; k + 1 < route.size(); ++k) {
            const bool ownEnd =
                (k == 0 && holds(grown, route.ps.front())) || (k == last && holds(grown, route.ps.back()));
            if (ownEnd) continue;
            EXPECT_FALSE(enters(route.ps[k], route.ps[k + 1], grown))
                << "segment " << k << " enters shape " << s->id();
        }
    }
}

}  // namespace avoid_test
