/*
 * Checks box arithmetic: growing corner bounds, choosing the first usable size, padding,
 * converting between corners and position with extent, and placing an icon square. The tests share
 * no state and compare results exactly, which works because the inputs are small whole numbers
 * whose sums and halves a float holds. NaN inputs recur because ordered comparisons with NaN are
 * false, which decides whether a coordinate or a candidate is taken.
 */
#include "diagram/geometry/bounds.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using diagram::geometry::Bounds;

TEST(Bounds, FreshBoxIsEmptyUntilSomethingIsIncluded) {
    Bounds b;
    EXPECT_TRUE(b.is_empty());
    // A rectangle of zero size still counts as content: the box becomes the single point (10, 20)
    // and stops being empty.
    b.include_rect({10, 20}, {0, 0});
    EXPECT_FALSE(b.is_empty());
    EXPECT_EQ(b, (Bounds{10, 20, 10, 20}));
}

TEST(Bounds, GrowsOverRectanglesAndPoints) {
    Bounds b;
    b.include_rect({-5, 3}, {2, 2});
    // The two rectangles span -5..-3 by 3..5 and 4..5 by -1..0, so their union is -5..5 by -1..5.
    b.include_rect({4, -1}, {1, 1});
    EXPECT_EQ(b, (Bounds{-5, -1, 5, 5}));
    b.include_point({7, 9});
    EXPECT_EQ(b, (Bounds{-5, -1, 7, 9}));
}

TEST(Bounds, NanCoordinateChangesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Bounds b;
    b.include_rect({nan, nan}, {1, 1});
    EXPECT_TRUE(b.is_empty());
    b.include_rect({1, 2}, {3, 4});
    b.include_point({nan, nan});
    EXPECT_EQ(b, (Bounds{1, 2, 4, 6}));
}

TEST(Bounds, FirstPositiveChoices) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float a, b, c, positive_or, first_positive;
    };
    const Case cases[] = {
        {0, 7, 1, 7, 7},
        {-1, 7, 1, 7, 7},
        {3, 7, 1, 3, 3},
        {0, 0, -2, 0, -2},   // the last candidate is taken untested
        {nan, 5, 1, 5, 5},   // NaN is never chosen
        {0, nan, 4, nan, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        const float two = diagram::geometry::positive_or(c.a, c.b);
        // NaN is unequal to itself, so a row that expects NaN needs isnan instead of EXPECT_EQ.
        if (std::isnan(c.positive_or)) {
            EXPECT_TRUE(std::isnan(two));
        } else {
            EXPECT_EQ(two, c.positive_or);
        }
        EXPECT_EQ(diagram::geometry::first_positive(c.a, c.b, c.c), c.first_positive);
    }
}

TEST(Bounds, PaddedBoxWidensEvenlyToMinimumWidth) {
    using diagram::geometry::padded_box_min_width;
    // Width 28 widened to 50: 11 more on each side.
    EXPECT_EQ(padded_box_min_width({10, 10}, {30, 20}, {8, 4}, 50), (ui2::Rect{-5, 2, 50, 22}));
    // Wide enough already: the minimum width changes nothing.
    EXPECT_EQ(padded_box_min_width({10, 10}, {30, 20}, {8, 4}, 28), (ui2::Rect{6, 2, 28, 22}));
    EXPECT_EQ(padded_box_min_width({10, 10}, {30, 20}, {8, 4}, 0), (ui2::Rect{6, 2, 28, 22}));
}

TEST(Bounds, CornersAndRectangleConvertBothWays) {
    using diagram::geometry::bounds_of;
    using diagram::geometry::rect_of;
    EXPECT_EQ(bounds_of({-5, 2, 50, 22}), (diagram::geometry::Bounds{-5, 2, 45, 24}));
    EXPECT_EQ(rect_of({-5, 2, 45, 24}), (ui2::Rect{-5, 2, 50, 22}));
    // A flat box keeps its zero extent.
    EXPECT_EQ(rect_of(bounds_of({3, 4, 0, 7})), (ui2::Rect{3, 4, 0, 7}));
}

TEST(Bounds, FirstPositiveExtent) {
    using diagram::geometry::pick_first_positive_extent;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The four rows fit one rule: y is the first positive of 0, 5 and 9, giving 5; x is the third
    // pair's first number if positive, else y, plus the second pair's 2. That is 5 + 2 = 7 here
    // and 4 + 2 = 6 in the next row.
    EXPECT_EQ(pick_first_positive_extent({0, 5}, {9, 2}, {0, 0}), glm::vec2(7, 5));
    EXPECT_EQ(pick_first_positive_extent({0, 5}, {9, 2}, {4, 0}), glm::vec2(6, 5));
    EXPECT_EQ(pick_first_positive_extent({3, 5}, {9, 2}, {0, 0}), glm::vec2(5, 3));
    EXPECT_EQ(pick_first_positive_extent({nan, -1}, {9, 0}, {nan, 0}), glm::vec2(9, 9));
    EXPECT_EQ(diagram::geometry::swap_xy({1, 2}), glm::vec2(2, 1));
}

TEST(Bounds, IconSquareInBox) {
    using diagram::geometry::icon_square_in_box;
    // Narrower than the icon: the square shrinks to the width and is centred in the band.
    EXPECT_EQ(icon_square_in_box({0, 0, 10, 40}, 16), (ui2::Rect{0, 3, 10, 10}));
    // Centred across but held at the top: x = (40 - 16) / 2 = 12, while y stays the box's own.
    EXPECT_EQ(icon_square_in_box({0, 0, 40, 40}, 16), (ui2::Rect{12, 0, 16, 16}));
    EXPECT_EQ(icon_square_in_box({5, 7, 40, 40}, 16), (ui2::Rect{17, 7, 16, 16}));
}

}  // namespace
