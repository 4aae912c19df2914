/*
 * Checks where a line leaves a box and how overlapping boxes are pushed apart around pinned ones.
 * The push tests build numbered boxes, name the pinned ones and read the returned map, which holds
 * new top-left corners for moved boxes and no entry for pinned ones. Boxes are 100 by 50 and the
 * gap is 10, so results can be worked out by hand.
 */
#include "diagram/render/node_settling.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "diagram/layout/layout_overrides.hpp"

namespace {

using diagram::common::BoxEntry;
using diagram::layout::LayoutResult;

// The ray starts at the box centre, (50, 25). A target on the centre gives no direction, so the
// centre itself comes back.
TEST(BoxEdgePoint, LeavesTheBoxTowardsTheTarget) {
    const diagram::layout::NodeBox box{0, 0, 100, 50, 0};
    EXPECT_EQ(diagram::common::box_edge_point_towards(box, {200, 25}), glm::vec2(100, 25));
    EXPECT_EQ(diagram::common::box_edge_point_towards(box, {50, 25}), glm::vec2(50, 25));
    EXPECT_EQ(diagram::common::box_edge_point_towards(box, {50, -100}), glm::vec2(50, 0));
}

TEST(PushApart, MovesAlongTheSmallerOverlapAwayFromTheOther) {
    struct Case {
        diagram::layout::NodeBox b;
        glm::vec2 expected;
    };
    // In the first row the bottom of box 1 at 50 plus the gap of 10 gives y = 60.
    const Case cases[] = {
        {{70, 40, 100, 50, 0}, {70, 60}},   // overlap 30 x 10: down by 20
        {{70, -40, 100, 50, 0}, {70, -60}},  // above the pinned box: up
        {{80, 30, 100, 50, 0}, {80, 60}},   // equal overlaps: vertical
        {{-80, 0, 100, 50, 0}, {-110, 0}},  // left of it: further left
    };
    for (const Case& c : cases) {
        std::vector<BoxEntry> boxes{{1, {0, 0, 100, 50, 0}}, {2, c.b}};
        const auto moved = diagram::common::push_apart_overlaps(boxes, 1, 10, 10);
        ASSERT_EQ(moved.count(2), 1u) << c.b.x << "," << c.b.y;
        EXPECT_EQ(moved.at(2), c.expected);
        EXPECT_EQ(moved.count(1), 0u);
    }
    // Sharing the edge x = 100 is no overlap, so no gap is enforced.
    std::vector<BoxEntry> touching{{1, {0, 0, 100, 50, 0}}, {2, {100, 0, 100, 50, 0}}};
    EXPECT_TRUE(diagram::common::push_apart_overlaps(touching, 1, 10, 10).empty());
    // Zero passes leave even an overlap of 90 by 50 in place.
    std::vector<BoxEntry> none{{1, {0, 0, 100, 50, 0}}, {2, {10, 0, 100, 50, 0}}};
    EXPECT_TRUE(diagram::common::push_apart_overlaps(none, 1, 0, 10).empty());
}

// Box 2 moves first, to 100 + 10. It then covers box 3 by 90 x 50, so box 3 goes down to 50 + 10
// instead of sideways.
TEST(PushApart, AChainSettlesOverPasses) {
    std::vector<BoxEntry> boxes{{1, {0, 0, 100, 50, 0}}, {2, {60, 0, 100, 50, 0}}, {3, {120, 0, 100, 50, 0}}};
    const auto moved = diagram::common::push_apart_overlaps(boxes, 1, 10, 10);
    EXPECT_EQ(moved.at(2), glm::vec2(110, 0));
    EXPECT_EQ(moved.at(3), glm::vec2(120, 60));

    std::vector<BoxEntry> pinned{{1, {0, 0, 100, 50, 0}}, {2, {60, 0, 100, 50, 0}}};
    EXPECT_TRUE(diagram::common::push_apart_overlaps_pinned(pinned, {1, 2}, 10, 10).empty());
    // A box pushed back and forth stops after the last pass.
    std::vector<BoxEntry> crowded;
    for (std::uint32_t i = 1; i <= 6; ++i) crowded.push_back({i, {0, 0, 100, 50, 0}});
    diagram::common::push_apart_overlaps(crowded, 1, 10, 10);
}

}  // namespace
