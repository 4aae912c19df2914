// Scrolling a text input's content to the caret, towards a dragging pointer,
// and the input method rectangle of the focused input.

#include "ui2/input/caret_reveal.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui2/core/context.hpp"
#include "ui2/input/caret_layout_cache.hpp"
#include "ui2/runtime/ui_system_input.hpp"
#include "ui2/text/multiline_model_store.hpp"
#include "ui2/text/text_measure.hpp"
#include "../text/textmodel_support.hpp"

namespace {

using namespace ui2;

// One line of `n` characters, each `advance` pixels wide.
CaretLayout line_of(int n, float advance) {
    // Stops run from 0 to n inclusive, since the caret can also stand after the last character.
    // line_of(200, 1) thus has 201 stops, with x from 0 to 200.
    CaretLayout layout;
    for (int i = 0; i <= n; ++i) layout.index.stops.push_back({i, static_cast<float>(i) * advance, 0});
    layout.index.line_start_indices = {0};
    layout.line_widths = {static_cast<float>(n) * advance};
    return layout;
}

// Calls the single-line reveal directly on a hand-made layout, so the numbers need no font. The
// trait carries its scroll offset from one call to the next. The view is 100 px wide, and the
// results match a margin of 25 px rather than the configured 40, so a narrow view does not get the
// full margin.
TEST(CaretReveal, SingleLineKeepsTheCaretInsideTheMargin) {
    TextInputTrait in;
    in.padding = 0.0f;
    in.caret_width = 1.0f;
    in.reveal_margin = 40.0f;
    const Rect box{0, 0, 100, 20};
    const CaretLayout wide = line_of(200, 1.0f);  // 200 px of text

    // The caret at 30 lies left of the view, which starts at 50, so the view moves back until the
    // caret has its margin on the left.
    in.scroll_offset.x = 50.0f;
    reveal_caret_single_line(in, wide, box, 30);  // margin 25: 30 - 25
    EXPECT_FLOAT_EQ(in.scroll_offset.x, 5.0f);
    // The limit counts the caret as well as the text: 200 + 1 - 100 = 101. Without the extra pixel
    // a caret at the end of the text would be cut off.
    EXPECT_FLOAT_EQ(in.max_scroll.x, 101.0f);

    in.scroll_offset.x = 0.0f;
    // On the right side the caret's own width is part of what has to fit before the margin.
    reveal_caret_single_line(in, wide, box, 90);  // 90 + 1 - 100 + 25
    EXPECT_FLOAT_EQ(in.scroll_offset.x, 16.0f);
    // The margin would ask for 200 + 1 - 100 + 25 = 126, which is past the limit of 101.
    reveal_caret_single_line(in, wide, box, 200);  // clamped to the limit
    EXPECT_FLOAT_EQ(in.scroll_offset.x, 101.0f);
    // At the start the margin would ask for 0 - 25, and the offset stops at 0.
    reveal_caret_single_line(in, wide, box, 0);
    EXPECT_FLOAT_EQ(in.scroll_offset.x, 0.0f);

    // An offset left over from longer text has to go back to 0 once the text fits, or its start
    // would stay hidden.
    in.scroll_offset.x = 30.0f;
    reveal_caret_single_line(in, line_of(10, 9.0f), box, 10);  // 90 + 1 fits in 100
    EXPECT_FLOAT_EQ(in.scroll_offset.x, 0.0f);
    EXPECT_FLOAT_EQ(in.max_scroll.x, 0.0f);

    // Padding of 60 on both sides takes 120 px from a box of 100, so the inner width is negative.
    // The offset is then reset instead of being worked out from that width.
    in.padding = 60.0f;  // nothing visible
    in.scroll_offset.x = 7.0f;
    reveal_caret_single_line(in, wide, box, 50);
    EXPECT_FLOAT_EQ(in.scroll_offset.x, 0.0f);
}

// A multiline input of 20 lines "line 0" ... "line 19", 100 x 60 inside its padding.
class MultilineReveal : public ::testing::Test {
protected:
    // Builds the input with real text and a real font. The multiline reveal takes line positions
    // from the text model, so the tests compare against the model's own line height and caret
    // positions instead of fixed pixels.
    MultilineReveal() {
        Element e;
        e.computed_position = {0, 0};
        // 108 x 68 less 4 px of padding on each side leaves the 100 x 60 view that the expected
        // values use.
        e.computed_size = {108, 68};
        id = ctx.create(std::move(e), 0);
        TextInputTrait in;
        in.multiline = true;
        in.wrap = false;
        in.padding = 4.0f;
        in.reveal_margin = 40.0f;
        std::string text;
        // The line break goes in front of each line but the first. A trailing one would add an
        // empty line and change the vertical limit of 20 lines.
        for (int k = 0; k < 20; ++k) text += (k ? "\nline " : "line ") + std::to_string(k);
        text += std::string(40, 'x');  // the last line is wider than the view
        in.buffer.replace_all(text);
        ctx.set_trait(id, std::move(in));
        LabelTrait label;
        label.style.family.regular = stack.font;
        label.style.size = 14;
        ctx.set_trait(id, std::move(label));
    }
    TextInputTrait& input() { return ctx.trait<TextInputTrait>(id); }
    // Asks for the text model on each call, so a change to the trait, such as turning on wrap, is
    // made before the reveal and not after it.
    void reveal(int32_t caret) {
        Element& e = *ctx.find_element(id);
        const Rect box{e.computed_position.x, e.computed_position.y, e.computed_size.x, e.computed_size.y};
        reveal_caret_multiline(text::multiline_model_for(ctx, e, stack.engine), input(), box, caret);
    }
    text::MultilineTextModel& model() { return text::multiline_model_for(ctx, *ctx.find_element(id), stack.engine); }

    textmodel_test::TextStack stack;
    UIContext ctx;
    ElementId id = 0;
};

TEST_F(MultilineReveal, TheCaretLineShowsWholeAndTheCaretKeepsItsMargin) {
    const float h = model().visual_line_height;
    ASSERT_GT(h, 1.0f);
    const int32_t line10 = static_cast<int32_t>(input().buffer.text().find("line 10"));
    reveal(line10);
    EXPECT_FLOAT_EQ(input().scroll_offset.y, 11 * h - 60);  // its bottom meets the view's
    // The vertical limit is the height of all 20 lines less the 60 px view.
    EXPECT_FLOAT_EQ(input().max_scroll.y, 20 * h - 60);
    // The caret stands at the start of its line, so the long last line causes no sideways scroll
    // here.
    EXPECT_FLOAT_EQ(input().scroll_offset.x, 0.0f);
    reveal(line10);  // already shown: nothing moves
    EXPECT_FLOAT_EQ(input().scroll_offset.y, 11 * h - 60);
    reveal(0);
    EXPECT_FLOAT_EQ(input().scroll_offset.y, 0.0f);

    // The end of the widest line: the margin would pass the content, so the
    // view stops where the caret meets the right edge.
    const auto end = static_cast<int32_t>(input().buffer.text().size());
    reveal(end);
    const float x = model().position_of(end).x;
    EXPECT_FLOAT_EQ(input().scroll_offset.x, x + input().caret_width - 100);
    EXPECT_FLOAT_EQ(input().max_scroll.x, input().scroll_offset.x);
    EXPECT_FLOAT_EQ(input().scroll_offset.y, input().max_scroll.y);
    // Back to the start of that line: 25 px of margin on the left.
    const int32_t last_line = static_cast<int32_t>(input().buffer.text().rfind('\n')) + 1;
    const int32_t mid = last_line + 30;
    const float mid_x = model().position_of(mid).x;
    reveal(mid);
    EXPECT_FLOAT_EQ(input().scroll_offset.x, std::max(mid_x - 25, 0.0f));

    // With word wrap nothing scrolls sideways.
    input().wrap = true;
    // A leftover offset is set first, so that the test sees the reveal clear it and not merely
    // leave a zero alone.
    input().scroll_offset.x = 30.0f;
    reveal(end);
    EXPECT_EQ(input().scroll_offset.x, 0.0f);
    EXPECT_EQ(input().max_scroll.x, 0.0f);
}

// The input layer scrolls an input that does not have the focus too, and
// leaves focus and selection alone.
TEST_F(MultilineReveal, AnOffsetIsRevealedWithoutTheFocus) {
    // The input layer gets the same fonts and engine as the fixture's model, so the line height h
    // read from the model also holds for its scrolling.
    text::EngineTextMeasure measure(stack.fonts, stack.engine);
    UIInput ui;
    ui.set_text_measure(&measure);
    ui.set_text_layout_engine(&stack.engine);
    const float h = model().visual_line_height;
    const int32_t line10 = static_cast<int32_t>(input().buffer.text().find("line 10"));
    ui.reveal_text_position(ctx, id, line10);
    EXPECT_FLOAT_EQ(input().scroll_offset.y, 11 * h - 60);
    // Element id 0 stands for no element: the reveal did not take the focus.
    EXPECT_EQ(ui.focused_element(), 0u);
    ui.reveal_text_position(ctx, id, 0);
    EXPECT_FLOAT_EQ(input().scroll_offset.y, 0.0f);
}

// The function returns the distance for one time step, not a speed. An overshoot of 12 px means 40
// px per second, so the step of 0.5 s gives 20 px. Two pixels past the edge still give nothing,
// and the sign follows the side.
TEST(CaretReveal, DragSpeedGrowsPastTheEdge) {
    const std::pair<float, float> cases[] = {{2.0f, 0.0f},     {-2.0f, 0.0f},  {12.0f, 40.0f},
                                             {-12.0f, -40.0f}, {600.0f, 2000.0f}, {0.0f, 0.0f}};
    for (const auto& [overshoot, per_second] : cases) {
        EXPECT_FLOAT_EQ(drag_scroll_speed(overshoot, 0.5f), per_second * 0.5f) << overshoot;
    }
}

TEST(CaretReveal, DragScrollsTheAxesTheInputHas) {
    UIContext ctx;
    const ElementId id = ctx.create("input", 0);
    Element& e = *ctx.find_element(id);
    e.computed_position = {0, 0};
    e.computed_size = {100, 40};
    TextInputTrait in;
    in.padding = 4.0f;
    // No reveal has run on this trait, so the limits are set by hand. With limits of 0 there would
    // be no room to scroll.
    in.max_scroll = {500.0f, 500.0f};
    in.scroll_offset = {100.0f, 100.0f};

    // The view inside the padding spans x 4 to 96 and y 4 to 36, so x = 108 is 12 px outside. At
    // 40 px per second for one second the offset goes from 100 to 140.
    drag_auto_scroll_text_input(ctx, e, in, {108.0f, 200.0f}, 1.0f);  // 12 px right, far below
    EXPECT_FLOAT_EQ(in.scroll_offset.x, 140.0f);
    EXPECT_FLOAT_EQ(in.scroll_offset.y, 100.0f);  // single-line: no vertical scroll

    in.multiline = true;
    in.wrap = true;
    // The pointer is also far to the right, so an unchanged x shows that wrapping blocks that
    // axis. Above the view the step is negative: 100 - 40 = 60.
    drag_auto_scroll_text_input(ctx, e, in, {300.0f, -8.0f}, 1.0f);  // 12 px above
    EXPECT_FLOAT_EQ(in.scroll_offset.x, 140.0f);  // wrapping: never horizontal
    EXPECT_FLOAT_EQ(in.scroll_offset.y, 60.0f);

    in.wrap = false;
    in.scroll_offset = {10.0f, 10.0f};
    // The pointer's y of 20 lies inside the view, so the vertical offset stays at 10 although this
    // axis can scroll now.
    drag_auto_scroll_text_input(ctx, e, in, {-100.0f, 20.0f}, 1.0f);
    EXPECT_FLOAT_EQ(in.scroll_offset.x, 0.0f);  // never below 0
    EXPECT_FLOAT_EQ(in.scroll_offset.y, 10.0f);
}

class RecordingPlatform final : public input::IUIInputPlatform {
public:
    void start_text_input() override {}
    void stop_text_input() override {}
    bool is_text_input_active() const override { return false; }
    // Appends each call without dropping repeats, so the length of the list shows how often the
    // input layer really sent a rectangle.
    void set_text_input_rect(int32_t x, int32_t y, int32_t w, int32_t h) override { rects.push_back({x, y, w, h}); }
    void set_clipboard_text(std::string_view) override {}
    std::string clipboard_text() const override { return {}; }
    bool handles_paste() const override { return false; }
    void set_cursor(uint32_t) override {}

    std::vector<std::array<int32_t, 4>> rects;
};

TEST(CaretReveal, ImeRectangleIsSentOncePerChange) {
    UIContext ctx;
    UIInput ui;
    RecordingPlatform platform;
    const ElementId id = ctx.create("input", 0);
    ctx.set_trait<TextInputTrait>(id, TextInputTrait{});
    Element& e = *ctx.find_element(id);
    e.computed_position = {10.2f, 20.0f};
    e.computed_size = {50.0f, 10.0f};
    // The mapping works on points, not on rectangles, so a sent width is the distance between two
    // mapped points and follows any scaling.
    const UIInput::PointTransform doubled = [](const glm::vec2& p) { return p * 2.0f; };
    const UIInput::PointTransform mirrored = [](const glm::vec2& p) { return glm::vec2(-p.x, p.y); };

    ui.set_platform(&platform);
    ui.set_text_input_rect_mapping(doubled);
    ui.focus(ctx, id);
    // The second pass has nothing new to report and must stay silent. The mapped left edge is 10.2
    // * 2 = 20.4 and is sent as 20.
    ui.post_layout(ctx);
    ui.post_layout(ctx);
    ASSERT_EQ(platform.rects.size(), 1u);
    EXPECT_EQ(platform.rects[0], (std::array<int32_t, 4>{20, 40, 100, 20}));

    // The element has not moved, and the new mapping alone is enough for another rectangle. The
    // edges 10.2 and 60.2 become -10.2 and -60.2; the smaller one is the new left side and the
    // width stays 50.
    ui.set_text_input_rect_mapping(mirrored);  // a negative width flips
    ui.post_layout(ctx);
    ASSERT_EQ(platform.rects.size(), 2u);
    EXPECT_EQ(platform.rects[1], (std::array<int32_t, 4>{-60, 20, 50, 10}));

    // Mapping and focus both change before the next pass, so no rectangle in the doubled mapping
    // is sent in between. Losing the focus sends one rectangle of zeros, and the second pass does
    // not repeat it.
    ui.set_text_input_rect_mapping(doubled);
    ui.blur(ctx);
    ui.post_layout(ctx);
    ui.post_layout(ctx);
    ASSERT_EQ(platform.rects.size(), 3u);
    EXPECT_EQ(platform.rects[2], (std::array<int32_t, 4>{0, 0, 0, 0}));
}

}  // namespace
