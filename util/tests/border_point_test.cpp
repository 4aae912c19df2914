#include "diagram/geometry/border_point.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BorderPoint, RayFromTheCentreLeavesTheBox) {
    struct Case {
        glm::vec2 point;
        glm::vec2 expected;
    };
    // Box (0, 0) 100 by 50, centre (50, 25).
    const std::vector<Case> cases = {
        {{200, 25}, {100, 25}},   // straight right
        {{50, -100}, {50, 0}},    // straight up
        {{150, 45}, {100, 35}},   // slanting through the right side
        {{60, 125}, {52.5f, 50}},  // steep: the bottom side
        {{50, 25}, {50, 25}},     // the centre itself
        {{50.0005f, 400}, {50, 50}},  // a tiny horizontal offset
    };
    for (const Case& c : cases) {
        const glm::vec2 got = diagram::geometry::border_point_toward({0, 0}, {100, 50}, c.point);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3) << c.point.x << "," << c.point.y;
    }
}

}  // namespace
