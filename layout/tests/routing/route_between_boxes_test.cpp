/*
 * Checks the points route_between_boxes returns for two boxes, given by centre and half size, and
 * a list of obstacles. A table holds one exact route per situation, from plain two-bend paths to
 * detours and the fallback when no detour is clear. A second test feeds in NaN and huge numbers
 * and asks only that a route comes back.
 */
#include "layout/routing/route_between_boxes.hpp"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using diagram::geometry::Bounds;
using diagram::layout::route_between_boxes;
using Route = std::vector<glm::vec2>;

std::string text_of(const Route& route) {
    std::string out;
    for (const glm::vec2 p : route) out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return out;
}

// Boxes 20 by 20 unless a case says otherwise.
TEST(RouteBetweenBoxes, LeavesTheFacingSideAndDetoursNearestTheMiddleFirst) {
    const glm::vec2 half{10, 10};
    struct Case {
        const char* what;
        glm::vec2 a, b;
        std::vector<Bounds> obstacles;
        Route want;
    };
    // Detour lines run 12 outside the obstacle: left of x = 90 that gives 78, above y = 40 it
    // gives 28. The short runs next to the boxes are 12 long too, from 10 to 22 and from 178 to
    // 190. Where both sides are equally far, as 78 and 122 are from the middle 100, the smaller
    // coordinate is expected.
    const Case cases[] = {
        {"across first when as far across as down", {0, 0}, {100, 40}, {}, {{10, 0}, {50, 0}, {50, 40}, {90, 40}}},
        {"down first", {0, 0}, {40, 100}, {}, {{0, 10}, {0, 50}, {40, 50}, {40, 90}}},
        {"leftwards", {100, 0}, {0, 40}, {}, {{90, 0}, {50, 0}, {50, 40}, {10, 40}}},
        {"in line: one run", {0, 0}, {100, 0}, {}, {{10, 0}, {90, 0}}},
        {"obstacle off the route", {0, 0}, {200, 100}, {{90, 200, 110, 240}},
         {{10, 0}, {100, 0}, {100, 100}, {190, 100}}},
        {"middle run moved to the nearer side line", {0, 0}, {200, 100}, {{90, 30, 110, 70}},
         {{10, 0}, {78, 0}, {78, 100}, {190, 100}}},
        {"a wide obstacle: the nearer horizontal line", {0, 0}, {200, 100}, {{40, 40, 160, 60}},
         {{10, 0}, {22, 0}, {22, 28}, {178, 28}, {178, 100}, {190, 100}}},
        {"in line with an obstacle between", {0, 0}, {200, 0}, {{90, -20, 110, 20}},
         {{10, 0}, {22, 0}, {22, -32}, {178, -32}, {178, 0}, {190, 0}}},
        {"no clear detour: the plain route", {0, 0}, {200, 0}, {{150, -50, 250, 50}}, {{10, 0}, {190, 0}}},
        {"a zero-width obstacle blocks nothing", {0, 0}, {200, 0}, {{100, -20, 100, 20}}, {{10, 0}, {190, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Route got = route_between_boxes(c.a, half, c.b, half, c.obstacles);
        EXPECT_EQ(got, c.want) << text_of(got);
    }
}

TEST(RouteBetweenBoxes, BadNumbersEndWithARoute) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Bounds> obstacles{{nan, 0, 10, nan}, {90, -20, 110, 20}, {-1e30f, -1e30f, 1e30f, 1e30f}};
    const Route got = route_between_boxes({0, 0}, {10, 10}, {200, 0}, {10, 10}, obstacles);
    EXPECT_GE(got.size(), 2u);
    // Here the ends themselves hold NaN, which equals nothing, so points could not be compared;
    // even a single point is accepted.
    const Route far = route_between_boxes({nan, 0}, {10, 10}, {200, nan}, {10, 10}, obstacles);
    EXPECT_GE(far.size(), 1u);
}

}  // namespace
