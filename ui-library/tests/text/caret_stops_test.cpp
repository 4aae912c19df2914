/*
 * Builds caret stops from real layouts of the Inter font and checks their byte offsets, x
 * positions and line numbers. The fixture loads the font and lays out text at 16 px;
 * build_caret_stops then turns each layout into the table under test. The last test fills in a
 * layout by hand and needs no font.
 */
#include "ui2/text/caret_stops.hpp"

#include <gtest/gtest.h>

#include "../support/test_fonts.hpp"
#include "ui2/text/layout_engine.hpp"

namespace {

using ui2::text::CaretStop;
using ui2::text::CaretStops;
using ui2::text::TextLayout;

class CaretStopsTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = fonts.load_font_file(ui2_test::inter_regular());
        // A fatal failure in SetUp keeps the test body from running with an invalid font.
        ASSERT_TRUE(fonts.is_valid(font));
    }
    TextLayout lay(std::string_view text, float max_width = 0.0f) {
        ui2::text::LayoutStyle s;
        s.family = font;
        s.size_px = 16;
        s.max_width = max_width;
        return engine.layout(text, s);
    }
    ui2::text::FontManager fonts;
    // Must stay below `fonts`: members are initialised in declaration order and the engine is
    // built from the manager.
    ui2::text::TextLayoutEngine engine{fonts};
    ui2::FontHandle font;
};

TEST_F(CaretStopsTest, EmptyTextHasOneStop) {
    const CaretStops c = ui2::text::build_caret_stops(lay(""));
    EXPECT_EQ(c.stops, (std::vector<CaretStop>{{0, 0.0f, 0}}));
    EXPECT_EQ(c.line_first_stop, std::vector<int32_t>{0});
}

TEST_F(CaretStopsTest, OneLine) {
    const TextLayout l = lay("ab");
    const CaretStops c = ui2::text::build_caret_stops(l);
    const auto& g = l.runs[0].glyphs;
    ASSERT_EQ(c.stops.size(), 3u);
    // The stop between two glyphs lies where the second is drawn: the advance of the first plus
    // the x offset of the second.
    EXPECT_EQ(c.stops[1], (CaretStop{1, g[0].x_advance + g[1].x_offset, 0}));
    EXPECT_EQ(c.stops[2], (CaretStop{2, l.width, 0}));
    EXPECT_EQ(c.text_length, 2u);
}

TEST_F(CaretStopsTest, LineFeedAndMultiByteCharacters) {
    const CaretStops c = ui2::text::build_caret_stops(lay("\xC3\xA9x\nb"));
    std::vector<int32_t> offsets;
    std::vector<int32_t> lines;
    for (const auto& s : c.stops) {
        offsets.push_back(s.offset);
        lines.push_back(s.line);
    }
    EXPECT_EQ(offsets, (std::vector<int32_t>{0, 2, 3, 4, 5}));
    EXPECT_EQ(lines, (std::vector<int32_t>{0, 0, 0, 1, 1}));
    EXPECT_EQ(c.line_first_stop, (std::vector<int32_t>{0, 3}));
    EXPECT_EQ(c.stops[3].x, 0.0f);
}

TEST_F(CaretStopsTest, WrapWithoutBreakCharacterRepeatsTheOffset) {
    ui2::text::LayoutStyle s;
    s.family = font;
    s.size_px = 16;
    s.break_words = 1;
    // Room for three letters and a little slack against rounding, so five letters break into three
    // and two.
    s.max_width = engine.measure("aaa", s).first + 0.1f;
    const TextLayout l = engine.layout("aaaaa", s);
    ASSERT_EQ(l.line_count, 2);
    const CaretStops c = ui2::text::build_caret_stops(l);
    const CaretStop& end0 = c.stops[static_cast<std::size_t>(c.line_first_stop[1]) - 1];
    const CaretStop& start1 = c.stops[static_cast<std::size_t>(c.line_first_stop[1])];
    EXPECT_EQ(end0.offset, 3);
    EXPECT_EQ(start1.offset, 3);
    EXPECT_EQ(end0.x, l.line_widths[0]);
    EXPECT_EQ(start1.x, 0.0f);
}

TEST(CaretStopsLayoutOnly, LinesWithoutRunsGetStartAndEnd) {
    TextLayout l;
    l.line_count = 1;
    // A line box over bytes 0 to 3 with no glyph runs: both ends still get a stop, at x 0.
    l.lines = {ui2::text::LineBox{0, 3, 0, 0, 0}};
    l.text_length = 3;
    const CaretStops c = ui2::text::build_caret_stops(l);
    EXPECT_EQ(c.stops, (std::vector<CaretStop>{{0, 0.0f, 0}, {3, 0.0f, 0}}));
}

}  // namespace
