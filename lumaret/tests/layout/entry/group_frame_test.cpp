/*
 * Checks the geometry under group frames with hand-worked numbers: padding a content rectangle
 * into a group box, and growing a bounds one rectangle at a time.
 */
#include "lumaret/layout/entry/group_frame.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

using namespace lumaret::layout;

TEST(GroupFrame, GroupBoxAroundContent) {
    struct Case {
        float minX, minY, maxX, maxY, insetTop, insetSide, minWidth;
        Rect expected;
    };
    // Content 10..110 by 20..70 with insets 30 and 10 gives x 10-10=0, y 20-30=-10, width
    // 100+20=120 and height 50+30+10=90, so the side inset also pads the bottom. A least width of
    // 200 adds 80, half on each side, hence x=-40.
    const Case cases[] = {
        {10, 20, 110, 70, 30, 10, 0, {0, -10, 120, 90}},
        {10, 20, 110, 70, 30, 10, 200, {-40, -10, 200, 90}},  // centred in the least width
        {10, 20, 110, 70, 30, 10, 120, {0, -10, 120, 90}},    // exactly the padded width: not widened
        {10, 20, 80, 60, 12, 8, 0, {2, 8, 86, 60}},
        {10, 20, 80, 60, 12, 8, 120, {-15, 8, 120, 60}},
        {0, 0, 100, 50, 20, 10, 0, {-10, -20, 120, 80}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(groupBox(c.minX, c.minY, c.maxX, c.maxY, c.insetTop, c.insetSide, c.minWidth), c.expected)
            << c.minX << " " << c.minWidth;
    }
}

TEST(GroupFrame, ExtendBounds) {
    Bounds bounds;
    EXPECT_FALSE(bounds.valid());
    extendBounds(bounds, Rect{5, 6, 7, 8});
    EXPECT_TRUE(bounds.valid());
    EXPECT_EQ(bounds.minX, 5);
    EXPECT_EQ(bounds.minY, 6);
    EXPECT_EQ(bounds.maxX, 12);
    EXPECT_EQ(bounds.maxY, 14);

    extendBounds(bounds, Rect{20, 0, 0, 0});  // a zero-size box still counts
    EXPECT_EQ(bounds.maxX, 20);
    EXPECT_EQ(bounds.minY, 0);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A NaN position must not spoil the bounds. The returned 14 equals the maxY left by the first
    // box, 6+8.
    EXPECT_EQ(extendBounds(bounds.minX, bounds.minY, bounds.maxX, bounds.maxY, nan, nan, 1, 1), 14);
    EXPECT_EQ(bounds.minX, 5);
    EXPECT_EQ(bounds.maxX, 20);
}

}  // namespace
