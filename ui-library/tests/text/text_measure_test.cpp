/*
 * Checks the font key used for measuring and the measure built on the real layout engine. The key
 * tests cover size rounding, equality and hashing. The engine tests share a fixture that loads one
 * font, then compare measured values with each other, so no pixel widths of the font are written
 * into the expectations.
 */
#include "ui2/text/text_measure.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "../support/test_fonts.hpp"
#include "ui2/text/layout_engine.hpp"

namespace {

using ui2::FontHandle;
using ui2::text::make_sized_font;
using ui2::text::MeasuredLine;
using ui2::text::SizedFont;
using ui2::text::SizedFontHash;
using ui2::text::TextWrap;

// Sizes are rounded when the font is made: 21 becomes 20, 33 becomes 32 and 1 is raised to 2. Two
// requests that round alike are equal and must hash alike, so they can share one cache entry.
TEST(SizedFont, QuantisedEqualityAndHash) {
    const FontHandle f{3, 1};
    const SizedFont a = make_sized_font(f, 21, 1.0f);
    const SizedFont b = make_sized_font(f, 20, 1.0f);
    EXPECT_EQ(a.quantised_px, 20);
    EXPECT_EQ(a, b);
    EXPECT_EQ(SizedFontHash{}(a), SizedFontHash{}(b));
    EXPECT_EQ(make_sized_font(f, 1, 1.0f).quantised_px, 2);
    EXPECT_FALSE(a == a.with_line_spacing(1.2f));
    EXPECT_FALSE(a == a.with_font(FontHandle{4, 1}));
    EXPECT_EQ(a.with_size(33).quantised_px, 32);
    EXPECT_EQ(a.with_size(33).line_spacing, 1.0f);
    const SizedFont nan = a.with_line_spacing(std::nanf(""));
    // Line spacing is compared as a float, so a NaN spacing makes a key unequal even to itself,
    // and a hash lookup could not find it again.
    EXPECT_FALSE(nan == nan);
    // 0.0 and -0.0 compare equal but have different bits, so the hash must treat them as one
    // value.
    EXPECT_EQ(SizedFontHash{}(a.with_line_spacing(0.0f)), SizedFontHash{}(a.with_line_spacing(-0.0f)));
}

class MeasureTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = make_sized_font(fonts.load_font_file(ui2_test::inter_regular()), 16, 1.0f);
        // A failed assertion in SetUp keeps the test body from running with an unusable font.
        ASSERT_TRUE(measure.has_font(font));
    }
    // Declaration order matters: the engine is built from fonts and the measure from both, and
    // destruction runs in reverse.
    ui2::text::FontManager fonts;
    ui2::text::TextLayoutEngine engine{fonts};
    ui2::text::EngineTextMeasure measure{fonts, engine};
    SizedFont font;
};

TEST_F(MeasureTest, UnusableFontsAndEmptyText) {
    const SizedFont bad = font.with_font(FontHandle{9, 1});
    EXPECT_FALSE(measure.has_font(bad));
    EXPECT_EQ(measure.measure(bad, "abc", {}), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(measure.measure(font, "", {}), (std::pair<float, float>{0, 0}));
    // Starts with a stale entry to prove that the vector is cleared even when the font cannot be
    // used.
    std::vector<MeasuredLine> out{{1, 2, 3, false}};
    EXPECT_TRUE(measure.wrap_lines(bad, "abc", {}, out).empty());
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(measure.layout(bad, "abc", {}).stops.empty());
    // Empty text still has one place for the caret, unlike an unusable font, which gives no stops.
    EXPECT_EQ(measure.layout(font, "", {}).stops.size(), 1u);
}

TEST_F(MeasureTest, SizesMeasureAtTheirQuantisedValue) {
    EXPECT_EQ(measure.measure(font.with_size(21), "Hello", {}), measure.measure(font.with_size(20), "Hello", {}));
    EXPECT_EQ(measure.measure(font.with_size(1), "Hello", {}), measure.measure(font.with_size(2), "Hello", {}));
    EXPECT_EQ(measure.font_metrics(font.with_size(21)), fonts.sized_face(font.font, 20));
}

TEST_F(MeasureTest, WrapLinesFillsTheCallersVector) {
    std::vector<MeasuredLine> out;
    // With room for one word and a pixel more, each word gets its own line. The second starts at
    // byte 5, after four letters and a space, and its width equals that of the word alone, so the
    // space at the break adds nothing.
    const float one = measure.measure(font, "word", {}).first;
    const auto span = measure.wrap_lines(font, "word word word", TextWrap{one + 1.0f, true}, out);
    EXPECT_EQ(span.data(), out.data());
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].start, 5);
    EXPECT_EQ(out[1].length, 4);
    EXPECT_EQ(out[1].width, one);
    EXPECT_FALSE(out[2].ellipsized);
    // keep_words false lets a lone word split.
    measure.wrap_lines(font, "wordword", TextWrap{one + 1.0f, false}, out);
    EXPECT_EQ(out.size(), 2u);
    // With keep_words set, the word stays on one line although it is wider than the limit.
    measure.wrap_lines(font, "wordword", TextWrap{one + 1.0f, true}, out);
    EXPECT_EQ(out.size(), 1u);
}

TEST_F(MeasureTest, LayoutGivesCaretStops) {
    const auto stops = measure.layout(font, "ab\ncd", {});
    EXPECT_EQ(stops.line_first_stop.size(), 2u);
    // The last stop lies after the final byte: two letters, the LF and two letters make 5.
    EXPECT_EQ(stops.stops.back().offset, 5);
}

TEST(EmptyResolver, GivesNullFamilies) {
    const auto& f = ui2::text::empty_font_resolver().resolve(ui2::text::FontRole::monospace);
    // Compares addresses, so the resolver must hand out the shared empty family and not an equal
    // copy.
    EXPECT_EQ(&f, &ui2::text::empty_font_family());
    EXPECT_EQ(f.regular, FontHandle{});
}

}  // namespace
