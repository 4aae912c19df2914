/*
 * Checks the steps that position a note: read its side, turn that side with the diagram's
 * direction, put the item beside its node, and push it off boxes it overlaps. The placement
 * settings are, in order, the gap to the left or right, the gap above or below, the gap kept after
 * a push, and the greatest number of pushes. Expected points are the item's top-left corner.
 */
#include "diagram/layout/note_placement.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "diagram/graph.hpp"

namespace diagram::layout {
namespace {

using S = ::layout::NotePlacementSide;

TEST(NoteSide, WrittenPositionsAndNotes) {
    // Written positions are numbered differently from the side enumeration: 0 is floating here,
    // and values above 4 fall back to it.
    EXPECT_EQ(note_side_index(0), S::floating);
    EXPECT_EQ(note_side_index(1), S::left);
    EXPECT_EQ(note_side_index(4), S::bottom);
    EXPECT_EQ(note_side_index(5), S::floating);
    EXPECT_EQ(note_side_index(6), S::floating);

    DiagramNode plain;
    EXPECT_EQ(note_side_of(plain), S::floating);
    DiagramNode note;
    NoteInfo& info = note.ensure_note_info();
    EXPECT_EQ(note_side_of(note), S::floating);  // floating, anchored to nothing
    info.anchors = {"a"};
    // With an anchor there is a node to stand beside, so an unplaced note goes to its right.
    EXPECT_EQ(note_side_of(note), S::right);  // floating but anchored
    info.side = NoteSide::Top;
    EXPECT_EQ(note_side_of(note), S::top);
    info.side = NoteSide::Left;
    EXPECT_EQ(note_side_of(note), S::left);
}

TEST(NoteSide, TurnsWithTheDirection) {
    using enum diagram::Direction;
    struct Case {
        S side;
        diagram::Direction direction;
        S expected;
    };
    const Case cases[] = {
        {S::left, top_bottom, S::left}, {S::left, left_right, S::top},
        {S::left, right_left, S::bottom}, {S::right, left_right, S::bottom},
        {S::right, right_left, S::top}, {S::top, left_right, S::left},
        {S::top, bottom_top, S::bottom}, {S::bottom, bottom_top, S::top},
        {S::bottom, right_left, S::right}, {S::floating, left_right, S::floating},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rotate_note_side(c.side, c.direction), c.expected)
            << static_cast<int>(c.side) << " in direction " << static_cast<int>(c.direction);
}

TEST(PlaceBeside, EachSide) {
    const ui2::Rect node{100, 50, 40, 20};
    const NotePlacement settings{10, 5, 3, 8};
    const glm::vec2 item{20, 10};
    // Centred over the node: 100 + (40 - 20) / 2 = 110. Above it: 50 - 5 - 10 = 35.
    EXPECT_EQ(place_beside(node, item, S::top, settings), glm::vec2(110, 35));
    EXPECT_EQ(place_beside(node, item, S::bottom, settings), glm::vec2(110, 75));
    // Beside the node the tops line up at y 50, and x is 100 - 10 - 20 = 70.
    EXPECT_EQ(place_beside(node, item, S::left, settings), glm::vec2(70, 50));
    EXPECT_EQ(place_beside(node, item, S::right, settings), glm::vec2(150, 50));
    EXPECT_EQ(place_beside(node, item, S::floating, settings), glm::vec2(150, 50));
}

TEST(PushClear, MovesDownBesideAndRightAboveOrBelow) {
    const NotePlacement settings{10, 10, 5, 8};
    const std::vector<ui2::Rect> boxes = {{0, 0, 30, 30}, {0, 40, 30, 30}};
    // Beside: down past the first box, then past the second it now meets.
    EXPECT_EQ(push_clear_of_boxes({10, 10}, {10, 10}, S::right, boxes, settings), glm::vec2(10, 75));
    // Above or below: to the right past the box.
    EXPECT_EQ(push_clear_of_boxes({10, 10}, {10, 10}, S::top, boxes, settings), glm::vec2(35, 10));
}

TEST(PushClear, NoBoxesLimitZeroAndTouchingLeaveThePosition) {
    const NotePlacement settings{10, 10, 5, 8};
    const std::vector<ui2::Rect> touching = {{0, 0, 30, 30}};
    EXPECT_EQ(push_clear_of_boxes({5, 5}, {10, 10}, S::right, {}, settings), glm::vec2(5, 5));
    // x 30 is the box's right edge; a shared edge is no overlap.
    EXPECT_EQ(push_clear_of_boxes({30, 0}, {10, 10}, S::right, touching, settings), glm::vec2(30, 0));
    NotePlacement no_push = settings;
    no_push.push_limit = 0;
    EXPECT_EQ(push_clear_of_boxes({5, 5}, {10, 10}, S::right, touching, no_push), glm::vec2(5, 5));
}

TEST(PushClear, StopsAtThePushLimitEvenWhenStillOverlapping) {
    const NotePlacement settings{0, 0, 0, 3};
    const std::vector<ui2::Rect> stack = {{0, 0, 20, 10}, {0, 10, 20, 10}, {0, 20, 20, 10}, {0, 30, 20, 10}};
    // Three pushes of 10 end at y 30, still inside the fourth box.
    EXPECT_EQ(push_clear_of_boxes({5, 0}, {5, 5}, S::left, stack, settings), glm::vec2(5, 30));
}

}  // namespace
}  // namespace diagram::layout
