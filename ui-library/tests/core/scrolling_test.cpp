// Scroll offsets and scrolling into view.

#include <gtest/gtest.h>

#include "log_capture.hpp"
#include "ui2/core/context.hpp"

using ui2_core_test::LogCapture;

namespace {

using ui2::ElementId;

// A 200 by 200 box over content 300 high, which leaves 100 to scroll, with one row at y 50.
// Positions are on screen, so a row's y falls as the offset grows.
class Scrolling : public testing::Test {
protected:
    void SetUp() override {
        ui2::Element e;
        e.computed_position = {0, 0};
        e.computed_size = {200, 200};
        box = ctx.create(std::move(e), 0);
        ui2::ScrollTrait s;
        s.flags = 1;  // vertical only
        ctx.set_trait(box, std::move(s));
        ctx.set_scroll_extent(box, {200, 300}, {200, 200});
        ui2::Element item;
        item.computed_position = {0, 50};
        item.computed_size = {200, 40};
        row = ctx.create(std::move(item), box);
        // Clears the layout request left by building the tree, so that tests see only the requests
        // they cause.
        ctx.update_layout();
    }
    ui2::ScrollTrait& scroll() { return ctx.trait<ui2::ScrollTrait>(box); }
    float row_y() const { return ctx.find_element(row)->computed_position.y; }

    LogCapture log;
    ui2::UIContext ctx;
    ElementId box = 0, row = 0;
};

TEST_F(Scrolling, OffsetsAreClamped) {
    EXPECT_EQ(scroll().max_offset, glm::vec2(0, 100));
    struct Case {
        glm::vec2 requested;
        glm::vec2 stored;
    };
    // The x of 40 is stored as 0 because the content is no wider than the view. Each case starts
    // from the offset the previous one left, so the row is compared with its last position.
    const Case cases[] = {{{0, 150}, {0, 100}}, {{0, -20}, {0, 0}}, {{40, 30}, {0, 30}}};
    for (const Case& c : cases) {
        const float before = scroll().offset.y;
        const float row_before = row_y();
        ctx.set_scroll_offset(box, c.requested);
        EXPECT_EQ(scroll().offset, c.stored);
        EXPECT_EQ(row_y(), row_before - (c.stored.y - before));  // the content moved with it
    }
}

TEST_F(Scrolling, ExtentShrinkClampsAndRequestsLayout) {
    ctx.set_scroll_offset(box, {0, 80});
    ctx.update_layout();
    const float row_before = row_y();
    // Content of 150 fits a view of 200, so max_offset drops to 0 and the offset of 80 with it.
    ctx.set_scroll_extent(box, {200, 150}, {200, 200});
    EXPECT_EQ(scroll().max_offset.y, 0.0f);
    EXPECT_EQ(scroll().offset.y, 0.0f);
    EXPECT_TRUE(ctx.layout_pending());
    EXPECT_EQ(row_y(), row_before);  // nothing moves until the next pass
    ctx.update_layout();
    const uint32_t sv = ctx.structure_version();
    // Setting the same extent again must neither request layout nor raise the structure version.
    ctx.set_scroll_extent(box, {200, 150}, {200, 200});
    EXPECT_FALSE(ctx.layout_pending());
    EXPECT_EQ(ctx.structure_version(), sv);
}

TEST_F(Scrolling, IntoView) {
    struct Case {
        const char* name;
        float start_offset;
        glm::vec2 pos, size;
        bool align_end;
        float margin;
        bool changes;
        float offset;
    };
    // Offsets follow from the row's edges in the 200 high view. Below: the bottom is at 270, plus
    // margin 5, less 200, gives 75. Above: 60 - 20 = 40. Taller than the view: the top is aligned,
    // 40 - 10 = 30. Align end: 190 + 10 is already flush with the bottom, while 220 + 10 - 200
    // moves it by 30.
    const Case cases[] = {
        {"visible already", 0, {0, 50}, {200, 40}, false, 0, false, 0},
        {"below: end to bottom", 0, {0, 230}, {200, 40}, false, 5, true, 75},
        {"above: start to top", 60, {0, -20}, {200, 30}, false, 0, true, 40},
        {"taller: start wins", 40, {0, -10}, {200, 250}, false, 0, true, 30},
        {"align end", 0, {0, 150}, {200, 40}, true, 10, false, 0},
        {"align end moves", 0, {0, 180}, {200, 40}, true, 10, true, 30},
    };
    for (const Case& c : cases) {
        ctx.set_scroll_offset(box, {0, c.start_offset});
        ui2::Element* r = ctx.find_element(row);
        // Written after set_scroll_offset, which moves the row and would otherwise shift the
        // position given by the case.
        r->computed_position = c.pos;  // on-screen position at this offset
        r->computed_size = c.size;
        EXPECT_EQ(ctx.scroll_into_view(row, c.align_end, c.margin), c.changes) << c.name;
        EXPECT_FLOAT_EQ(scroll().offset.y, c.changes ? c.offset : c.start_offset) << c.name;
    }
    // The search starts at the parent, so a scroll container does not scroll itself into view.
    EXPECT_FALSE(ctx.scroll_into_view(box, false, 0));  // no container above
}

// The bar is a child of the box like the row, and its scrollbar trait is what keeps it in place.
TEST_F(Scrolling, ScrollByMovesContentNotTheBars) {
    ui2::Element bar_el;
    const ElementId bar = ctx.create(std::move(bar_el), box);
    ctx.set_trait(bar, ui2::ScrollbarTrait{1, box, {}, {}, true});
    const float row_before = row_y();
    ctx.scroll_by(box, {0, 0});
    EXPECT_EQ(row_y(), row_before);
    ctx.scroll_by(box, {0, 25});
    EXPECT_EQ(row_y(), row_before - 25);
    EXPECT_EQ(ctx.find_element(bar)->computed_position.y, 0.0f);
}

}  // namespace
