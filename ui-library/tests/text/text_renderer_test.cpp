/*
 * Checks how a laid-out text becomes textured glyph quads and solid rectangles. A fake glyph
 * provider returns one fixed bitmap and hand-built layouts place glyphs 10 px apart, so positions
 * can be computed on paper. The real font supplies only the line metrics in these drawing tests.
 * The draw helper passes a layout, options and spans to the renderer and leaves the results in the
 * fixture's two lists. The last test goes through real shaping instead.
 */
#include "ui2/text/text_renderer.hpp"

#include <cmath>

#include <gtest/gtest.h>

#include "../support/test_fonts.hpp"
#include "ui2/text/glyph_provider.hpp"

namespace {

using ui2::SolidInstance;
using ui2::TexturedQuad;
using ui2::text::GlyphRun;
using ui2::text::LineBox;
using ui2::text::RichTextSpan;
using ui2::text::ShapedGlyph;
using ui2::text::TextDrawOptions;
using ui2::text::TextLayout;

// Every glyph but 32 is a 4x6 bitmap with bearing (1, 6); 32 has no bitmap.
class FakeGlyphs : public ui2::text::IGlyphProvider {
public:
    ui2::text::RasterGlyph get_glyph(ui2::FontHandle font, uint32_t glyph, int size_px) override {
        // Keeps the size asked for, which lets the snapping test see that device scale reaches the
        // rasteriser.
        requests.push_back({font.index, glyph, size_px});
        ui2::text::RasterGlyph g;
        g.valid = true;
        g.advance = 10.0f;
        // A space is valid and has an advance but no bitmap, so it must move the pen without
        // producing a quad.
        if (glyph == 32) return g;
        g.has_bitmap = true;
        g.texture = ui2::TextureHandle{3, 1};
        // Here the last two values are a width and a height; the quad is expected to carry the far
        // corner instead.
        g.uv = {0.25f, 0.5f, 0.125f, 0.0625f};
        g.width = 4;
        g.height = 6;
        g.bearing_x = 1;
        g.bearing_y = 6;
        return g;
    }
    void evict_font(ui2::FontHandle) override {}
    void clear() override {}
    const char* name() const override { return "fake"; }
    uint32_t generation() const override { return 0; }
    uint32_t page_generation(int) const override { return 0; }
    int page_index_of(ui2::TextureHandle) const override { return 0; }
    std::size_t page_count() const override { return 1; }
    std::size_t cached_glyph_count() const override { return 0; }
    std::vector<std::tuple<uint32_t, uint32_t, int>> requests;
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = fonts.load_font_file(ui2_test::inter_regular());
        ASSERT_TRUE(fonts.is_valid(font));
        // Taken at size 20, the size used for the runs in fixture, so baselines in the tests match
        // those in the layout.
        metrics = fonts.sized_face(font, 20);
    }
    // One line per entry, each glyph 10 px wide; a space is glyph 32.
    TextLayout fixture(const std::vector<std::string>& lines) {
        TextLayout l;
        int start = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            GlyphRun run;
            run.font = font;
            run.size_px = 20;
            run.line_index = static_cast<int>(i);
            for (std::size_t c = 0; c < lines[i].size(); ++c) {
                // Other glyphs are numbered from 40 upwards by column, so none can collide with
                // 32, the one without a bitmap.
                const uint32_t id = lines[i][c] == ' ' ? 32u : 40u + static_cast<uint32_t>(c);
                // The glyph's text index restarts at 0 on each line; the line's own start has to
                // be added to compare it with a span.
                run.glyphs.push_back(ShapedGlyph{id, 0.0f, 0.0f, 10.0f, 0.0f, 0, static_cast<uint32_t>(c), font});
            }
            run.width = 10.0f * static_cast<float>(lines[i].size());
            l.line_widths.push_back(run.width);
            l.lines.push_back(LineBox{start, static_cast<int>(lines[i].size()), metrics.ascender, metrics.descender,
                                      metrics.ascender + static_cast<float>(i) * 30.0f});
            l.width = std::max(l.width, run.width);
            // The extra one stands for the LF between lines, which has no glyph but takes up an
            // offset that spans count.
            start += static_cast<int>(lines[i].size()) + 1;
            l.runs.push_back(std::move(run));
        }
        l.line_count = static_cast<int>(lines.size());
        l.height = lines.empty() ? 0.0f : l.lines.back().baseline + metrics.descender;
        return l;
    }
    // Empties both lists first, so a test that draws several times can index the latest result
    // from 0.
    void draw(const TextLayout& l, const TextDrawOptions& o, std::vector<RichTextSpan> spans = {}, float scale = 1.0f,
              float x = 0.0f, float y = 0.0f) {
        quads.clear();
        rects.clear();
        renderer.build_draw_lists(l, x, y, o, spans.data(), spans.size(), scale, quads, rects);
    }
    // The end is exclusive: span(1, 2) covers only the second character.
    static RichTextSpan span(int s, int e) {
        RichTextSpan r;
        r.start = s;
        r.end = e;
        return r;
    }

    ui2::text::FontManager fonts;
    ui2::text::TextLayoutEngine engine{fonts};
    FakeGlyphs glyphs;
    ui2::text::TextRenderer renderer{fonts, engine, glyphs};
    ui2::FontHandle font;
    ui2::text::FontMetrics metrics;
    std::vector<TexturedQuad> quads;
    std::vector<SolidInstance> rects;
};

TEST_F(RendererTest, QuadsForBitmapsOnly) {
    TextDrawOptions o;
    o.size_px = 20;
    o.layer = 4;
    draw(fixture({"a b"}), o);
    ASSERT_EQ(quads.size(), 2u);
    const float baseline = metrics.ascender;
    // This gives 23. The quad is placed by its centre, so half the bitmap size is added to the
    // left edge.
    EXPECT_EQ(quads[1].centre.x, 20.0f + 1.0f + 2.0f);  // pen 20 past the space, bearing 1, half width 2
    // y grows downwards: the top lies 6 above the baseline, and the centre is half the height of 6
    // below the top.
    EXPECT_EQ(quads[1].centre.y, baseline - 6.0f + 3.0f);
    EXPECT_EQ(quads[1].size, glm::vec2(4.0f, 6.0f));
    // The corner form of the provider's rectangle: 0.25 + 0.125 is 0.375 and 0.5 + 0.0625 is
    // 0.5625.
    EXPECT_EQ(quads[1].uv, glm::vec4(0.25f, 0.5f, 0.375f, 0.5625f));
    EXPECT_EQ(quads[1].z, 4);
    EXPECT_EQ(quads[1].texture, (ui2::TextureHandle{3, 1}));
    EXPECT_TRUE(rects.empty());
}

TEST_F(RendererTest, HorizontalAndVerticalAlignment) {
    const TextLayout l = fixture({"abcdef"});  // 60 px
    TextDrawOptions o;
    o.size_px = 20;
    o.h_align = ui2::TextAlign::End;
    o.box_width = 100.0f;
    draw(l, o, {}, 1.0f, 10.0f, 0.0f);
    // The 60 px line leaves 40 px free in the box of 100, all of it before the text, on top of the
    // origin at 10.
    EXPECT_EQ(quads[0].centre.x, 10.0f + 40.0f + 1.0f + 2.0f);
    o.h_align = ui2::TextAlign::Centre;
    draw(l, o, {}, 1.0f, 10.0f, 0.0f);
    // Centring puts half of the free 40 px before the text, so the glyph centre is at 33.
    EXPECT_EQ(quads[0].centre.x, 10.0f + 20.0f + 3.0f);
    // Neither box: centred on the origin.
    TextDrawOptions centred;
    centred.size_px = 20;
    centred.v_align = ui2::TextAlign::Centre;
    draw(l, centred, {}, 1.0f, 0.0f, 100.0f);
    // Half the layout height lies above y = 100. The first baseline is one ascender below that
    // top, and the glyph centre is 3 above the baseline.
    EXPECT_FLOAT_EQ(quads[0].centre.y, 100.0f - l.height * 0.5f + metrics.ascender - 3.0f);
    // Bottom of a box.
    TextDrawOptions bottom;
    bottom.size_px = 20;
    bottom.v_align = ui2::TextAlign::End;
    bottom.box_height = 200.0f;
    draw(l, bottom, {}, 1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(quads[0].centre.y, 200.0f - l.height + metrics.ascender - 3.0f);
}

TEST_F(RendererTest, SnappingAtDeviceScale) {
    TextDrawOptions o;
    o.size_px = 20;
    o.snap_to_pixels = 1;
    // The origin falls off the pixel grid on purpose: 0.3 and 0.7 become 0.6 and 1.4 device
    // pixels.
    draw(fixture({"ab"}), o, {}, 2.0f, 0.3f, 0.7f);
    ASSERT_EQ(quads.size(), 2u);
    for (const auto& q : quads) {
        const float left = q.centre.x - q.size.x / 2.0f;
        const float top = q.centre.y - q.size.y / 2.0f;
        // Whole device pixels are the target, so at scale 2 an edge may lie on a half unit in
        // layout coordinates.
        EXPECT_EQ(left * 2.0f, std::floor(left * 2.0f));
        EXPECT_EQ(top * 2.0f, std::floor(top * 2.0f));
    }
    EXPECT_EQ(std::get<2>(glyphs.requests.back()), 40);  // size x scale
}

// A span's colour replaces the default for its own characters only; the neighbours on both sides
// keep the colour from the options.
TEST_F(RendererTest, SpanColoursAndBaselineOffsets) {
    RichTextSpan red = span(1, 2);
    red.color = glm::vec4(1, 0, 0, 1);
    red.baseline_offset = -3;
    TextDrawOptions o;
    o.size_px = 20;
    o.color = glm::vec4(0, 0, 1, 1);
    draw(fixture({"abc"}), o, {red});
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].color, o.color);
    EXPECT_EQ(quads[1].color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(quads[2].color, o.color);
    // A negative baseline offset raises the glyph, since y grows downwards.
    EXPECT_EQ(quads[1].centre.y, quads[0].centre.y - 3.0f);
}

// The two spans touch and look the same, yet each must give its own rectangle and they are not
// merged into one 40 px line.
TEST_F(RendererTest, AdjacentUnderlinesStaySeparate) {
    TextDrawOptions o;
    o.size_px = 20;
    draw(fixture({"abcd"}), o, {span(0, 2).with_underline(), span(2, 4).with_underline()});
    ASSERT_EQ(rects.size(), 2u);
    // For size 20 this is round(1.43), so 1 px; the lower bound keeps lines visible at small
    // sizes.
    const float t = std::max(1.0f, std::round(20.0f / 14.0f));
    EXPECT_EQ(rects[0].size, glm::vec2(20.0f, t));
    EXPECT_EQ(rects[0].centre.x + 10.0f, rects[1].centre.x - 10.0f);  // they meet at x = 20
    // The top edge is 3 px below the baseline, and half the thickness leads to the centre.
    EXPECT_EQ(rects[0].centre.y, metrics.ascender + std::round(20.0f * 0.15f) + t / 2.0f);
}

TEST_F(RendererTest, WavyUnderlineAddsColumns) {
    RichTextSpan s = span(0, 2).with_underline();
    s.wavy_underline = true;
    TextDrawOptions o;
    o.size_px = 20;
    draw(fixture({"ab"}), o, {s});
    // Two glyphs of 10 px make 20 columns; the wave is added to the straight line and does not
    // replace it.
    ASSERT_EQ(rects.size(), 1u + 20u);  // straight line, then one column per pixel
    EXPECT_EQ(rects[0].size.x, 20.0f);
    EXPECT_EQ(rects[1].size.x, 1.0f);
    EXPECT_EQ(rects[1].centre.x, 0.5f);
    const float amplitude = 2.0f;
    for (std::size_t i = 1; i < rects.size(); ++i) {
        // The small margin absorbs float rounding at the peaks of the wave.
        EXPECT_LE(std::fabs(rects[i].centre.y - rects[0].centre.y), amplitude + 1e-4f);
    }
}

TEST_F(RendererTest, StrikethroughAndBackgroundBands) {
    RichTextSpan bg = span(0, 2);
    bg.background = glm::vec4(0, 1, 0, 1);
    RichTextSpan strike = span(2, 3).with_strikethrough();
    strike.decoration_color = glm::vec4(1, 1, 0, 1);
    TextDrawOptions o;
    o.size_px = 20;
    o.layer = 2;
    draw(fixture({"abc"}), o, {bg, strike});
    ASSERT_EQ(rects.size(), 2u);
    const float baseline = metrics.ascender;
    // The default band is 22 px high and centred 5 px above the baseline, so it runs from 16 above
    // to 6 below.
    EXPECT_EQ(rects[0].size, glm::vec2(20.0f, 22.0f));
    EXPECT_FLOAT_EQ(rects[0].centre.y, baseline - 5.0f);
    // One layer below the text, which is drawn on layer 2, so the band cannot cover the glyphs.
    EXPECT_EQ(rects[0].z, 1);
    EXPECT_EQ(rects[1].color, glm::vec4(1, 1, 0, 1));
    EXPECT_EQ(rects[1].centre.y, baseline - std::round(20.0f * 0.3f) + 0.5f);  // thickness 1
    // An explicit band height centres the band 0.32 x size above the baseline.
    bg.background_height = 8.0f;
    draw(fixture({"abc"}), o, {bg});
    EXPECT_EQ(rects[0].size.y, 8.0f);
    // 0.32 x 20 is 6.4.
    EXPECT_FLOAT_EQ(rects[0].centre.y, baseline - 6.4f);
}

TEST_F(RendererTest, DecorationsCloseAtLineEndsAndLineRangeLimitsTheWalk) {
    TextDrawOptions o;
    o.size_px = 20;
    const TextLayout l = fixture({"ab", "cd"});
    // The span runs from the first line across the LF to the end of the second, so one decoration
    // has to be closed and reopened.
    draw(l, o, {span(0, 5).with_underline()});
    EXPECT_EQ(rects.size(), 2u);  // one per line
    // The line range is passed straight to build_draw_lists, as draw has no parameter for it, so
    // the lists are emptied by hand.
    quads.clear();
    rects.clear();
    renderer.build_draw_lists(l, 0, 0, o, nullptr, 0, 1.0f, quads, rects, 1, 1);
    ASSERT_EQ(quads.size(), 2u);
    // Both quads come from the second line, whose baseline is 30 px lower; a glyph of the first
    // line would sit above this limit.
    EXPECT_GT(quads[0].centre.y, metrics.ascender);
}

TEST_F(RendererTest, LayoutAndMeasureThroughTheEngine) {
    TextDrawOptions o;
    o.size_px = 21;
    EXPECT_EQ(renderer.layout_text(font, "", o).line_count, 0);
    EXPECT_EQ(renderer.layout_text(ui2::FontHandle{}, "abc", o).text_length, 0u);
    const auto style = renderer.make_layout_style(font, o);
    // The style carries the quantised size, 20 for a requested 21.
    EXPECT_EQ(style.size_px, 20);
    EXPECT_EQ(style.break_words, 1);
    const TextLayout l = renderer.layout_text(font, "two\nlines", o);
    const auto extent = renderer.measure_text(font, "two\nlines", o);
    // Measuring must agree with a full layout on line count and widths, as callers may size a box
    // with one and draw with the other.
    EXPECT_EQ(extent.line_count, 2);
    EXPECT_EQ(extent.width, l.width);
    EXPECT_EQ(extent.line_widths, l.line_widths);
    std::vector<TexturedQuad> q;
    std::vector<SolidInstance> r;
    // A default layout has no runs and must give no quads; a null span pointer is fine with a
    // count of 0.
    renderer.build_draw_lists(TextLayout{}, 0, 0, o, nullptr, 0, 1.0f, q, r);
    EXPECT_TRUE(q.empty());
}

}  // namespace
