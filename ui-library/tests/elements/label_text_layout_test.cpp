// Size, wrapping and line placement of label text.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "element_fixtures.hpp"
#include "ui2/elements/label_text_layout.hpp"

namespace {

using namespace ui2;
using namespace ui2::detail;
using ui2_elements_test::FixedMeasure;
using ui2_elements_test::test_font;

// At the default 16 px: 8 px per byte, ascent 12.8, descent 3.2, line height
// 16, advance 19.2 with the default spacing of 1.2.
constexpr float kOneLine = 16.0f;
constexpr float kAdvance = 19.2f;

// A wrap width of 0 means that lines are not wrapped. Clamp is separate from it: it limits the
// reported width to max_width, so a single line can be clamped without being wrapped.
TEST(LabelRequest, WrapAndClampWidths) {
    constexpr ui2::TextOverflow None = ui2::TextOverflow::None;
    struct Case {
        const char* name;
        uint8_t single_line;
        ui2::TextOverflow overflow;
        int32_t ellipsis_lines;
        float max_width;
        ui2::Size::Mode mode;
        std::optional<float> available;
        float wrap;
        bool clamp;
    };
    // Fill uses the available width, or max_width when one is set. Fit wraps only at max_width,
    // and only Fit asks for the clamp here. An ellipsis without a line limit is treated as one
    // line and does not wrap; with a limit it wraps as usual.
    const Case cases[] = {
        {"fill wraps at the available width", 0, None, 0, 0, Size::Mode::Fill, 200.0f, 200, false},
        {"fit ignores the available width", 0, None, 0, 0, Size::Mode::Fit, 200.0f, 0, false},
        {"fit with a max width wraps and clamps", 0, None, 0, 80, Size::Mode::Fit, 200.0f, 80, true},
        {"fill with a max width wraps there", 0, None, 0, 80, Size::Mode::Fill, 200.0f, 80, false},
        {"single line never wraps", 1, None, 0, 80, Size::Mode::Fit, 200.0f, 0, true},
        {"ellipsis without a line limit", 0, ui2::TextOverflow::Ellipsis, 0, 0, Size::Mode::Fill, 200.0f, 0, false},
        {"ellipsis with a line limit", 0, ui2::TextOverflow::MiddleEllipsis, 3, 0, Size::Mode::Fill, 200.0f, 200, false},
        {"no available width", 0, None, 0, 0, Size::Mode::Flex, std::nullopt, 0, false},
    };
    for (const Case& c : cases) {
        LabelTrait label;
        label.single_line = c.single_line;
        label.overflow = c.overflow;
        label.ellipsis_lines = c.ellipsis_lines;
        label.max_width = c.max_width;
        // No text measure is passed, since none of these labels shrink and the request is built
        // from the label's fields alone.
        const TextRequest r = make_text_request(label, "abc", test_font(), c.mode, c.available, nullptr);
        EXPECT_FLOAT_EQ(r.wrap_width, c.wrap) << c.name;
        EXPECT_EQ(r.clamp, c.clamp) << c.name;
        EXPECT_EQ(r.font.size_px, 16) << c.name;
    }
}

TEST(LabelRequest, UsableWidthsAndPixelSizes) {
    // Zero, negative and very large widths count as no width at all. The upper bound is exclusive:
    // 999999 is kept and 1000000 is not.
    const std::pair<float, std::optional<float>> widths[] = {
        {0.0f, std::nullopt}, {-5.0f, std::nullopt}, {1000000.0f, std::nullopt}, {2e6f, std::nullopt},
        {0.5f, 0.5f},         {999999.0f, 999999.0f},
    };
    for (const auto& [in, want] : widths) EXPECT_EQ(usable_width(in), want) << in;

    // Halves round up: 7.5 becomes 8 and 6.5 becomes 7. The second one rules out rounding to even,
    // which would give 6.
    const std::tuple<int32_t, float, int32_t> sizes[] = {{16, 1.0f, 16}, {16, 1.5f, 24}, {15, 0.5f, 8}, {13, 0.5f, 7}};
    for (const auto& [size, scale, px] : sizes) {
        LabelTrait label;
        label.style.size = size;
        label.text_scale = scale;
        EXPECT_EQ(label_px_size(label), px) << size << " x " << scale;
    }
}

TEST(LabelRequest, ShrinkToFit) {
    FixedMeasure m;
    LabelTrait label;
    label.shrink_to_fit = 1;
    label.max_width = 40;
    const std::string text = "abcdefghij";  // 80 px at 16 px

    // 8 px fits (10 x 4); the minimum defaults to half the size.
    EXPECT_EQ(make_text_request(label, text, test_font(), Size::Mode::Fill, 200.0f, &m).font.quantised_px, 8);
    label.min_fit_size = 12;  // nothing fits down to 12: the minimum is used
    // At 12 px the text is 60 wide and still exceeds 40: the minimum is a floor, and the text may
    // overflow.
    EXPECT_EQ(make_text_request(label, text, test_font(), Size::Mode::Fill, 200.0f, &m).font.quantised_px, 12);
    // Zero brings back the default minimum of half the size.
    label.min_fit_size = 0;
    label.max_width = 0;  // the available width is the target then
    EXPECT_EQ(make_text_request(label, text, test_font(), Size::Mode::Fill, 40.0f, &m).font.quantised_px, 8);
    // Without a target width there is nothing to shrink to, and without a measure, as in the next
    // check, nothing to shrink with. Both leave the size at 16.
    EXPECT_EQ(make_text_request(label, text, test_font(), Size::Mode::Fill, std::nullopt, &m).font.quantised_px, 16);
    EXPECT_EQ(make_text_request(label, text, test_font(), Size::Mode::Fill, 40.0f, nullptr).font.quantised_px, 16);
    // One rich span is enough to turn shrinking off, even an empty one.
    label.rich_spans.emplace_back();
    EXPECT_EQ(make_text_request(label, text, test_font(), Size::Mode::Fill, 40.0f, &m).font.quantised_px, 16);
}

// The height is one line height plus one advance for each further line. At 40 px five bytes fit on
// a line, so ten bytes make two lines and 16 + 19.2 = 35.2. A hundred bytes at 80 px make ten
// lines, of which the limit counts three: 16 + 2 x 19.2 = 54.4.
TEST(LabelMeasure, SizesFollowTheRules) {
    FixedMeasure m;
    const std::string ten = "abcdefghij";
    const std::string hundred(100, 'x');
    struct Case {
        const char* name;
        LabelTrait label;
        ui2::Size::Mode mode;
        float available;
        const std::string* text;
        glm::vec2 size;
    };
    LabelTrait plain;
    LabelTrait capped;
    capped.max_width = 40;
    // Same cap but no wrapping: the text stays 80 wide on one line, and the clamp brings the
    // reported width down to 40.
    LabelTrait single_capped = capped;
    single_capped.single_line = 1;
    LabelTrait three_lines;
    three_lines.overflow = ui2::TextOverflow::Ellipsis;
    three_lines.ellipsis_lines = 3;
    const Case cases[] = {
        {"fit without max width", plain, Size::Mode::Fit, 40, &ten, {80, kOneLine}},
        {"fill wraps", plain, Size::Mode::Fill, 40, &ten, {40, kOneLine + kAdvance}},
        {"unusable width: no wrap", plain, Size::Mode::Fill, 1e6f, &ten, {80, kOneLine}},
        {"fit with max width wraps there", capped, Size::Mode::Fit, 400, &ten, {40, kOneLine + kAdvance}},
        {"clamped to the max width", single_capped, Size::Mode::Fit, 400, &ten, {40, kOneLine}},
        {"three of ten lines", three_lines, Size::Mode::Fill, 80, &hundred, {80, kOneLine + 2 * kAdvance}},
    };
    for (const Case& c : cases) {
        const glm::vec2 s = measure_label(c.label, c.mode, *c.text, m, test_font(), c.available);
        EXPECT_FLOAT_EQ(s.x, c.size.x) << c.name;
        EXPECT_NEAR(s.y, c.size.y, 1e-4) << c.name;
    }

    TextStyle style;
    style.size = 20;
    // At 20 px each byte is 10 wide, so four bytes take 40 although only 10 is available.
    const glm::vec2 styled = measure_styled_text(style, Size::Mode::Fill, "abcd", m, test_font(), 10);
    EXPECT_FLOAT_EQ(styled.x, 40);  // one line whatever the width
    EXPECT_FLOAT_EQ(styled.y, 20);
    // Empty text takes no space at all, not even the height of one line.
    EXPECT_EQ(measure_label(plain, Size::Mode::Fill, "", m, test_font(), 100), glm::vec2(0));
}

TEST(LabelLayout, BlockHoldsEveryLineWhileMeasureCuts) {
    FixedMeasure m;
    LabelTrait label;
    label.overflow = ui2::TextOverflow::Ellipsis;
    label.ellipsis_lines = 3;
    const std::string text(100, 'x');
    const TextBlockLayout b = layout_label({0, 0, 80, 500}, label, Size::Mode::Fill, text, m, test_font());
    // The same label measures as three lines, but the layout keeps all ten. The height of the
    // block, 188.8, is therefore larger than the measured 54.4, and the two must not be mixed.
    EXPECT_EQ(b.line_count, 10);
    ASSERT_EQ(b.line_widths.size(), 10u);
    EXPECT_NEAR(b.size.y, kOneLine + 9 * kAdvance, 1e-3);
    // Fill places the text in a box as wide as the rect, while Fit labels without a max width get
    // no box.
    EXPECT_TRUE(b.has_box);
    EXPECT_FLOAT_EQ(b.box_width, 80);
    EXPECT_FLOAT_EQ(b.line_advance, kAdvance);
    EXPECT_FLOAT_EQ(b.line_top(2), 2 * kAdvance);
    // A baseline is the top of its line plus the ascent, 12.8 at this size.
    EXPECT_FLOAT_EQ(b.line_baseline(2), 2 * kAdvance + 12.8f);
}

TEST(LabelLayout, Placement) {
    FixedMeasure m;
    struct Case {
        const char* name;
        ui2::Size::Mode mode;
        uint8_t h, v;
        Rect rect;
        float line_x;
        float top;
    };
    // "abcd" is 32 wide and 16 high; the cap correction is (3.2 + 11.2 - 12.8) / 2.
    const Case cases[] = {
        {"fit centred, no box", Size::Mode::Fit, 1, 1, {10, 20, 200, 100}, 110 - 16, 20 + 42 + 0.8f},
        {"fit end, no box", Size::Mode::Fit, 2, 0, {10, 20, 200, 100}, 210 - 32, 20},
        {"fill end, in a box", Size::Mode::Fill, 2, 2, {10, 20, 200, 100}, 10 + 168, 20 + 84},
        {"fill start, in a box", Size::Mode::Fill, 0, 0, {10, 20, 200, 100}, 10, 20},
        {"centred in a box too small", Size::Mode::Fill, 1, 1, {10, 20, 200, 10}, 10 + 84, 20},
        {"bottom in a box too small", Size::Mode::Fit, 0, 2, {10, 20, 200, 10}, 10, 20},
    };
    for (const Case& c : cases) {
        LabelTrait label;
        // The numbers 0, 1 and 2 in the table place the text at the start, the centre and the end.
        label.h_align = static_cast<ui2::TextAlign>(c.h);
        label.v_align = static_cast<ui2::TextAlign>(c.v);
        const TextBlockLayout b = layout_label(c.rect, label, c.mode, "abcd", m, test_font());
        EXPECT_EQ(b.line_count, 1) << c.name;
        EXPECT_NEAR(b.line_x(0), c.line_x, 1e-4) << c.name;
        EXPECT_NEAR(b.top, c.top, 1e-4) << c.name;
    }
}

TEST(LabelLayout, LinesOutsideTheBlock) {
    FixedMeasure m;
    LabelTrait label;
    label.h_align = ui2::TextAlign::Centre;
    const TextBlockLayout none = layout_label({0, 0, 100, 50}, label, Size::Mode::Fit, "", m, test_font());
    EXPECT_EQ(none.line_count, 0);
    EXPECT_EQ(none.size, glm::vec2(0));
    const TextBlockLayout b = layout_label({0, 0, 100, 50}, label, Size::Mode::Fit, "abcd", m, test_font());
    // An index past either end yields a width of zero instead of reading outside line_widths.
    EXPECT_FLOAT_EQ(b.line_width(1), 0);
    EXPECT_FLOAT_EQ(b.line_width(-1), 0);
    EXPECT_FLOAT_EQ(b.line_x(1), 50);  // an empty line, centred

    // A font the text engine cannot use: an empty block, placed by the rules.
    const TextBlockLayout dead = layout_label({0, 0, 100, 50}, label, Size::Mode::Fit, "abcd", m, FontHandle{});
    // FixedMeasure breaks no lines for an invalid handle, so layout and measure agree on a zero
    // size even though the text is not empty.
    EXPECT_EQ(dead.line_count, 0);
    EXPECT_EQ(dead.size, glm::vec2(0));
    EXPECT_EQ(measure_label(label, Size::Mode::Fit, "abcd", m, FontHandle{}, 100), glm::vec2(0));
}

TEST(LabelLayout, CachedLinesAreTakenAsTheyAre) {
    FixedMeasure m;
    LabelTrait label;
    label.v_align = ui2::TextAlign::End;
    // These numbers are deliberately unlike the text's own: "whatever" would be one line of 64 px.
    // Any recomputation would show up in the size and the line widths.
    TextLayoutSummary lines;
    lines.width = 50;
    lines.height = 30;
    lines.line_widths = {50, 20};
    lines.line_count = 2;
    const int calls = m.measure_calls;
    const TextBlockLayout b = layout_label_lines({0, 0, 200, 100}, label, Size::Mode::Fill, "whatever", m, test_font(), lines);
    EXPECT_EQ(m.measure_calls, calls);  // no new line breaking
    EXPECT_EQ(b.size, glm::vec2(50, 30));
    EXPECT_EQ(b.line_widths, lines.line_widths);
    EXPECT_EQ(b.line_count, 2);
    // End alignment uses the cached height: 100 - 30 = 70.
    EXPECT_FLOAT_EQ(b.top, 70);
    // The advance is not part of the summary and still comes from the font metrics and the line
    // spacing.
    EXPECT_FLOAT_EQ(b.line_advance, kAdvance);
}

TEST(SizeHelpers, SquaresAndIcons) {
    EXPECT_EQ(square_size(12), glm::vec2(12, 12));
    EXPECT_EQ(icon_box_in({50, 20}), glm::vec2(16, 16));
    // The smaller side decides and is rounded to the nearest pixel, 20.4 to 20 and 20.5 to 21. A
    // zero or negative side gives 0, never a negative size.
    const std::pair<glm::vec2, int> px[] = {{{20.4f, 30}, 20}, {{30, 20.5f}, 21}, {{0, 10}, 0}, {{-4, 10}, 0}};
    for (const auto& [size, want] : px) EXPECT_EQ(icon_px_in(size), want) << size.x << "x" << size.y;
}

}  // namespace
