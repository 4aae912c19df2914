// Satellites placed beside their targets.

#include "ui2/core/anchoring.hpp"

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"

using ui2_test::LogCapture;
#include "ui2/core/context.hpp"

namespace {

using ui2::AnchorSide;
using ui2::ElementId;

// Checks anchoring from the bare arithmetic up to whole trees. Tables of cases run place_anchored
// against one 800 x 600 viewport, first for side and position, then for the tail offset. The
// AnchorUpdate tests then resolve a satellite's trait through update_anchors and read the result
// back from computed positions and anchor_tail_point. Their SetUp writes computed positions and
// sizes by hand, so no layout pass has to run first. The last tests call shift_subtree_positions
// directly, to pin down which descendants move and how deep the walk goes.
const glm::vec2 kViewport{800.0f, 600.0f};

// Positions follow from target, gap and alignment. For "below centred", x is 200 + (100 - 60) *
// 0.5 = 220 and y is 100 + 30 + 4 = 134. Above and Below use align.x, Left and Right use align.y:
// "left" gives y = 100 + (50 - 20) * 0.5 = 115.
TEST(PlaceAnchored, SidesFlipsAndClamps) {
    struct Case {
        // tp and ts are the target's position and size, ss is the satellite's size.
        const char* name;
        glm::vec2 tp, ts, ss;
        AnchorSide side;
        glm::vec2 align;
        float gap;
        AnchorSide want_side;
        glm::vec2 want_pos;
    };
    using enum AnchorSide;
    // A side flips when the satellite would leave the viewport on it. Below at y 570 would end at
    // 570 + 20 + 4 + 20 = 614, past 600, so it goes above at 570 - 4 - 20 = 546. Along the other
    // axis the position is clamped: the 900 wide satellite would start at 100 + (50 - 900) * 0.5 =
    // -325 and is held at 0.
    const Case cases[] = {
        {"below centred", {200, 100}, {100, 30}, {60, 20}, Below, {0.5f, 0.5f}, 4, Below, {220, 134}},
        {"unset is below", {200, 100}, {100, 30}, {60, 20}, Unset, {0.5f, 0.5f}, 4, Below, {220, 134}},
        {"above", {200, 100}, {100, 30}, {60, 20}, Above, {0.0f, 0.0f}, 4, Above, {200, 76}},
        {"below flips above", {200, 570}, {100, 20}, {60, 20}, Below, {0, 0}, 4, Above, {200, 546}},
        {"above flips below", {200, 5}, {100, 20}, {60, 20}, Above, {0, 0}, 4, Below, {200, 29}},
        {"left", {300, 100}, {50, 50}, {40, 20}, Left, {0, 0.5f}, 2, Left, {258, 115}},
        {"left flips right", {10, 100}, {50, 50}, {40, 20}, Left, {0, 0}, 2, Right, {62, 100}},
        {"right flips left", {740, 100}, {50, 50}, {40, 20}, Right, {0, 0}, 2, Left, {698, 100}},
        {"wider than viewport", {100, 100}, {50, 50}, {900, 20}, Below, {0.5f, 0}, 0, Below, {0, 150}},
        // Unknown sides get a defined placement: that of Below.
        {"side 7", {200, 100}, {100, 30}, {60, 20}, static_cast<AnchorSide>(7), {0.5f, 0.5f}, 4, Below, {220, 134}},
        {"side -1", {200, 570}, {100, 20}, {60, 20}, static_cast<AnchorSide>(-1), {0, 0}, 4, Above, {200, 546}},
    };
    for (const Case& c : cases) {
        // The last argument is corner radius and tail width. Both are zero here because these
        // cases check side and position, not the tail.
        const auto p = ui2::place_anchored(c.tp, c.ts, c.ss, kViewport, c.side, c.align, c.gap, {0, 0});
        EXPECT_EQ(p.side, c.want_side) << c.name;
        EXPECT_EQ(p.position, c.want_pos) << c.name;
    }
}

// The offset runs from the satellite's left edge to the target's centre, then is limited to radius
// plus half the tail, 8 + 6 = 14, from either end. With target_x 790 the satellite is pushed back
// to x = 700, so the centre lies at 90 and is cut to 86. At width 27 the limits would cross, 14
// against 13, so the tail goes to the middle, 13.5.
TEST(PlaceAnchored, TailKeepsClearOfCorners) {
    struct Case {
        float target_x;
        float align;
        float satellite_w;
        float want;
    };
    // Tail 12 wide, radius 8: the offset stays within [14, w - 14].
    const Case cases[] = {
        {300, 0.5f, 100, 50},   // centred under the target
        {300, 0.0f, 100, 14},   // target centre at the satellite's left edge
        {790, 0.0f, 100, 86},   // satellite clamped to the viewport's right edge
        {300, 0.0f, 27, 13.5f}, // narrower than 28: centred
    };
    for (const Case& c : cases) {
        // The target is zero wide, so target_x is also its centre.
        const auto p = ui2::place_anchored({c.target_x, 100}, {0, 10}, {c.satellite_w, 20}, kViewport,
                                           AnchorSide::Below, {c.align, 0}, 0, {8.0f, 12.0f});
        EXPECT_FLOAT_EQ(p.tail_offset, c.want) << c.target_x << " " << c.align;
    }
}

class AnchorUpdate : public testing::Test {
protected:
    // The child's position (3, 4) is absolute, and it differs from its parent's so that a move of
    // the whole subtree can be told from a plain copy of the satellite's position.
    void SetUp() override {
        target = ctx.create("target", 0);
        satellite = ctx.create("sat", 0);
        child = ctx.create("child", satellite);
        ui2::Element* t = ctx.find_element(target);
        t->computed_position = {200, 100};
        t->computed_size = {100, 30};
        ctx.find_element(satellite)->computed_size = {60, 20};
        ctx.find_element(child)->computed_position = {3, 4};
    }
    // Uses the same sizes, gap and alignment as the "below centred" row, so a placed satellite
    // lands at (220, 134).
    void anchor(ElementId to) {
        ui2::AnchorToElementTrait a;
        a.target = to;
        a.side = AnchorSide::Below;
        a.gap = 4;
        a.align = {0.5f, 0.5f};
        a.tail_size = {12, 6};
        a.tail = std::make_shared<ui2::AnchorTailCell>();
        ctx.set_trait(satellite, std::move(a));
    }

    // Members are destroyed in reverse order, so the log capture outlives the context.
    LogCapture log;
    ui2::UIContext ctx;
    ElementId target = 0, satellite = 0, child = 0;
};

// The satellite goes from (0, 0) to (220, 134), and the child moves by the same amount, from (3,
// 4) to (223, 138). The tail point sits on the satellite's top edge at the target's centre, 200 +
// 100 / 2 = 250, and its direction points up, back towards the target.
TEST_F(AnchorUpdate, PlacesAndMovesTheSubtree) {
    anchor(target);
    EXPECT_TRUE(ctx.update_anchors());
    EXPECT_EQ(ctx.find_element(satellite)->computed_position, glm::vec2(220, 134));
    EXPECT_EQ(ctx.find_element(child)->computed_position, glm::vec2(223, 138));
    EXPECT_FALSE(ctx.update_anchors());  // nothing moved the second time
    const auto tail = ctx.anchor_tail_point(satellite);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->side, AnchorSide::Below);
    EXPECT_EQ(tail->point, glm::vec2(250, 134));
    EXPECT_EQ(tail->direction, glm::vec2(0, -1));
    EXPECT_EQ(tail->tail_width, 12.0f);
}

// A bad target is reported on the first update and stays quiet on the next, so an anchor resolved
// on every update doesn't flood the log. In both cases there is no tail point to draw.
TEST_F(AnchorUpdate, SelfAndMissingTargetsWarnOnce) {
    anchor(satellite);
    ctx.update_anchors();
    ctx.update_anchors();
    EXPECT_EQ(log.count_containing("AnchorToElementTrait on 'sat': target is itself -- skipping"), 1u);
    EXPECT_FALSE(ctx.anchor_tail_point(satellite));

    anchor(target);
    // The flag is cleared so that the destroyed target can be reported in its own right.
    ctx.trait<ui2::AnchorToElementTrait>(satellite).warned = false;
    ctx.update_anchors();
    // Taken while the target still exists. After the destroy the satellite must keep this position
    // rather than fall back to the origin.
    const glm::vec2 placed = ctx.find_element(satellite)->computed_position;
    ctx.destroy(target);
    EXPECT_FALSE(ctx.update_anchors());
    ctx.update_anchors();
    EXPECT_EQ(log.count_containing("is destroyed/invalid -- satellite freezes at its last position"), 1u);
    EXPECT_EQ(ctx.find_element(satellite)->computed_position, placed);
    EXPECT_FALSE(ctx.anchor_tail_point(satellite));
}

TEST_F(AnchorUpdate, InactiveSatellitesAreSkipped) {
    anchor(target);
    ctx.set_active(satellite, false);
    EXPECT_FALSE(ctx.update_anchors());
    EXPECT_EQ(ctx.find_element(satellite)->computed_position, glm::vec2(0, 0));
}

// Shifts everything below box by -30 without moving box itself. What belongs to the box's frame
// stays put: the overlay child, and the bar whose trait names box. A bar that belongs to a nested
// element travels with the content, and its track and thumb rectangles must move too, from 5 to
// -25, since they are stored apart from the element's position.
TEST(ShiftSubtree, SkipsOverlaysAndOwnBars) {
    LogCapture log;
    ui2::UIContext ctx;
    const ElementId box = ctx.create("box", 0);
    const ElementId content = ctx.create("content", box);
    const ElementId grandchild = ctx.create("gc", content);
    ui2::Element over;
    over.overlay = true;
    const ElementId overlay = ctx.create(std::move(over), box);
    const ElementId own_bar = ctx.create("bar", box);
    ctx.set_trait(own_bar,
                  ui2::ScrollbarTrait{ui2::ScrollbarAxis::Vertical, box, {10, 10, 6, 100}, {10, 10, 6, 20}, true});
    const ElementId nested = ctx.create("nested", content);
    const ElementId nested_bar = ctx.create("nbar", nested);
    ctx.set_trait(nested_bar,
                  ui2::ScrollbarTrait{ui2::ScrollbarAxis::Vertical, nested, {5, 5, 6, 50}, {5, 5, 6, 20}, true});
    ctx.shift_subtree_positions(ctx.index_of(box), {0, -30}, box, 0);
    EXPECT_EQ(ctx.find_element(box)->computed_position, glm::vec2(0, 0));
    EXPECT_EQ(ctx.find_element(content)->computed_position, glm::vec2(0, -30));
    EXPECT_EQ(ctx.find_element(grandchild)->computed_position, glm::vec2(0, -30));
    EXPECT_EQ(ctx.find_element(overlay)->computed_position, glm::vec2(0, 0));
    EXPECT_EQ(ctx.find_element(own_bar)->computed_position, glm::vec2(0, 0));
    EXPECT_EQ(ctx.trait<ui2::ScrollbarTrait>(own_bar).track.y, 10.0f);
    EXPECT_EQ(ctx.trait<ui2::ScrollbarTrait>(nested_bar).track.y, -25.0f);
    EXPECT_EQ(ctx.trait<ui2::ScrollbarTrait>(nested_bar).thumb.y, -25.0f);
}

// The walk starts at depth 0 on ids[0] and moves the children of the element it stands on. At
// ids[64] the limit is reached, so ids[64] has already moved while ids[65] and those below it
// stay.
TEST(ShiftSubtree, StopsAtDepthSixtyFour) {
    LogCapture log;
    ui2::UIContext ctx;
    std::vector<ElementId> ids{ctx.create("c0", 0)};
    // In a fresh context the loop counter is also the element's slot index, which the expected "at
    // index 64" message relies on.
    for (int i = 1; i < 70; ++i) ids.push_back(ctx.create(ui2::Element{}, ids.back()));
    ctx.shift_subtree_positions(ctx.index_of(ids[0]), {1, 0}, 0, 0);
    EXPECT_EQ(ctx.find_element(ids[64])->computed_position.x, 1.0f);
    EXPECT_EQ(ctx.find_element(ids[65])->computed_position.x, 0.0f);
    EXPECT_EQ(log.count_containing("shift_subtree_positions: depth 64 exceeded at index 64"), 1u);
}

}  // namespace
