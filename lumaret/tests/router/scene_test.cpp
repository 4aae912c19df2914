#include "lumaret/router/scene.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace lumaret::router;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(RouterBox, ValidNeedsFiniteOrderedCorners) {
    struct Case {
        Box box;
        bool valid;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, true},
        {{5, 0, 5, 10}, true},  // zero width
        {{0, 0, 0, 0}, true},
        {{10, 0, 0, 10}, false},
        {{0, 10, 10, 0}, false},
        {{kNaN, 0, 10, 10}, false},
        {{0, 0, kInf, 10}, false},
        {{0, -kInf, 10, 10}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.box.valid(), c.valid) << c.box.x0 << "," << c.box.y0 << "," << c.box.x1 << "," << c.box.y1;
}

TEST(RouterBox, InflatedAndThinness) {
    EXPECT_EQ((Box{0, 0, 10, 4}.inflated(2)), (Box{-2, -2, 12, 6}));
    EXPECT_TRUE((Box{0, 0, 10, 4}.thinner_than(4)));
    EXPECT_FALSE((Box{0, 0, 10, 4}.thinner_than(3.5f)));
    EXPECT_TRUE((Box{10, 0, 0, 4}.thinner_than(4)));  // extents taken as magnitudes
}

TEST(RouterBox, DistanceOutsideIsEuclideanInsideIsDepth) {
    const Box box{0, 0, 10, 20};
    struct Case {
        Point p;
        float distance;
    };
    const Case cases[] = {
        {{13, 24}, 5.0f},  // past the corner
        {{-3, 5}, 3.0f},   // left of the box
        {{5, 25}, 5.0f},   // below
        {{2, 10}, 2.0f},   // inside: nearest side is the left one
        {{5, 19}, 1.0f},   // inside, near the bottom
        {{0, 7}, 0.0f},    // on the border
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(box.distance_to(c.p), c.distance) << c.p.x << "," << c.p.y;
}

TEST(RouterBox, SegmentHitsNeedsPositiveLengthInsideTheShrunkBox) {
    const Box box{0, 0, 10, 10};
    struct Case {
        Point a, b;
        float margin;
        bool hits;
    };
    const Case cases[] = {
        {{-5, 5}, {15, 5}, 0, true},      // across
        {{-5, 5}, {5, 5}, 0, true},       // ends inside
        {{5, 5}, {5, 5}, 0, true},        // a point inside: its parameter range is all of [0, 1]
        {{0, -5}, {0, 15}, 0, false},     // along the left border
        {{-5, 10}, {15, 10}, 0, false},   // along the bottom border
        {{-5, -5}, {0, 0}, 0, false},     // touches a corner
        {{1, -5}, {1, 15}, 1, false},     // on the border of the shrunk box
        {{1.5f, -5}, {1.5f, 15}, 1, true},
        {{-5, 5}, {15, 5}, 6, false},     // margin shrinks the box to nothing
        {{-5, kNaN}, {15, 5}, 0, false},  // not finite
        {{-5, 5}, {15, 5}, kNaN, false},
        {{-5, -5}, {15, 15}, 0, true},    // a diagonal is clipped too
    };
    for (const Case& c : cases)
        EXPECT_EQ(box.segment_hits(c.a, c.b, c.margin), c.hits)
            << "(" << c.a.x << "," << c.a.y << ")-(" << c.b.x << "," << c.b.y << ") margin " << c.margin;
}

TEST(RouterPoint, FiniteNeedsBothCoordinates) {
    EXPECT_TRUE((Point{1, 2}.finite()));
    EXPECT_FALSE((Point{kNaN, 2}.finite()));
    EXPECT_FALSE((Point{1, -kInf}.finite()));
}

}  // namespace
