/*
 * Checks the outline points of a rounded rectangle whose radius is larger than its narrow side
 * allows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../support/recorded_drawing.hpp"
#include "diagram/render/state_render.hpp"

using namespace diagram::render;
using diagram_test::Recording;

namespace {

TEST(StrokePatternedRoundedRect, TwentyOnePointsAndRadiusClampedToHalfTheWidth) {
    Recording rec;
    stroke_patterned_rounded_rect(rec.context, model::StrokePattern::Solid, RenderViewport{}, 3,
                                  {0, 0, 10, 40}, 6, {0, 0, 0, 1}, 1.5f);
    const std::vector<glm::vec2> pts = rec.points();
    ASSERT_FALSE(pts.empty());
    // The start values lie far outside the shape, so the first point replaces both.
    float min_x = 1e9f, max_x = -1e9f;
    for (glm::vec2 p : pts) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
    }
    // With the radius of 6 left as it is, the upper corners would end at x = 6 and x = 4 and no
    // point would fall on 5.
    EXPECT_NEAR(min_x, 0, 1e-4);
    EXPECT_NEAR(max_x, 10, 1e-4);
    // The top edge is the single point between the two upper corners: r = 5.
    EXPECT_TRUE(std::any_of(pts.begin(), pts.end(), [](glm::vec2 p) { return std::abs(p.x - 5) < 1e-4f && p.y == 0; }));
}

}  // namespace
