#include "ui2/text/text_truncation.hpp"

#include <gtest/gtest.h>

#include "../support/test_fonts.hpp"

namespace {

using ui2::FontHandle;
using ui2::text::CutPlan;
using ui2::text::GlyphRef;
using ui2::text::LayoutStyle;
using ui2::text::TextLayout;
using ui2::text::TruncationOptions;

std::vector<GlyphRef> widths(std::initializer_list<float> ws) {
    std::vector<GlyphRef> out;
    std::size_t i = 0;
    for (float w : ws) out.push_back(GlyphRef{0, i++, w});
    return out;
}

TEST(PlanCut, Cases) {
    const auto ten = widths({10, 10, 10, 10, 10, 10, 10, 10, 10, 10});
    const struct {
        const char* name;
        std::vector<GlyphRef> entries;
        bool middle;
        float available;
        std::size_t head, tail;
        float kept;
    } cases[] = {
        {"end", ten, false, 50.0f, 5, 10, 50.0f},
        {"middle", ten, true, 50.0f, 2, 7, 50.0f},
        {"nothing fits", ten, true, 5.0f, 0, 10, 0.0f},
        {"all in the tail", widths({5, 3}), true, 8.0f, 0, 0, 8.0f},
        {"uneven", widths({3, 30, 3}), false, 32.0f, 1, 3, 3.0f},
    };
    for (const auto& c : cases) {
        const CutPlan p = ui2::text::plan_cut(c.entries, c.middle, c.available);
        EXPECT_EQ(p.head_count, c.head) << c.name;
        EXPECT_EQ(p.tail_start, c.tail) << c.name;
        EXPECT_EQ(p.kept_width, c.kept) << c.name;
    }
}

class TruncationTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = fonts.load_font_file(ui2_test::inter_regular());
        ASSERT_TRUE(fonts.is_valid(font));
        style.family = font;
        style.size_px = 16;
        style.line_spacing = 1.2f;
    }
    TextLayout lay(std::string_view text) { return engine.layout(text, style); }
    float ellipsis_width() { return ui2::text::shape_ellipsis(fonts, style, 16, 0).width; }
    static std::vector<uint32_t> codepoints(const TextLayout& l, int line) {
        std::vector<uint32_t> out;
        for (const auto& r : l.runs) {
            if (r.line_index != line) continue;
            for (const auto& g : r.glyphs) out.push_back(g.codepoint);
        }
        return out;
    }

    ui2::text::FontManager fonts;
    ui2::text::TextLayoutEngine engine{fonts};
    FontHandle font;
    LayoutStyle style;
};

TEST_F(TruncationTest, NeedsTruncation) {
    const TextLayout l = lay("abcdef");
    const float w = l.line_widths[0];
    EXPECT_FALSE(ui2::text::needs_truncation(l, {w - 0.5f, 0, false, false}));  // exactly max + 0.5
    EXPECT_TRUE(ui2::text::needs_truncation(l, {w - 0.6f, 0, false, false}));
    EXPECT_TRUE(ui2::text::needs_truncation(lay("a\nb"), {1000.0f, 1, false, false}));
    EXPECT_FALSE(ui2::text::needs_truncation(TextLayout{}, {0.0f, 1, false, false}));
    const TextLayout copy = ui2::text::truncate_layout(l, engine, style, {1000.0f, 0, false, false});
    EXPECT_EQ(copy.runs.size(), l.runs.size());
    EXPECT_EQ(copy.width, l.width);
}

TEST_F(TruncationTest, EndCutKeepsTheHeadAndAddsOneEllipsis) {
    const TextLayout l = lay("abcdefghij");
    const float max_width = l.width - 10.0f;
    const TextLayout t = ui2::text::truncate_layout(l, engine, style, {max_width, 0, false, false});
    ASSERT_EQ(t.line_count, 1);
    const auto cps = codepoints(t, 0);
    ASSERT_FALSE(cps.empty());
    EXPECT_EQ(cps.back(), 0x2026u);
    const auto& glyphs = t.runs.back().glyphs;
    EXPECT_EQ(glyphs.back().cluster, glyphs[glyphs.size() - 2].cluster + 1);
    EXPECT_LE(t.line_widths[0], max_width);
    float sum = 0.0f;
    for (const auto& r : t.runs)
        for (const auto& g : r.glyphs) sum += g.x_offset + g.x_advance;
    EXPECT_FLOAT_EQ(t.line_widths[0], sum);
    EXPECT_EQ(t.lines[0], l.lines[0]);  // line boxes are kept
}

TEST_F(TruncationTest, DroppedLinesMarkTheLastKeptLine) {
    const TextLayout l = lay("one\ntwo\nthree");
    const TextLayout t = ui2::text::truncate_layout(l, engine, style, {1000.0f, 2, false, false});
    ASSERT_EQ(t.line_count, 2);
    EXPECT_EQ(codepoints(t, 0), (std::vector<uint32_t>{'o', 'n', 'e'}));
    EXPECT_EQ(codepoints(t, 1), (std::vector<uint32_t>{'t', 'w', 'o', 0x2026}));
    EXPECT_FLOAT_EQ(t.line_widths[1], l.line_widths[1] + ellipsis_width());
    EXPECT_EQ(t.height, ui2::text_block_height(fonts.sized_face(font, 16), 2, 1.2f));
}

TEST_F(TruncationTest, MiddleCutKeepsHeadAndTail) {
    const TextLayout l = lay("abcdefghijklmnop");
    const float max_width = l.width * 0.6f;
    const TextLayout t = ui2::text::truncate_layout(l, engine, style, {max_width, 0, true, false});
    const auto cps = codepoints(t, 0);
    ASSERT_GE(cps.size(), 3u);
    EXPECT_EQ(cps.front(), 'a');
    EXPECT_EQ(cps.back(), 'p');
    const auto at = std::find(cps.begin(), cps.end(), 0x2026u);
    ASSERT_NE(at, cps.end());
    EXPECT_LE(t.line_widths[0], max_width);
    // The tail's first glyph keeps no kerning; clusters never decrease.
    const auto& glyphs = t.runs[0].glyphs;
    const std::size_t e = static_cast<std::size_t>(at - cps.begin());
    EXPECT_EQ(glyphs[e + 1].x_offset, 0.0f);
    for (std::size_t i = 1; i < glyphs.size(); ++i) EXPECT_GE(glyphs[i].cluster, glyphs[i - 1].cluster);
}

TEST_F(TruncationTest, TooNarrowForTheEllipsisGivesItAlone) {
    const TextLayout t = ui2::text::truncate_layout(lay("abc"), engine, style, {1.0f, 0, false, false});
    EXPECT_EQ(codepoints(t, 0), std::vector<uint32_t>{0x2026});
    EXPECT_GT(t.width, 1.0f);
}

TEST_F(TruncationTest, EllipsisFromTheLastRunsFont) {
    const FontHandle fira = fonts.load_font_file(ui2_test::fira_regular());
    LayoutStyle other = style;
    other.family = fira;
    const TextLayout l = engine.layout("abcdefghij", other);
    const TextLayout t = ui2::text::truncate_layout(l, engine, style, {l.width - 10.0f, 0, false, true});
    EXPECT_EQ(t.runs.back().font, fira);
}

TEST_F(TruncationTest, MissingEllipsisGlyphUsesThreeDots) {
    LayoutStyle none = style;
    none.family = FontHandle{};
    const auto e = ui2::text::shape_ellipsis(fonts, none, 16, 0);
    EXPECT_TRUE(e.three_dots);
    ui2::text::TruncatedLineBuilder b(0, e.font, 16);
    b.append_ellipsis(fonts, 16, 0, e);
    const auto runs = b.take_runs();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].glyphs.size(), 3u);
    for (const auto& g : runs[0].glyphs) {
        EXPECT_EQ(g.codepoint, 0x2Eu);
        EXPECT_EQ(g.cluster, 0u);
    }
}

TEST(TruncationDeathTest, DecreasingClustersAbort) {
    TextLayout bad;
    bad.line_count = 1;
    ui2::text::GlyphRun run;
    run.glyphs.resize(2);
    run.glyphs[0].cluster = 3;
    run.glyphs[1].cluster = 1;
    bad.runs.push_back(run);
    EXPECT_DEATH(ui2::text::check_monotone_clusters(bad), "truncation produced a non-monotone cluster");
}

}  // namespace
