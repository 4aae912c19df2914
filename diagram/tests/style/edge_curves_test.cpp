/*
 * Checks the mapping from curve names to kinds, the points sampled along each curve and the
 * placement of badges at a box edge. One output vector is reused for all sampling calls, so these
 * checks also rely on each call replacing the old points.
 */
#include "diagram/style/edge_curves.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace diagram;

TEST(EdgeCurves, NamesMapToKinds) {
    // Names are case-sensitive, and an unknown one falls back to a straight line.
    struct Case {
        const char* name;
        CurveKind kind;
    } cases[] = {{"basis", CurveKind::Basis},         {"basisClosed", CurveKind::Basis},
                 {"bundle", CurveKind::Basis},        {"cardinalOpen", CurveKind::Cardinal},
                 {"catmullRom", CurveKind::Cardinal}, {"monotoneX", CurveKind::Monotone},
                 {"step", CurveKind::Step},           {"stepBefore", CurveKind::StepBefore},
                 {"stepAfter", CurveKind::StepAfter}, {"Basis", CurveKind::Linear},
                 {"CatmullRom", CurveKind::Linear},   {"stepafter", CurveKind::Linear},
                 {"monotone", CurveKind::Linear},     {"", CurveKind::Linear}};
    for (const Case& c : cases) EXPECT_EQ(curve_kind_of(c.name), c.kind) << c.name;
    EXPECT_TRUE(is_linear_curve("natural"));
}

TEST(EdgeCurves, Sampling) {
    std::vector<glm::vec2> out;
    const glm::vec2 two[] = {{0, 0}, {10, 10}};
    sample_curve(two, 2, "basis", 8, out);
    // Eight steps give nine points, since both ends are included.
    ASSERT_EQ(out.size(), 9u);
    EXPECT_EQ(out.front(), two[0]);
    EXPECT_EQ(out.back(), two[1]);
    sample_curve(two, 2, "cardinal", 8, out);
    for (const glm::vec2& p : out) EXPECT_NEAR(p.x, p.y, 1e-4f);
    sample_curve(two, 2, "step", 8, out);
    EXPECT_EQ(out, (std::vector<glm::vec2>{{0, 0}, {5, 0}, {5, 10}, {10, 10}}));
    sample_curve(two, 2, "stepBefore", 8, out);
    EXPECT_EQ(out, (std::vector<glm::vec2>{{0, 0}, {0, 10}, {10, 10}}));
    sample_curve(two, 2, "stepAfter", 8, out);
    EXPECT_EQ(out, (std::vector<glm::vec2>{{0, 0}, {10, 0}, {10, 10}}));
    const glm::vec2 corner[] = {{0, 0}, {10, 0}, {10, 10}};
    sample_curve(corner, 3, "monotoneX", 8, out);
    // Two segments of eight steps share their middle point: 2 * 8 + 1 = 17. The first segment must
    // stay flat, without dipping before the corner.
    ASSERT_EQ(out.size(), 17u);
    for (int i = 0; i <= 8; ++i) EXPECT_NEAR(out[i].y, 0.0f, 1e-5f);
    // With zero steps the three input points come back unsampled.
    sample_curve(corner, 3, "basis", 0, out);
    EXPECT_EQ(out.size(), 3u);
    sample_curve(corner, 1, "basis", 8, out);
    EXPECT_EQ(out.size(), 1u);
    sample_curve(corner, 0, "basis", 8, out);
    EXPECT_TRUE(out.empty());
    // The expected x is 100 + 80 - 12 - 4 = 164. The second badge is centred in a height of 30: 50
    // + (30 - 12) / 2 = 59.
    EXPECT_EQ(corner_badge_origin({100, 50}, 80, 12, 4), glm::vec2(164, 54));
    EXPECT_EQ(right_badge_origin({100, 50}, 80, 12, 4, 30), glm::vec2(164, 59));
}

}  // namespace
