/*
 * Lays out short texts with real fonts and checks the runs, lines, widths and warnings that come
 * out. The fixture keeps one base style, and its layout helper copies that style and sets the
 * maximum width before calling layout_rich_text. Another helper reduces a layout to pairs of font
 * and glyph count, so that tests can compare how spans split the text. Expected widths are
 * measured from unstyled text with the same engine, so the tests contain no pixel widths that
 * depend on the font files.
 */
#include "ui2/text/rich_text.hpp"

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "../support/test_fonts.hpp"

namespace {

using ui2::FontHandle;
using ui2::text::FontFamily;
using ui2::text::FontStyle;
using ui2::text::LayoutStyle;
using ui2::text::RichTextSpan;
using ui2::text::TextLayout;
using ui2_test::LogCapture;

class RichTextTest : public ::testing::Test {
protected:
    // Fills only the regular, bold and italic slots, so any other style has to fall back to one of
    // these. The validity checks are fatal, and a failure here keeps the test body from running.
    void SetUp() override {
        family.regular = fonts.load_font_file(ui2_test::inter_regular());
        family.bold = fonts.load_font_file(ui2_test::inter_bold());
        family.italic = fonts.load_font_file(ui2_test::inter_italic());
        ASSERT_TRUE(fonts.is_valid(family.regular));
        ASSERT_TRUE(fonts.is_valid(family.bold));
        ASSERT_TRUE(fonts.is_valid(family.italic));
        base.family = family.regular;
        base.size_px = 16;
        base.line_spacing = 1.2f;
        base.break_words = 1;
    }
    // A maximum width of 0 means the text is not wrapped. Changes to the base style made by a test
    // apply, because it is copied at each call.
    TextLayout lay(std::string_view text, std::vector<RichTextSpan> spans = {}, float max_width = 0.0f) {
        LayoutStyle s = base;
        s.max_width = max_width;
        return ui2::text::layout_rich_text(engine, s, family, text, spans.data(), spans.size());
    }
    static RichTextSpan span(int s, int e) {
        RichTextSpan r;
        r.start = s;
        r.end = e;
        return r;
    }
    static RichTextSpan styled(int s, int e, FontStyle style) {
        RichTextSpan r = span(s, e);
        r.font_style = style;
        return r;
    }
    float plain_width(std::string_view text) {
        LayoutStyle s = base;
        s.line_spacing = 1.0f;
        return engine.measure(text, s).first;
    }
    std::vector<std::pair<FontHandle, std::size_t>> runs_of(const TextLayout& l) {
        std::vector<std::pair<FontHandle, std::size_t>> out;
        for (const auto& r : l.runs) out.emplace_back(r.font, r.glyphs.size());
        return out;
    }

    ui2::text::FontManager fonts;
    // Members are initialised in the order they are declared, so the font manager has to come
    // before the engine built on it.
    ui2::text::TextLayoutEngine engine{fonts};
    FontFamily family;
    LayoutStyle base;
};

TEST_F(RichTextTest, PlainTextIsOneRun) {
    const TextLayout l = lay("ab");
    ASSERT_EQ(l.line_count, 1);
    EXPECT_EQ(runs_of(l), (std::vector<std::pair<FontHandle, std::size_t>>{{family.regular, 2}}));
    const auto m = fonts.sized_face(family.regular, 16);
    // The line spacing of 1.2 does not enlarge a single line: its height is just the ascender plus
    // the descender.
    EXPECT_EQ(l.height, m.ascender + m.descender);
    EXPECT_EQ(l.width, plain_width("ab"));
    // The width check above measured the same text again, and the count is still 2, so each code
    // point was shaped only once.
    EXPECT_EQ(engine.shaped_codepoint_count, 2u);
}

TEST_F(RichTextTest, StyleRunsFromSpans) {
    RichTextSpan bold_font = span(0, 5);
    bold_font.font = family.bold;
    RichTextSpan italic_font = span(3, 8);
    italic_font.font = family.italic;
    // Spans are applied in order behind a cursor that only moves forward. In the overlap row the
    // first covers 0 to 5, the second is cut to 5 to 8, and the third ends at 4 and is dropped;
    // the remaining two characters are regular, giving 5, 3 and 2 glyphs. A reversed span has no
    // effect, and an end past the text is cut to its length.
    const struct {
        const char* name;
        std::string text;
        std::vector<RichTextSpan> spans;
        std::vector<std::pair<FontHandle, std::size_t>> runs;
    } cases[] = {
        {"same style merges", "abcd", {styled(0, 2, FontStyle::Bold), styled(2, 4, FontStyle::Bold)}, {{family.bold, 4}}},
        {"gap runs", "abcd", {styled(2, 3, FontStyle::Bold)}, {{family.regular, 2}, {family.bold, 1}, {family.regular, 1}}},
        {"overlap clamps", "abcdefghij", {bold_font, italic_font, styled(1, 4, FontStyle::Bold)},
         {{family.bold, 5}, {family.italic, 3}, {family.regular, 2}}},
        {"bold italic falls to italic", "ab", {styled(0, 2, FontStyle::BoldItalic)}, {{family.bold, 2}}},
        {"past the end and reversed", "ab", {span(5, 1), styled(1, 99, FontStyle::Italic)},
         {{family.regular, 1}, {family.italic, 1}}},
    };
    for (const auto& c : cases) EXPECT_EQ(runs_of(lay(c.text, c.spans)), c.runs) << c.name;
}

TEST_F(RichTextTest, OverlapAndMissingFamilyWarnings) {
    RichTextSpan a = span(0, 5);
    RichTextSpan b = span(3, 8);
    b.size_px = 20;
    {
        LogCapture log;
        // The second span overlaps the first only in part and is shortened without a message. The
        // third lies wholly behind the cursor at 8, so it alone is reported.
        lay("abcdefghij", {a, b, span(1, 4)});
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].second,
                  "RichTextSpan: overlapping span [1,4) clamped by cursor at 8 — skipping overlap");
    }
    {
        LogCapture log;
        const FontFamily none;
        const RichTextSpan s = styled(0, 1, FontStyle::Bold);
        // The base style still names the regular font, so when the bold style is ignored both
        // letters share one run.
        const TextLayout l = ui2::text::layout_rich_text(engine, base, none, "ab", &s, 1);
        EXPECT_EQ(log.count_containing("RichTextSpan: font_style set but no FontFamily in base TextStyle — ignoring"),
                  1u);
        EXPECT_EQ(runs_of(l), (std::vector<std::pair<FontHandle, std::size_t>>{{family.regular, 2}}));
    }
}

TEST_F(RichTextTest, ItalicFamilyFallback) {
    // With no bold slot, bold italic takes the italic face; the fixture's family has a bold face
    // and gives that instead. Semibold with neither semibold nor bold ends at regular.
    FontFamily only{family.regular, {}, family.italic, {}, {}};
    EXPECT_EQ(ui2::text::family_face(only, FontStyle::BoldItalic), family.italic);
    EXPECT_EQ(ui2::text::family_face(only, FontStyle::SemiBold), family.regular);
    EXPECT_EQ(ui2::text::family_face(FontFamily{}, FontStyle::Bold), FontHandle{});
}

TEST_F(RichTextTest, Paragraphs) {
    const struct {
        std::string text;
        std::vector<int> starts;
        std::vector<int> lengths;
    } cases[] = {{"a\r\nb", {0, 3}, {1, 1}}, {"a\n", {0, 2}, {1, 0}}, {"\n", {0, 1}, {0, 0}}, {"", {}, {}}};
    for (const auto& c : cases) {
        const TextLayout l = lay(c.text);
        std::vector<int> starts, lengths;
        for (const auto& line : l.lines) {
            starts.push_back(line.start);
            lengths.push_back(line.length);
        }
        EXPECT_EQ(starts, c.starts) << c.text;
        EXPECT_EQ(lengths, c.lengths) << c.text;
        EXPECT_EQ(l.line_count, static_cast<int>(c.starts.size()));
    }
    const TextLayout two = lay("a\nb");
    EXPECT_EQ(two.height, two.lines[1].baseline + two.lines[1].descent);
    EXPECT_TRUE(lay("").runs.empty());
}

TEST_F(RichTextTest, LargerSpanRaisesItsLine) {
    // The enlarged span covers only the space at byte 2. Even a run without visible ink sets the
    // height of its line.
    RichTextSpan big = span(2, 3);
    big.size_px = 32;
    const TextLayout l = lay("ab c", {big});
    const auto m32 = fonts.sized_face(family.regular, 32);
    ASSERT_EQ(l.line_count, 1);
    EXPECT_EQ(l.lines[0].ascent, m32.ascender);
    EXPECT_EQ(l.runs[1].size_px, 32);
}

TEST_F(RichTextTest, WrapsBeforeAWordThatDoesNotFit) {
    const std::string text = "word next";
    // One pixel less than the full text needs, so the second word just fails to fit.
    const float max_width = plain_width("word next") - 1.0f;
    const TextLayout l = lay(text, {}, max_width);
    ASSERT_EQ(l.line_count, 2);
    EXPECT_EQ(l.lines[0].length, 4);  // the space is not part of the line's text
    EXPECT_EQ(l.line_widths[0], plain_width("word "));  // but its advance counts
    EXPECT_EQ(l.lines[1].start, 5);
    // The second line starts at byte 5 of the text, yet its first glyph has cluster 0, so clusters
    // do not count from the start of the whole text.
    EXPECT_EQ(l.runs.back().glyphs.front().cluster, 0u);
    EXPECT_EQ(l.runs.back().line_index, 1);
}

TEST_F(RichTextTest, LongWordBreaksBetweenCodePoints) {
    // The small addition keeps rounding from pushing out the fourth letter. Ten letters then split
    // into 4, 4 and 2.
    const TextLayout l = lay("aaaaaaaaaa", {}, plain_width("aaaa") + 0.1f);
    std::vector<int> lengths;
    for (const auto& line : l.lines) lengths.push_back(line.length);
    EXPECT_EQ(lengths, (std::vector<int>{4, 4, 2}));
    // Neither letter fits into one pixel, but a line takes at least one code point, otherwise
    // breaking the word would never advance.
    const TextLayout narrow = lay("WW", {}, 1.0f);
    EXPECT_EQ(narrow.line_count, 2);
}

TEST_F(RichTextTest, TabsAndZeroWidthSpaces) {
    const TextLayout tab = lay("ab\tcd");
    // A tab adds neither width nor a glyph, so the line is as wide as "abcd" and has four glyphs.
    EXPECT_EQ(tab.line_widths[0], plain_width("abcd") - 0.0f);
    std::size_t glyphs = 0;
    for (const auto& r : tab.runs) glyphs += r.glyphs.size();
    EXPECT_EQ(glyphs, 4u);

    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // last escape.
    const std::string joined = "aaa\xE2\x80\x8B" "bbb";
    const TextLayout wide = lay(joined, {}, 1000.0f);
    EXPECT_EQ(wide.line_count, 1);
    EXPECT_EQ(wide.line_widths[0], plain_width("aaa") + plain_width("bbb"));
    // Wide enough for either word but not for both, so the line has to break at the zero-width
    // space. That character takes three bytes, so the second line starts at 3 + 3 = 6.
    const TextLayout split = lay(joined, {}, std::max(plain_width("aaa"), plain_width("bbb")) + 1.0f);
    ASSERT_EQ(split.line_count, 2);
    EXPECT_EQ(split.lines[1].start, 6);
    for (const auto& r : split.runs) {
        for (const auto& g : r.glyphs) EXPECT_NE(g.codepoint, 0x200Bu);
    }
}

TEST_F(RichTextTest, LeadingSpaces) {
    const TextLayout l = lay("  ab cd", {}, plain_width("  ab") + 1.0f);
    ASSERT_EQ(l.line_count, 2);
    // Leading spaces are kept and the space at the break still counts, so the reported width may
    // exceed the maximum that the line was fitted to.
    EXPECT_EQ(l.line_widths[0], plain_width("  ab "));
    EXPECT_EQ(l.lines[1].start, 5);  // the wrapped line starts at the word
}

TEST_F(RichTextTest, InvalidBaseFontGivesEmptyLayout) {
    LayoutStyle s = base;
    // The family still has valid faces, but without a valid base font nothing is laid out. The
    // text length is reported all the same.
    s.family = FontHandle{};
    const TextLayout l = ui2::text::layout_rich_text(engine, s, family, "abc", nullptr, 0);
    EXPECT_EQ(l.line_count, 0);
    EXPECT_EQ(l.text_length, 3u);
}

}  // namespace
