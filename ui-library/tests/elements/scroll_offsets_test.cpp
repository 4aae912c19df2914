// Scroll offsets, extents and scrolling descendants into view.

#include <gtest/gtest.h>

#include "element_fixtures.hpp"
#include "ui2/elements/scroll_offsets.hpp"

namespace {

using namespace ui2;
using ui2_elements_test::make_box;

// A vertical scroll container 100 x 200 at (0, 0) with 10 px of padding at top
// and bottom, an item inside it and a grandchild of the item.
class ScrollFixture : public ::testing::Test {
protected:
    void SetUp() override {
        box = make_box(ctx, "box", 0, {0, 0}, {100, 200});
        ctx.find_element(box)->padding = {0, 10, 0, 10};
        ScrollTrait s;
        // Bit 1 turns on vertical scrolling; the horizontal test further down uses 2 for the other
        // axis.
        s.flags = 1;
        ctx.set_trait<ScrollTrait>(box, std::move(s));
        item = make_box(ctx, "item", box, {0, 10}, {100, 40});
        inner = make_box(ctx, "inner", item, {5, 15}, {10, 10});
        ctx.update_layout();  // no layout services: just consumes the pending request
        // 300 of content in 200 of view leaves 100 of vertical travel and none sideways. This
        // comes after update_layout, so the request left pending at the end is the one raised by
        // the box becoming scrollable.
        set_scroll_extent(ctx, box, {100, 300}, {100, 200});
    }
    ScrollTrait& scroll() { return ctx.trait<ScrollTrait>(box); }
    // Computed positions are absolute: inner is at y 15 within an item at y 10. Scrolling
    // therefore has to shift every descendant by the same amount, not just the direct children.
    float item_y() { return ctx.find_element(item)->computed_position.y; }
    float inner_y() { return ctx.find_element(inner)->computed_position.y; }

    UIContext ctx;
    ElementId box = 0, item = 0, inner = 0;
};

TEST_F(ScrollFixture, OffsetIsClampedAndContentFollows) {
    EXPECT_EQ(scroll().max_offset, glm::vec2(0, 100));
    struct Case {
        glm::vec2 requested;
        glm::vec2 stored;
    };
    const Case cases[] = {
        {{0, 150}, {0, 100}},  // beyond the content
        {{0, -20}, {0, 0}},    // before it
        {{40, 30}, {0, 30}},   // horizontal scrolling is off
        {{0, 30}, {0, 30}},    // unchanged
    };
    // The cases run in sequence on one box, each starting from the offset the previous one left
    // (0, 100, 0, 30), so the expected movement is the difference between stored and previous
    // offset. The first case moves the item from 10 to -90.
    for (const Case& c : cases) {
        const glm::vec2 before = scroll().offset;
        const float item_before = item_y(), inner_before = inner_y();
        set_scroll_offset(ctx, box, c.requested);
        EXPECT_EQ(scroll().offset, c.stored) << c.requested.y;
        const float moved = c.stored.y - before.y;
        EXPECT_FLOAT_EQ(item_y(), item_before - moved);
        EXPECT_FLOAT_EQ(inner_y(), inner_before - moved);
    }
}

TEST_F(ScrollFixture, SetOffsetResetsVelocity) {
    scroll().velocity = {3, 4};
    // The offset is already 0, so this shows that the velocity is cleared even when nothing
    // scrolls.
    set_scroll_offset(ctx, box, {0, 0});
    EXPECT_EQ(scroll().velocity, glm::vec2(0));
}

TEST_F(ScrollFixture, ShrinkingTheContentClampsAndAsksForLayoutOnce) {
    EXPECT_TRUE(ctx.layout_pending());  // became scrollable in SetUp
    ctx.update_layout();
    // A scroll within range shifts the computed positions directly and must not request a layout.
    set_scroll_offset(ctx, box, {0, 80});
    ASSERT_FALSE(ctx.layout_pending());
    const uint32_t version = ctx.structure_version();
    const float item_before = item_y();

    // 150 of content fits into 200 of view, so the maximum becomes 0 rather than -50 and the
    // offset of 80 is pulled back to 0.
    set_scroll_extent(ctx, box, {100, 150}, {100, 200});
    EXPECT_EQ(scroll().max_offset, glm::vec2(0, 0));
    EXPECT_EQ(scroll().offset, glm::vec2(0, 0));
    EXPECT_TRUE(ctx.layout_pending());  // no longer scrollable
    EXPECT_GT(ctx.structure_version(), version);
    EXPECT_FLOAT_EQ(item_y(), item_before);  // descendants wait for the next layout

    ctx.update_layout();
    const uint32_t settled = ctx.structure_version();
    // Reporting the same extent again changes nothing. If it raised a request, a caller that
    // reports extents after each layout would never settle.
    set_scroll_extent(ctx, box, {100, 150}, {100, 200});
    EXPECT_FALSE(ctx.layout_pending());
    EXPECT_EQ(ctx.structure_version(), settled);
}

TEST_F(ScrollFixture, NegativeVisibleSizeCountsAsZero) {
    // The visible size of -10 is treated as 0, so the maximum equals the content size; plain
    // subtraction would give 60 and 310. The maximum is kept for both axes although this box
    // scrolls vertically.
    set_scroll_extent(ctx, box, {50, 300}, {-10, -10});
    EXPECT_EQ(scroll().max_offset, glm::vec2(50, 300));
}

TEST_F(ScrollFixture, ScrollIntoView) {
    // An item past the lower edge is brought up so that its end plus margin meets that edge: 150 +
    // 40 + 5 - 180 = 15. One above the view gets its start minus the margin: 50 - 5 = 45. One
    // taller than the view shows its start. Results are clamped to 0 and 100, so 250 + 40 + 4 -
    // 180 = 114 becomes 100.
    struct Case {
        const char* name;
        float start_offset;
        float item_top;  // in content coordinates
        float item_height;
        // Aligns the end even when the item is already in view: 200 + 40 + 10 - 180 = 70.
        bool align_end;
        float margin;
        // The expected return value. It is false when clamping leads back to the same offset, or
        // when the target lies within half a pixel: 100 + 40 + 70 - 180 = 30 against 30.2.
        bool changed;
        float offset;
    };
    // Visible extent 180 (200 minus the padding).
    const Case cases[] = {
        {"visible already", 0, 20, 40, false, 0, false, 0},
        {"below the view", 0, 250, 40, false, 4, true, 100},  // clamped to max
        {"end to the bottom edge", 0, 150, 40, false, 5, true, 15},
        {"above the view", 90, 50, 20, false, 5, true, 45},
        {"taller than the view shows its start", 50, 40, 250, false, 0, true, 40},
        {"align end moves a visible item too", 90, 200, 40, true, 10, true, 70},
        {"align end before the start stays at 0", 0, 100, 40, true, 10, false, 0},
        {"align end within half a pixel", 30.2f, 100, 40, true, 70, false, 30.2f},
    };
    for (const Case& c : cases) {
        // The offset has to be set before the item is placed, because setting it moves the item as
        // well.
        set_scroll_offset(ctx, box, {0, c.start_offset});
        Element* e = ctx.find_element(item);
        // Place the item where its content position is item_top at this offset.
        e->computed_position.y = 10 + c.item_top - c.start_offset;
        e->computed_size.y = c.item_height;
        EXPECT_EQ(scroll_into_view(ctx, item, c.align_end, c.margin), c.changed) << c.name;
        EXPECT_FLOAT_EQ(scroll().offset.y, c.offset) << c.name;
        if (c.changed) {
            EXPECT_FLOAT_EQ(item_y(), 10 + c.item_top - c.offset) << c.name;
        }
    }
}

TEST_F(ScrollFixture, ScrollIntoViewWithoutContainer) {
    const ElementId loose = make_box(ctx, "loose", 0, {0, 500}, {10, 10});
    // A missing scroll ancestor and an id that was never created both give false instead of
    // failing.
    EXPECT_FALSE(scroll_into_view(ctx, loose, false, 0));
    EXPECT_FALSE(scroll_into_view(ctx, 999, false, 0));
    EXPECT_FALSE(scroll_into_view(ctx, box, false, 0));  // the container itself is not inside one
}

TEST_F(ScrollFixture, ScrollByMovesOnlyLiveScrollContainers) {
    scroll_by(ctx, box, {0, 0});
    EXPECT_FLOAT_EQ(item_y(), 10);
    scroll_by(ctx, box, {0, 25});
    // Scrolling down by 25 moves content up: the item from 10 to -15 and inner from 15 to -10.
    EXPECT_FLOAT_EQ(item_y(), -15);
    EXPECT_FLOAT_EQ(inner_y(), -10);

    scroll_by(ctx, item, {0, 25});  // no scroll bit
    EXPECT_FLOAT_EQ(inner_y(), -10);
    ctx.destroy(box);
    scroll_by(ctx, box, {0, 25});  // dead: nothing, no crash
}

TEST_F(ScrollFixture, OwnScrollbarsStayAndThumbsAreRefreshed) {
    // The bar is a child of the box just like the item, but as the box's own scrollbar it must
    // keep its place while the content moves by 40.
    const ElementId bar = make_box(ctx, "bar", box, {92, 0}, {8, 200});
    ScrollbarTrait b;
    b.axis = ui2::ScrollbarAxis::Vertical;
    b.container = box;
    b.thumb = {92, 0, 8, 40};
    ctx.set_trait<ScrollbarTrait>(bar, std::move(b));
    std::vector<ElementId> refreshed;
    // The hook receives the id of the scrolled container, not that of the bar.
    set_scrollbar_thumb_refresh(ctx, [&](UIContext&, ElementId id) { refreshed.push_back(id); });

    set_scroll_offset(ctx, box, {0, 40});
    EXPECT_FLOAT_EQ(ctx.find_element(bar)->computed_position.y, 0);
    EXPECT_FLOAT_EQ(ctx.trait<ScrollbarTrait>(bar).thumb.y, 0);
    EXPECT_FLOAT_EQ(item_y(), -30);
    EXPECT_EQ(refreshed, std::vector<ElementId>{box});

    set_scroll_offset(ctx, box, {0, 40});  // no change, no refresh
    EXPECT_EQ(refreshed.size(), 1u);
}

TEST(ScrollOffsets, HorizontalAxisUsesWidthAndSidePadding) {
    UIContext ctx;
    const ElementId row = make_box(ctx, "row", 0, {50, 0}, {100, 30});
    ctx.find_element(row)->padding = {5, 7, 5, 7};
    ScrollTrait s;
    s.flags = 2;
    ctx.set_trait<ScrollTrait>(row, std::move(s));
    // The maximum is 400 - 90 = 310 across and 300 - 16 = 284 down, although flag 2 leaves
    // vertical scrolling off.
    set_scroll_extent(ctx, row, {400, 300}, {90, 16});
    EXPECT_EQ(ctx.trait<ScrollTrait>(row).max_offset, glm::vec2(310, 284));
    // Content x 150, 20 wide; visible 90 from x 55.
    const ElementId cell = make_box(ctx, "cell", row, {50 + 5 + 150, 7}, {20, 300});
    // The cell ends at 150 + 20 = 170 in content coordinates, so 170 - 90 = 80 brings its end to
    // the right edge. Its height of 300 exceeds the view, but the vertical axis is ignored.
    EXPECT_TRUE(scroll_into_view(ctx, cell, false, 0));
    EXPECT_EQ(ctx.trait<ScrollTrait>(row).offset, glm::vec2(80, 0));  // vertical is off
    EXPECT_FLOAT_EQ(ctx.find_element(cell)->computed_position.x, 205 - 80);
    EXPECT_FLOAT_EQ(ctx.find_element(cell)->computed_position.y, 7);
}

TEST(ScrollOffsets, MissingTraitsDoNothing) {
    UIContext ctx;
    const ElementId plain = ctx.create("plain", 0);
    set_scroll_extent(ctx, plain, {10, 10}, {5, 5});
    set_scroll_offset(ctx, plain, {1, 1});
    set_scroll_extent(ctx, 4242, {10, 10}, {5, 5});
    // The calls must not create a ScrollTrait on an element that had none.
    EXPECT_FALSE(ctx.has_trait<ScrollTrait>(plain));
}

}  // namespace
