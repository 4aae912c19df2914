#include "../src/engine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

using Avoid::detail::Grid;
using Avoid::detail::Obstacle;

struct NearCase {
    const char* name;
    std::uint32_t seed;
    int obstacles;
    double spread;   // boxes are placed within [0, spread) on both axes
    double longest;  // and are up to this wide and high
};

class ObstaclesNear : public ::testing::TestWithParam<NearCase> {};

// Escapes, straight lines and their blocking tests only look at the obstacles the look-up
// hands out: one it skips that meets the box would let a route through a shape.
TEST_P(ObstaclesNear, HandsOutEveryObstacleThatMeetsTheBoxAndNoneFarFromIt) {
    const NearCase& c = GetParam();
    std::uint32_t seed = c.seed;
    const auto next = [&seed](double range) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24) * range;
    };
    std::vector<Obstacle> obstacles;
    for (int k = 0; k < c.obstacles; ++k) {
        const double l = next(c.spread), t = next(c.spread);
        obstacles.push_back({l, t, l + 1 + next(c.longest), t + 1 + next(c.longest), static_cast<unsigned>(k + 1)});
    }
    obstacles.push_back({-50, 40, c.spread + 50, 60, 999});  // one much wider than the rest
    Grid grid;
    grid.build(obstacles, {}, {}, 10);

    for (int q = 0; q < 300; ++q) {
        // Points, horizontal and vertical runs, and boxes; some on obstacle sides exactly.
        double x0 = next(c.spread), y0 = next(c.spread);
        if (q % 5 == 0) {
            const Obstacle& o = obstacles[static_cast<std::size_t>(q) % obstacles.size()];
            x0 = o.r;
            y0 = o.b;
        }
        const int shape = q % 4;
        const double x1 = shape == 1 || shape == 3 ? x0 + next(c.spread / 4) : x0;
        const double y1 = shape == 2 || shape == 3 ? y0 + next(c.spread / 4) : y0;
        std::set<unsigned> seen;
        grid.forObstaclesNear(obstacles, x0, x1, y0, y1, [&](const Obstacle& o) {
            EXPECT_TRUE(seen.insert(o.shape).second) << "handed out twice: " << o.shape;
            EXPECT_TRUE(o.l <= x1 + 1.001 && o.r >= x0 - 1.001 && o.t <= y1 + 1.001 && o.b >= y0 - 1.001)
                << "obstacle " << o.shape << " is far from [" << x0 << ", " << x1 << "] x [" << y0 << ", " << y1
                << "]";
        });
        for (const Obstacle& o : obstacles) {
            const bool meets = o.l <= x1 && o.r >= x0 && o.t <= y1 && o.b >= y0;
            if (meets) {
                EXPECT_TRUE(seen.count(o.shape)) << "obstacle " << o.shape << " meets [" << x0 << ", " << x1
                                                 << "] x [" << y0 << ", " << y1 << "] but was skipped";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, ObstaclesNear,
                         ::testing::Values(NearCase{"sparse", 7, 40, 2000, 80},
                                           NearCase{"crowded_overlapping", 11, 200, 600, 150},
                                           NearCase{"equal_sides", 23, 120, 10, 3}),
                         [](const ::testing::TestParamInfo<NearCase>& info) { return info.param.name; });

TEST(ObstaclesNear, ListTheGridWasNotBuiltFromGetsEveryObstacle) {
    Grid grid;
    grid.build({{0, 0, 10, 10, 1}}, {}, {}, 10);
    const std::vector<Obstacle> other{{0, 0, 10, 10, 1}, {500, 500, 510, 510, 2}};
    std::set<unsigned> seen;
    grid.forObstaclesNear(other, 0, 0, 0, 0, [&](const Obstacle& o) { seen.insert(o.shape); });
    EXPECT_EQ(seen, (std::set<unsigned>{1, 2}));
}

}  // namespace
