// Scrollbar elements of scroll containers and text inputs.

#include "ui2/core/scrollbars.hpp"

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"

using ui2_test::LogCapture;

namespace {

using ui2::ElementId;

// The box sits at 10,20, is 200 by 100 and may scroll on both axes. The tests write max_offset
// themselves, as nothing here derives it from content_size.
class Scrollbars : public testing::Test {
protected:
    void SetUp() override {
        ui2::Element e;
        e.computed_position = {10, 20};
        e.computed_size = {200, 100};
        e.computed_z = 5;
        box = ctx.create(std::move(e), 0);
        ui2::ScrollTrait s;
        s.flags = 3;
        s.thickness = 8;
        s.content_size = {200, 400};
        ctx.set_trait(box, std::move(s));
    }
    ui2::ScrollTrait& scroll() { return ctx.trait<ui2::ScrollTrait>(box); }
    // Looked up again on each call, because erasing a record from the trait storage moves the last
    // one into its place and a kept reference could then name another bar.
    ui2::ScrollbarTrait& bar(ElementId id) { return ctx.trait<ui2::ScrollbarTrait>(id); }

    LogCapture log;
    ui2::UIContext ctx;
    ElementId box = 0;
};

TEST_F(Scrollbars, BarsFollowOverflow) {
    struct Case {
        glm::vec2 max_offset;
        bool vertical, horizontal;
    };
    // An overflow of 0.4 pixels gives no bar and 0.6 does. The cases run on the same box, so they
    // add the vertical bar, then the horizontal one, and the last case removes both.
    const Case cases[] = {{{0, 0.4f}, false, false}, {{0, 0.6f}, true, false}, {{30, 0.6f}, true, true}, {{0, 0}, false, false}};
    for (const Case& c : cases) {
        scroll().max_offset = c.max_offset;
        ui2::ensure_scrollbars(ctx);
        EXPECT_EQ(scroll().v_scrollbar != 0, c.vertical) << c.max_offset.y;
        EXPECT_EQ(scroll().h_scrollbar != 0, c.horizontal) << c.max_offset.x;
        if (c.vertical) {
            EXPECT_EQ(ctx.parent_of(scroll().v_scrollbar)->id, box);
            EXPECT_EQ(ctx.find_element(scroll().v_scrollbar)->z_order, 101);
        }
    }
    EXPECT_EQ(ctx.element_count(), 1u);  // the bars went again
    // Returns false when no bar had to be added or removed.
    EXPECT_FALSE(ui2::ensure_scrollbars(ctx));
}

TEST_F(Scrollbars, GeometryOfAVerticalBar) {
    scroll().max_offset = {0, 300};
    ui2::ensure_scrollbars(ctx);
    const ElementId v = scroll().v_scrollbar;
    struct Case {
        float offset;
        float thumb_y;
    };
    // Content 400 over 100: thumb (400-300)/400*100 = 25, travel 75.
    const Case cases[] = {{0, 20}, {150, 57.5f}, {300, 95}, {900, 95}, {-10, 20}};
    // The thumb top is the track top plus the scrolled share of the travel: 20 + 150 / 300 * 75 =
    // 57.5. Offsets of 900 and -10 are held at the two ends.
    for (const Case& c : cases) {
        scroll().offset.y = c.offset;
        ui2::layout_scrollbars(ctx);
        EXPECT_EQ(bar(v).track, (ui2::Rect{202, 20, 8, 100})) << c.offset;
        EXPECT_EQ(bar(v).thumb, (ui2::Rect{202, c.thumb_y, 8, 25})) << c.offset;
    }
    const ui2::Element& e = *ctx.find_element(v);
    // The element is wider than the track it draws. The track is 8 wide at the right edge of the
    // box, 202 to 210, while the element takes 24 and starts at 186. Its z is the box's 5 plus its
    // own order of 101.
    EXPECT_EQ(e.computed_position, glm::vec2(186, 20));
    EXPECT_EQ(e.computed_size, glm::vec2(24, 100));
    EXPECT_EQ(e.computed_z, 106);
    EXPECT_TRUE(bar(v).visible);
}

TEST_F(Scrollbars, ShortThumbAndShortTrack) {
    scroll().max_offset = {0, 3900};
    scroll().content_size = {200, 4000};
    ui2::ensure_scrollbars(ctx);
    const ElementId v = scroll().v_scrollbar;
    scroll().offset.y = 3900;
    ui2::layout_scrollbars(ctx);
    EXPECT_EQ(bar(v).thumb.height, 20.0f);  // 2.5 computed, 20 drawn
    // Travel is taken from the drawn length, 100 - 20 = 80. With the computed 2.5 the thumb would
    // run past the end of the track.
    EXPECT_EQ(bar(v).thumb.y, 20.0f + 80.0f);
    // A track of 19 cannot hold the smallest thumb of 20, so the bar is hidden and its thumb
    // becomes an empty rect.
    ctx.find_element(box)->computed_size.y = 19;
    ui2::layout_scrollbars(ctx);
    EXPECT_FALSE(bar(v).visible);
    EXPECT_EQ(bar(v).thumb, ui2::Rect{});
}

TEST_F(Scrollbars, SyncMovesOnlyTheThumb) {
    scroll().max_offset = {0, 300};
    ui2::ensure_scrollbars(ctx);
    ui2::layout_scrollbars(ctx);
    const ElementId v = scroll().v_scrollbar;
    const ui2::Rect track = bar(v).track;
    scroll().offset.y = 300;
    ctx.find_element(box)->computed_size.y = 500;  // tracks stay as last laid out
    ctx.sync_scrollbars(box);
    EXPECT_EQ(bar(v).track, track);
    // The thumb follows the current box height, not the stored track: (400 - 300) / 400 * 500 =
    // 125, and at full offset it ends at the bottom of the box, so its top is 395.
    EXPECT_EQ(bar(v).thumb.y, 20.0f + 500.0f - 125.0f);
}

TEST_F(Scrollbars, TextInputBars) {
    ui2::Element e;
    e.computed_position = {0, 0};
    e.computed_size = {120, 60};
    const ElementId input = ctx.create(std::move(e), 0);
    ui2::TextInputTrait in;
    in.padding = 4;
    in.max_scroll = {50, 0};
    ctx.set_trait(input, std::move(in));
    ui2::ensure_scrollbars(ctx);
    const auto& t = ctx.trait<ui2::TextInputTrait>(input);
    EXPECT_EQ(t.v_scrollbar, 0u);  // single line: horizontal only
    ASSERT_NE(t.h_scrollbar, 0u);
    ui2::layout_scrollbars(ctx);
    // Do not use this reference after the next ensure_scrollbars, which adds and removes bar
    // records.
    const auto& hb = bar(t.h_scrollbar);
    // Track 112, thumb 112/(112+50)*112.
    EXPECT_EQ(hb.track, (ui2::Rect{4, 50, 112, 6}));
    EXPECT_FLOAT_EQ(hb.thumb.width, 112.0f / 162.0f * 112.0f);
    ctx.trait<ui2::TextInputTrait>(input).multiline = true;  // wrapping multiline: vertical only
    ui2::ensure_scrollbars(ctx);
    // max_scroll.y is still 0, so here the vertical bar comes from the multiline mode and not from
    // overflow.
    EXPECT_NE(ctx.trait<ui2::TextInputTrait>(input).v_scrollbar, 0u);
    EXPECT_EQ(ctx.trait<ui2::TextInputTrait>(input).h_scrollbar, 0u);
}

TEST_F(Scrollbars, FadeWhenIdle) {
    scroll().auto_hide = true;
    scroll().fade_delay = 1.0f;
    scroll().fade_duration = 0.5f;
    for (int frame = 0; frame < 75; ++frame) ctx.fade_scrollbars(1.0f / 60.0f);  // 1.25 s
    // After the 1 s delay, 0.25 s of the 0.5 s fade has passed, which leaves half. One frame
    // changes alpha by about 0.033, so the tolerance covers a frame either way.
    EXPECT_NEAR(scroll().scrollbar_alpha, 0.5f, 0.05f);
    // The offset is written directly, so fade_scrollbars itself has to notice the move and restart
    // the idle clock.
    scroll().offset.y = 10;
    ctx.fade_scrollbars(1.0f / 60.0f);
    EXPECT_EQ(scroll().scrollbar_alpha, 1.0f);
    EXPECT_EQ(scroll().idle_time, 0.0f);
}

TEST_F(Scrollbars, LayoutUpdateKeepsBarsWithoutHooks) {
    scroll().max_offset = {0, 300};
    ctx.update_layout();
    EXPECT_NE(scroll().v_scrollbar, 0u);
    EXPECT_FALSE(ctx.layout_pending());  // the request of the creation is dropped
    EXPECT_TRUE(bar(scroll().v_scrollbar).visible);
}

}  // namespace
