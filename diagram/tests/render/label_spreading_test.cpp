/*
 * Checks how overlapping edge labels are pushed apart, first against each other and then off a
 * node box. Each case builds slots with the slot helper, passes them to spread_labels with an
 * options struct, and reads the results back by input index. The same slots then go into
 * label_spread_signature, which must repeat for equal input and change when a slot changes.
 */
#include "diagram/render/label_spreading.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace diagram;
using namespace diagram::render;

// The size is a half extent: two labels at one point overlap by 10 vertically, not 5. With the
// direction (1, 0), a room of 0 leaves only the sideways move.
EdgeLabelSlot slot(std::uint64_t id, glm::vec2 anchor, float room = 0.0f, int group = 0) {
    EdgeLabelSlot s;
    s.edge_id = id;
    s.anchor = anchor;
    s.size = {10, 5};
    s.direction = {1, 0};
    s.room_before = room;
    s.room_after = room;
    s.group = group;
    return s;
}

TEST(LabelSpreading, SidewaysWhenThereIsNoRoom) {
    LabelSpreadOptions o;
    o.gap = 0.0f;
    // Edge 2 is given first on purpose. Results keep the input order, so r[1] is edge 1, while the
    // ids decide which label takes the positive side.
    const EdgeLabelSlot slots[] = {slot(2, {0, 0}), slot(1, {0, 0})};
    LabelSpreadStats stats;
    std::vector<SpreadLabel> r = spread_labels(slots, 2, nullptr, 0, o, &stats);
    ASSERT_EQ(r.size(), 2u);
    // Edge 1 comes first: it moves along +normal (0, 1) by half the overlap.
    EXPECT_NEAR(r[1].position.y, 5.0f, 1e-4f);
    EXPECT_NEAR(r[0].position.y, -5.0f, 1e-4f);
    EXPECT_EQ(stats.moved, 2);
    EXPECT_TRUE(r[0].moved && r[1].moved);
}

TEST(LabelSpreading, SlidesAlongTheSegmentWhenCheaper) {
    LabelSpreadOptions o;
    o.gap = 0.0f;
    const EdgeLabelSlot slots[] = {slot(1, {0, 0}, 50.0f), slot(2, {16, 0}, 50.0f)};
    std::vector<SpreadLabel> r = spread_labels(slots, 2, nullptr, 0, o, nullptr);
    // x overlap 4 is smaller than y overlap 10: each slides 2 apart.
    EXPECT_NEAR(r[0].position.x, -2.0f, 1e-4f);
    EXPECT_NEAR(r[1].position.x, 18.0f, 1e-4f);
    EXPECT_NEAR(r[0].position.y, 0.0f, 1e-4f);
}

TEST(LabelSpreading, GroupsDisabledRunsAndSignatures) {
    LabelSpreadOptions o;
    const EdgeLabelSlot apart[] = {slot(1, {0, 0}, 0, 1), slot(2, {0, 0}, 0, 2)};
    std::vector<SpreadLabel> r = spread_labels(apart, 2, nullptr, 0, o, nullptr);
    EXPECT_FALSE(r[0].moved || r[1].moved);
    // With no iterations the labels keep their anchors even though they coincide. The count is set
    // back before the signatures are taken.
    o.max_iterations = 0;
    const EdgeLabelSlot same[] = {slot(1, {0, 0}), slot(2, {0, 0})};
    r = spread_labels(same, 2, nullptr, 0, o, nullptr);
    EXPECT_EQ(r[0].position, glm::vec2(0, 0));
    o.max_iterations = 24;
    const std::uint64_t ids[] = {1, 2};
    const std::uint64_t a = label_spread_signature(same, 2, nullptr, 0, ids, 2, o);
    EXPECT_EQ(a, label_spread_signature(same, 2, nullptr, 0, ids, 2, o));
    EdgeLabelSlot changed[] = {same[0], same[1]};
    changed[1].room_after = 3.0f;
    EXPECT_NE(a, label_spread_signature(changed, 2, nullptr, 0, ids, 2, o));

    // An obstacle pushes a label off it.
    const LabelObstacle box{{0, 0}, {20, 3}};
    // The label must clear the box by the sum of the half heights, 3 + 5 = 8. The check takes the
    // absolute value, so either side will do.
    const EdgeLabelSlot one[] = {slot(1, {0, 0})};
    o.gap = 0.0f;
    r = spread_labels(one, 1, &box, 1, o, nullptr);
    EXPECT_NEAR(std::abs(r[0].position.y), 8.0f, 1e-4f);

    std::unordered_map<std::uint32_t, glm::vec4> rects{{7, {10, 20, 30, 40}}};
    // Node 8 has no rectangle and is skipped. Node 7 goes from corner and size to centre and half
    // extent: 10 + 30 / 2 = 25 and 20 + 40 / 2 = 40.
    const std::uint32_t node_ids[] = {7, 8};
    std::vector<LabelObstacle> boxes;
    collect_node_boxes(node_ids, 2, rects, boxes);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].centre, glm::vec2(25, 40));
    EXPECT_EQ(boxes[0].half, glm::vec2(15, 20));
}

}  // namespace
