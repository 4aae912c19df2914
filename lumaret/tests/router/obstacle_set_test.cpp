/*
 * Builds obstacle sets from three-box scenes and checks that the index and the rectangle list
 * beside it agree. Index hits are positions in that list, which follows scene order. A segment
 * check takes a query box to find candidates and a SegmentTest that points at the rectangles, so
 * the set has to outlive the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "lumaret/router/obstacle_set.hpp"

namespace lumaret::router {
namespace {

// The ids 7, 3 and 5 are deliberately unlike the positions: the query around x 100 must answer 1,
// the position, and not the id 3.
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
    // The leftover 9 shows that a query clears its output before filling it.
    std::vector<std::uint32_t> hits{9};
    set.index.query(BoxD{0, 0, 1, 1}, hits);
    EXPECT_TRUE(hits.empty());
}

// Axis 1 is a horizontal segment at a fixed y, axis 0 a vertical one at a fixed x. A margin of 3
// grows the box's side from 10 to 13, so y 12 is blocked while y 13 only touches the grown border
// and is free.
TEST(ObstacleSetTest, BlocksSegmentAgainstGrownRectangles) {
    Scene scene;
    scene.nodes = {{1, Box{0, 0, 10, 10}}, {2, Box{100, 0, 110, 10}},
                   {3, Box{50, 50, 60, std::numeric_limits<float>::infinity()}}};
    const ObstacleSet set = build_obstacle_set(scene);
    struct Case {
        const char* name;
        int axis;
        double coordinate, from, to, margin;
        bool blocked;
    };
    const std::vector<Case> cases = {
        {"horizontal through a box", 1, 5, -20, 20, 0, true},
        {"horizontal along a box's border", 1, 10, -20, 20, 0, false},
        {"horizontal in the margin band", 1, 12, -20, 20, 3, true},
        {"horizontal just outside the margin", 1, 13, -20, 20, 3, false},
        {"vertical through the second box", 0, 105, -5, 5, 0, true},
        {"vertical in the gap", 0, 50, -5, 5, 0, false},
        {"an unbounded box is always tested", 0, 55, 1000, 2000, 0, true},
    };
    for (const Case& c : cases) {
        const SegmentTest test{c.axis, c.coordinate, c.from, c.to, c.margin, &set.rectangles};
        const BoxD query = segment_box(c.axis, c.coordinate, c.from, c.to, c.margin);
        EXPECT_EQ(set.index.blocks_segment(query, test), c.blocked) << c.name;
        // A NaN query box tests every rectangle and answers the same.
        const BoxD nan{std::numeric_limits<double>::quiet_NaN(), 0, 0, 0};
        EXPECT_EQ(set.index.blocks_segment(nan, test), c.blocked) << c.name;
    }
}

}  // namespace
}  // namespace lumaret::router
