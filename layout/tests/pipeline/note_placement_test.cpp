/*
 * Checks how a note finds its place next to a node. A side is read from the note, can be turned to
 * suit the diagram direction, and then gives a position through place_beside. push_clear_of_boxes
 * moves that position off other boxes, in steps bounded by the push limit. The tests call these
 * steps one by one, with numbers small enough to work out by hand.
 */
#include "layout/pipeline/note_placement.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "diagram/graph.hpp"

namespace diagram::layout {
namespace {

TEST(NoteSide, WrittenPositionsAndNotes) {
    // Written positions 1 to 4 name sides; 0 and numbers past 4 fall back to floating.
    EXPECT_EQ(note_side_index(0), kNoteSideFloating);
    EXPECT_EQ(note_side_index(1), kNoteSideLeft);
    EXPECT_EQ(note_side_index(4), kNoteSideBottom);
    EXPECT_EQ(note_side_index(5), kNoteSideFloating);
    EXPECT_EQ(note_side_index(6), kNoteSideFloating);

    DiagramNode plain;
    EXPECT_EQ(note_side_of(plain), kNoteSideFloating);
    DiagramNode note;
    // info refers to data inside note, so the edits below change what note_side_of sees.
    NoteInfo& info = note.ensure_note_info();
    EXPECT_EQ(note_side_of(note), kNoteSideFloating);  // floating, anchored to nothing
    info.anchors = {"a"};
    EXPECT_EQ(note_side_of(note), kNoteSideRight);  // floating but anchored
    info.side = NoteSide::Top;
    EXPECT_EQ(note_side_of(note), kNoteSideTop);
    info.side = NoteSide::Left;
    EXPECT_EQ(note_side_of(note), kNoteSideLeft);
}

TEST(NoteSide, TurnsWithTheDirection) {
    using enum diagram::Direction;
    struct Case {
        std::uint8_t side;
        diagram::Direction direction;
        std::uint8_t expected;
    };
    // left_right swaps the axes (left to top, right to bottom, top to left). right_left also flips
    // one of them, so left goes to bottom, and bottom_top exchanges top and bottom. Floating has
    // no direction to turn.
    const Case cases[] = {
        {kNoteSideLeft, top_bottom, kNoteSideLeft}, {kNoteSideLeft, left_right, kNoteSideTop},
        {kNoteSideLeft, right_left, kNoteSideBottom}, {kNoteSideRight, left_right, kNoteSideBottom},
        {kNoteSideRight, right_left, kNoteSideTop}, {kNoteSideTop, left_right, kNoteSideLeft},
        {kNoteSideTop, bottom_top, kNoteSideBottom}, {kNoteSideBottom, bottom_top, kNoteSideTop},
        {kNoteSideBottom, right_left, kNoteSideRight}, {kNoteSideFloating, left_right, kNoteSideFloating},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rotate_note_side(c.side, c.direction), c.expected)
            << int(c.side) << " in direction " << static_cast<int>(c.direction);
}

TEST(PlaceBeside, EachSide) {
    const ui2::Rect node{100, 50, 40, 20};
    // The first two values are the gaps in x and y. Left gives x = 100 - 10 - 20 = 70 and top
    // gives y = 50 - 5 - 10 = 35. Above and below, the item is centred on the node; at the sides,
    // the tops line up.
    const NotePlacement settings{10, 5, 3, 8};
    const glm::vec2 item{20, 10};
    EXPECT_EQ(place_beside(node, item, kNoteSideTop, settings), glm::vec2(110, 35));
    EXPECT_EQ(place_beside(node, item, kNoteSideBottom, settings), glm::vec2(110, 75));
    EXPECT_EQ(place_beside(node, item, kNoteSideLeft, settings), glm::vec2(70, 50));
    EXPECT_EQ(place_beside(node, item, kNoteSideRight, settings), glm::vec2(150, 50));
    EXPECT_EQ(place_beside(node, item, kNoteSideFloating, settings), glm::vec2(150, 50));
}

TEST(PushClear, MovesDownBesideAndRightAboveOrBelow) {
    const NotePlacement settings{10, 10, 5, 8};
    const std::vector<ui2::Rect> boxes = {{0, 0, 30, 30}, {0, 40, 30, 30}};
    // Beside: down past the first box, then past the second it now meets.
    EXPECT_EQ(push_clear_of_boxes({10, 10}, {10, 10}, kNoteSideRight, boxes, settings), glm::vec2(10, 75));
    // Above or below: to the right past the box.
    EXPECT_EQ(push_clear_of_boxes({10, 10}, {10, 10}, kNoteSideTop, boxes, settings), glm::vec2(35, 10));
}

TEST(PushClear, NoBoxesLimitZeroAndTouchingLeaveThePosition) {
    const NotePlacement settings{10, 10, 5, 8};
    const std::vector<ui2::Rect> touching = {{0, 0, 30, 30}};
    EXPECT_EQ(push_clear_of_boxes({5, 5}, {10, 10}, kNoteSideRight, {}, settings), glm::vec2(5, 5));
    // The item starts at x = 30, exactly where the box ends; a shared border does not count as
    // overlap.
    EXPECT_EQ(push_clear_of_boxes({30, 0}, {10, 10}, kNoteSideRight, touching, settings), glm::vec2(30, 0));
    NotePlacement no_push = settings;
    no_push.push_limit = 0;
    EXPECT_EQ(push_clear_of_boxes({5, 5}, {10, 10}, kNoteSideRight, touching, no_push), glm::vec2(5, 5));
}

TEST(PushClear, StopsAtThePushLimitEvenWhenStillOverlapping) {
    const NotePlacement settings{0, 0, 0, 3};
    const std::vector<ui2::Rect> stack = {{0, 0, 20, 10}, {0, 10, 20, 10}, {0, 20, 20, 10}, {0, 30, 20, 10}};
    // Three pushes take y from 0 to 10, 20 and 30, where the fourth box still covers the item.
    EXPECT_EQ(push_clear_of_boxes({5, 0}, {5, 5}, kNoteSideLeft, stack, settings), glm::vec2(5, 30));
}

}  // namespace
}  // namespace diagram::layout
