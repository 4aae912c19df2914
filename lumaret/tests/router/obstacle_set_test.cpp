#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lumaret/router/obstacle_set.hpp"

namespace lumaret::router {
namespace {

TEST(ObstacleSetTest, KeepsSceneOrderAndAnswersScenePositions) {
    Scene scene;
    scene.nodes = {{7, Box{0, 0, 10, 10}}, {3, Box{100, 0, 110, 10}}, {5, Box{0, 100, 10, 110}}};
    const ObstacleSet set = build_obstacle_set(scene);
    ASSERT_EQ(set.rectangles.size(), 3u);
    EXPECT_EQ(set.rectangles[1], (BoxD{100, 0, 110, 10}));
    EXPECT_EQ(set.index.size(), 3u);

    std::vector<std::uint32_t> hits;
    set.index.query(BoxD{95, -5, 120, 5}, hits);
    EXPECT_NE(std::find(hits.begin(), hits.end(), 1u), hits.end());
    EXPECT_EQ(std::find(hits.begin(), hits.end(), 2u), hits.end());
}

TEST(ObstacleSetTest, EmptySceneGivesEmptySet) {
    const ObstacleSet set = build_obstacle_set(Scene{});
    EXPECT_TRUE(set.rectangles.empty());
    std::vector<std::uint32_t> hits{9};
    set.index.query(BoxD{0, 0, 1, 1}, hits);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
}  // namespace lumaret::router
