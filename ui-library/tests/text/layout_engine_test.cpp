/*
 * Checks the path from bytes to positioned lines: UTF-8 decoding, splitting into paragraphs, glyph
 * choice with fallback faces, tab stops, kerning and wrapping. Expected widths come mostly from
 * the font manager or from measuring smaller pieces, so few pixel values are fixed. Three entry
 * points must agree: layout gives lines and glyph runs, layout_lines gives lines without runs, and
 * measure gives only the size. Fixtures build on one another, from a single face to a fallback
 * chain or a narrow width, and each test starts with a fresh font manager and engine.
 */
#include "ui2/text/layout_engine.hpp"

#include <cmath>
#include <numeric>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "../support/test_fonts.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/utf8.hpp"

namespace {

using ui2::FontHandle;
using ui2::text::FontManager;
using ui2::text::GlyphChoice;
using ui2::text::LayoutStyle;
using ui2::text::split_paragraphs;
using ui2::text::TextLayout;
using ui2::text::TextLayoutEngine;
using ui2::text::utf8_decode;
using ui2_test::LogCapture;

// utf8_decode moves p forward itself, so the loop ends only because bad input also consumes at
// least one byte.
std::vector<uint32_t> decode_all(std::string_view s) {
    std::vector<uint32_t> out;
    const char* p = s.data();
    const char* end = p + s.size();
    while (p < end) out.push_back(utf8_decode(p, end));
    return out;
}

TEST(Utf8Decode, Cases) {
    // The number of U+FFFD results shows how many bytes a bad sequence uses up. E2 82 at the end
    // of the text gives two, one for each byte, but E2 82 followed by 41 gives one for the pair
    // and then decodes 41. The surrogate ED A0 80 gives a single one for its three bytes.
    const struct {
        std::string bytes;
        std::vector<uint32_t> cps;
    } cases[] = {
        {"A", {0x41}},
        {"\xC3\xA9", {0xE9}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xFF", {0xFFFD}},
        {"\x80", {0xFFFD}},
        {"\xE2\x82", {0xFFFD, 0xFFFD}},      // truncated at the end
        {"\xE2\x82\x41", {0xFFFD, 0x41}},    // bad continuation is decoded next
        {"\xED\xA0\x80", {0xFFFD}},          // surrogate
        {"\xC0\x80", {0xFFFD}},              // overlong
        {"\xF4\x90\x80\x80", {0xFFFD}},      // above U+10FFFF
    };
    for (const auto& c : cases) EXPECT_EQ(decode_all(c.bytes), c.cps) << c.bytes;
    const char* p = "";
    // An empty range also gives U+FFFD, which looks like bad input, so a caller has to test for
    // the end first, as decode_all does.
    EXPECT_EQ(utf8_decode(p, p), 0xFFFDu);
}

TEST(SplitParagraphs, Cases) {
    // Breaks separate paragraphs, so n breaks give n + 1 paragraphs and a final break leaves an
    // empty one at the end. A CR LF pair counts as one break, a lone CR as one too.
    const struct {
        std::string text;
        std::vector<std::string> paras;
    } cases[] = {
        {"", {""}},      {"a", {"a"}},           {"a\n", {"a", ""}},     {"a\r\nb", {"a", "b"}},
        {"a\rb", {"a", "b"}}, {"\n\n", {"", "", ""}}, {"a\r", {"a", ""}},
    };
    for (const auto& c : cases) {
        const auto got = split_paragraphs(c.text);
        EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.paras) << c.text;
    }
}

class EngineTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so the tests can rely on a
    // valid face.
    void SetUp() override {
        inter = fonts.load_font_file(ui2_test::inter_regular());
        ASSERT_TRUE(fonts.is_valid(inter));
    }
    // A max_width of 0 turns wrapping off; only line breaks in the text then start new lines.
    LayoutStyle style(int size = 16, float max_width = 0.0f) const {
        LayoutStyle s;
        s.family = inter;
        s.size_px = size;
        s.max_width = max_width;
        return s;
    }
    float width_of(std::string_view text, int size = 16) { return engine.measure(text, style(size)).first; }
    // Asks the font manager directly and goes round the engine, which gives the tests an
    // independent value to compare layouts with.
    float advance_of(uint32_t cp, int size = 16) {
        return fonts.advance(inter, fonts.glyph_index(inter, cp), size, 0);
    }

    FontManager fonts;
    // Declared after fonts because it is constructed from it; members are destroyed in reverse
    // order, so the engine also goes first.
    TextLayoutEngine engine{fonts};
    FontHandle inter;
};

TEST_F(EngineTest, EmptyOrUnusableInputGivesEmptyLayout) {
    const TextLayout empty = engine.layout("", style());
    EXPECT_EQ(empty.line_count, 0);
    EXPECT_TRUE(empty.lines.empty());
    EXPECT_EQ(empty.width, 0.0f);
    EXPECT_EQ(empty.height, 0.0f);
    // None of these handles names a loaded face. The result has no lines and no size, as for empty
    // text, but text_length still reports the three bytes.
    for (FontHandle bad : {FontHandle{}, FontHandle{5, 1}, FontHandle{0, 0}}) {
        LayoutStyle s = style();
        s.family = bad;
        const TextLayout l = engine.layout("abc", s);
        EXPECT_EQ(l.line_count, 0);
        EXPECT_EQ(l.text_length, 3u);
        EXPECT_EQ(engine.measure("abc", s), (std::pair<float, float>{0.0f, 0.0f}));
        EXPECT_EQ(engine.layout_lines("abc", s).line_count, 0);
    }
}

TEST_F(EngineTest, LineBreaksMakeLines) {
    // Starts are byte offsets just past the break, so a CR LF pair puts the second line at 3 where
    // a single CR or LF puts it at 2.
    const struct {
        std::string text;
        std::vector<int> starts;
    } cases[] = {{"a\n", {0, 2}}, {"a\r\nb", {0, 3}}, {"a\rb", {0, 2}}, {"ab", {0}}};
    const auto m = fonts.sized_face(inter, 16);
    for (const auto& c : cases) {
        const TextLayout l = engine.layout(c.text, style());
        ASSERT_EQ(l.line_count, static_cast<int>(c.starts.size())) << c.text;
        ASSERT_EQ(l.runs.size(), c.starts.size());
        for (std::size_t i = 0; i < c.starts.size(); ++i) {
            EXPECT_EQ(l.lines[i].start, c.starts[i]);
            EXPECT_EQ(l.lines[i].baseline, m.ascender + static_cast<float>(i) * m.line_height);
            EXPECT_EQ(l.runs[i].line_index, static_cast<int>(i));
        }
        EXPECT_EQ(l.height, ui2::text_block_height(m, l.line_count, 1.0f));
    }
    const TextLayout trailing = engine.layout("a\n", style());
    EXPECT_EQ(trailing.line_widths[1], 0.0f);
    // An empty line still gets a run, without glyphs, so that runs and lines can be indexed
    // together.
    EXPECT_TRUE(trailing.runs[1].glyphs.empty());
    EXPECT_EQ(trailing.lines[1].length, 0);
}

TEST_F(EngineTest, GlyphsCarryCodepointsClustersAndWidths) {
    const TextLayout l = engine.layout("a\xC3\xA9 b", style());
    ASSERT_EQ(l.runs.size(), 1u);
    const auto& g = l.runs[0].glyphs;
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[1].codepoint, 0xE9u);
    // Clusters are byte offsets, not character counts: "a" is at 0, the two-byte letter at 1, the
    // space at 3 and "b" at 4.
    EXPECT_EQ(g[3].cluster, 4u);
    float sum = 0.0f;
    // Kerning and tab jumps are stored in x_offset and move the pen, so a run's width needs
    // offsets as well as advances.
    for (const auto& glyph : g) sum += glyph.x_offset + glyph.x_advance;
    EXPECT_EQ(l.runs[0].width, sum);
    EXPECT_EQ(l.width, sum);
    EXPECT_EQ(l.runs[0].font, inter);
}

TEST_F(EngineTest, SizesAreQuantised) {
    // Pairs of requested and used size: anything below 2 becomes 2, 21 falls to 20 and 17 is kept.
    // The width check shows that measuring uses the adjusted size too.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 2}, {2, 2}, {21, 20}, {17, 17}};
    for (auto [in, out] : cases) {
        EXPECT_EQ(engine.layout("x", style(in)).runs[0].size_px, out) << in;
        EXPECT_EQ(width_of("xyz", in), width_of("xyz", out));
    }
}

TEST_F(EngineTest, TabStops) {
    LayoutStyle s = style();
    s.tab_width = 40.0f;
    // Tabs add no glyph; their jump goes into the x_offset of the next one. After the first tab
    // the pen is exactly on the stop at 40, and the second tab leaves it there instead of going on
    // to 80.
    const struct {
        std::string text;
        float x_offset_of_last;
    } cases[] = {{"\tx", 40.0f}, {"\t\tx", 40.0f}};
    for (const auto& c : cases) {
        const auto glyphs = engine.layout(c.text, s).runs[0].glyphs;
        ASSERT_EQ(glyphs.size(), 1u);
        EXPECT_EQ(glyphs[0].x_offset, c.x_offset_of_last) << c.text;
    }
    // A tab at 1.5 intervals moves to 2 intervals.
    s.tab_width = advance_of('a') / 1.5f;
    const auto glyphs = engine.layout("a\tb", s).runs[0].glyphs;
    ASSERT_EQ(glyphs.size(), 2u);
    // With an advance of 9 the interval is 6: the pen stands at 9, the next stop is 12, and the
    // offset of 3 is half an interval. The tolerance allows for rounding in the division.
    EXPECT_NEAR(glyphs[1].x_offset, 0.5f * s.tab_width, 1e-3f);
    // A trailing tab counts in the width.
    EXPECT_NEAR(engine.layout("a\t", s).width, 2.0f * s.tab_width, 1e-3f);
    // Default interval: four space advances.
    EXPECT_EQ(engine.layout("\tx", style()).runs[0].glyphs[0].x_offset, 4.0f * advance_of(' '));
}

TEST_F(EngineTest, MeasureAndLinesAgreeWithLayout) {
    // The samples cover plain words, line breaks with an empty last line, tabs, and a byte that is
    // not valid UTF-8.
    const std::string texts[] = {"Hello, world", "two\nlines\n", "tab\tstop\tagain", "w\xC3\xA9ird \xFF bytes"};
    for (const std::string& t : texts) {
        for (float max_width : {0.0f, 40.0f}) {
            const LayoutStyle s = style(15, max_width);
            const TextLayout full = engine.layout(t, s);
            const TextLayout lines = engine.layout_lines(t, s);
            const auto [w, h] = engine.measure(t, s);
            EXPECT_EQ(full.line_count, lines.line_count) << t;
            EXPECT_EQ(full.lines, lines.lines) << t;
            EXPECT_TRUE(lines.runs.empty());
            EXPECT_EQ(h, full.height);
            EXPECT_EQ(lines.height, full.height);
            // Line count, line ranges and height are compared in both modes, widths only where
            // nothing wraps.
            if (max_width == 0.0f) {
                EXPECT_EQ(w, full.width) << t;
                EXPECT_EQ(lines.line_widths, full.line_widths) << t;
            }
        }
    }
}

class KerningEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = fonts.load_font_file(ui2_test::kerning_font());
        // The kerning font depends on the machine. Skipping in SetUp also skips the test body, so
        // its absence is not reported as a failure.
        if (!fonts.is_valid(font)) GTEST_SKIP() << "no font with a kern table installed";
    }
    FontManager fonts;
    TextLayoutEngine engine{fonts};
    FontHandle font;
};

TEST_F(KerningEngineTest, SameFaceNeighboursKernButNotAcrossTabs) {
    LayoutStyle s;
    s.family = font;
    s.size_px = 32;
    // A stop far beyond the glyph "A" makes the tab jump large, so a kerning amount mixed into the
    // offset would show up against the exact distance to 1000.
    s.tab_width = 1000.0f;
    const auto kerned = engine.layout("AV", s).runs[0].glyphs;
    EXPECT_LT(kerned[1].x_offset, 0.0f);
    const auto tabbed = engine.layout("A\tV", s).runs[0].glyphs;
    EXPECT_NEAR(tabbed[1].x_offset, 1000.0f - tabbed[0].x_advance, 1e-3f);
}

class CoverageTest : public EngineTest {
protected:
    void SetUp() override {
        // The base fixture runs first, since it loads the primary face that the fallback tests
        // compare against.
        EngineTest::SetUp();
        fira = fonts.load_font_file(ui2_test::fira_regular());
        dejavu = fonts.load_font_file(ui2_test::dejavu_mono());
        ASSERT_TRUE(fonts.is_valid(dejavu));
    }
    // First candidate missing from `absent` fonts and present in `present`.
    uint32_t find_cp(std::initializer_list<FontHandle> absent, FontHandle present) {
        // The character is searched for at run time, so the tests do not rely on a fixed gap in a
        // font's coverage. The result is 0 if no candidate fits, which callers must check before
        // using it.
        for (uint32_t cp = 0x2190; cp < 0x2BFF; ++cp) {
            bool ok = fonts.glyph_index(present, cp) != 0;
            for (FontHandle f : absent) ok = ok && fonts.glyph_index(f, cp) == 0;
            if (ok) return cp;
        }
        return 0;
    }
    FontHandle fira;
    FontHandle dejavu;
};

TEST_F(CoverageTest, ChainRulesAndMessages) {
    {
        LogCapture log;
        // The chain holds at most two faces and keeps the first ones, so the third entry is
        // dropped with a warning.
        const FontHandle three[] = {fira, dejavu, inter};
        engine.set_coverage_chain(three, 3);
        EXPECT_TRUE(log.has(app::kLogWarn, "TextLayoutEngine: coverage chain of 3 faces truncated to 2"));
        EXPECT_EQ(std::vector<FontHandle>(engine.coverage_chain().begin(), engine.coverage_chain().end()),
                  (std::vector<FontHandle>{fira, dejavu}));
        EXPECT_TRUE(log.has(app::kLogInfo, "TextLayoutEngine: coverage fallback #1 = font id " +
                                               std::to_string(dejavu.index) + " (DejaVu Sans Mono Book)"));
    }
    {
        LogCapture log;
        // Cutting to two entries leaves just the two dead handles and drops the one good face.
        // Nothing loaded remains, so the chain ends up empty and one message says so.
        const FontHandle dead[] = {FontHandle{}, FontHandle{40, 1}, dejavu};  // truncation comes first
        engine.set_coverage_chain(dead, 3);
        EXPECT_TRUE(engine.coverage_chain().empty());
        EXPECT_EQ(log.count_containing("coverage chain registered with no LOADED face"), 1u);
    }
    {
        // Fills the glyph cache first; otherwise the check for an empty cache at the end would
        // prove nothing.
        engine.layout("abc", style());
        ASSERT_GT(engine.glyph_cache_size(), 0u);
        const int gen = engine.chain_generation();
        LogCapture log;
        // Clearing the chain is silent, but it still counts as a change. Cached choices name the
        // face picked under the old chain, so the cache has to be emptied along with the new
        // generation.
        engine.set_coverage_chain(nullptr, 0);
        EXPECT_TRUE(log.lines().empty());
        EXPECT_EQ(engine.chain_generation(), gen + 1);
        EXPECT_EQ(engine.glyph_cache_size(), 0u);
    }
}

TEST_F(CoverageTest, LookupPicksPrimaryThenFallbacks) {
    const FontHandle chain[] = {fira, dejavu};
    engine.set_coverage_chain(chain, 2);
    const LayoutStyle r = engine.resolve_style(style());
    const GlyphChoice a = ui2::text::lookup_glyph(engine, r, 'A');
    EXPECT_EQ(a.font, inter);
    EXPECT_EQ(a.glyph, fonts.glyph_index(inter, 'A'));
    // A second lookup of the same character must be answered from the cache, which shows as an
    // unchanged entry count.
    const std::size_t cached = engine.glyph_cache_size();
    ui2::text::lookup_glyph(engine, r, 'A');
    EXPECT_EQ(engine.glyph_cache_size(), cached);

    // The character is absent from the primary face and from the first fallback, so the search has
    // to go on to the second.
    const uint32_t only_second = find_cp({inter, fira}, dejavu);
    ASSERT_NE(only_second, 0u);
    const GlyphChoice second = ui2::text::lookup_glyph(engine, r, only_second);
    EXPECT_EQ(second.font, dejavu);
    EXPECT_EQ(second.glyph, fonts.glyph_index(dejavu, only_second));
    uint32_t g = 0;
    // The uncached search returns the face and writes the glyph index through its last argument;
    // both must match what the cached lookup gave.
    EXPECT_EQ(ui2::text::find_glyph_uncached(fonts, r, only_second, g), dejavu);
    EXPECT_EQ(g, second.glyph);
}

TEST_F(CoverageTest, MissingGlyphsWarnOnceAndRightToLeftNeverFallsBack) {
    const FontHandle chain[] = {dejavu};
    engine.set_coverage_chain(chain, 1);
    const LayoutStyle r = engine.resolve_style(style());
    LogCapture log;
    const std::string emoji = "Glyph for U+1F600 is in neither font id " + std::to_string(inter.index) +
                              " nor its 1 coverage fallback(s) — rendering .notdef";
    // The character is in neither face, so the result is the primary face with glyph 0. Three
    // lookups give that same result but only one warning.
    for (int i = 0; i < 3; ++i) {
        const GlyphChoice c = ui2::text::lookup_glyph(engine, r, 0x1F600);
        EXPECT_EQ(c.font, inter);
        EXPECT_EQ(c.glyph, 0u);
    }
    EXPECT_EQ(log.count_containing(emoji), 1u);
    // Tab and line feed are looked up without a message, so the log still holds just the emoji
    // warning.
    for (uint32_t control : {0x09u, 0x0Au}) ui2::text::lookup_glyph(engine, r, control);
    EXPECT_EQ(log.lines().size(), 1u);
    // The check means something only if the fallback has the Hebrew letter and the primary face
    // lacks it. Even then the lookup stays with the primary face and glyph 0, and warns as for a
    // character found nowhere.
    if (fonts.glyph_index(dejavu, 0x05D0) != 0 && fonts.glyph_index(inter, 0x05D0) == 0) {
        const GlyphChoice hebrew = ui2::text::lookup_glyph(engine, r, 0x05D0);
        EXPECT_EQ(hebrew.font, inter);
        EXPECT_EQ(hebrew.glyph, 0u);
        EXPECT_EQ(log.count_containing("Glyph for U+05D0 is in neither"), 1u);
    }
}

TEST_F(CoverageTest, LayoutUsesFallbackFaceAndSkipsKerningAcrossFaces) {
    const FontHandle chain[] = {dejavu};
    engine.set_coverage_chain(chain, 1);
    const uint32_t cp = find_cp({inter}, dejavu);
    ASSERT_NE(cp, 0u);
    std::string text = "A";
    ui2::utf8_append(cp, text);
    text += "A";
    const auto glyphs = engine.layout(text, style()).runs[0].glyphs;
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[1].font, dejavu);
    EXPECT_EQ(glyphs[1].x_offset, 0.0f);
    // The two letters are separated by a glyph from another face, so both neighbouring pairs cross
    // a face change and get no kerning offset.
    EXPECT_EQ(glyphs[2].x_offset, 0.0f);
}

// Wrapping, with a font without kerning so that widths add up exactly.
class WrapTest : public EngineTest {
protected:
    // The glyphs flag picks between layout and layout_lines, which lets one test body hold both
    // paths to the same line breaks.
    TextLayout wrap(std::string_view text, float max_width, bool break_words = false, bool glyphs = true) {
        LayoutStyle s = style(16, max_width);
        s.break_words = break_words ? 1 : 0;
        return glyphs ? engine.layout(text, s) : engine.layout_lines(text, s);
    }
    // Line ranges are byte offsets into the text that was laid out, so the same text must be
    // passed here.
    std::vector<std::string> line_texts(std::string_view text, const TextLayout& l) {
        std::vector<std::string> out;
        for (const auto& line : l.lines) out.emplace_back(text.substr(line.start, line.length));
        return out;
    }
};

TEST_F(WrapTest, HalfPixelTolerance) {
    // A line may exceed the width by half a pixel. At a limit of total - 0.49 the allowance
    // reaches total + 0.01 and the text stays on one line; at total - 0.51 it stops at total -
    // 0.01 and the second word moves down.
    const float total = (width_of("aaaa") + advance_of(' ')) + width_of("bbb");
    const struct {
        float max_width;
        int lines;
    } cases[] = {{total - 0.49f, 1}, {total - 0.51f, 2}, {total + 10.0f, 1}};
    for (const auto& c : cases) {
        for (bool glyphs : {true, false}) {
            EXPECT_EQ(wrap("aaaa bbb", c.max_width, false, glyphs).line_count, c.lines) << c.max_width;
        }
    }
}

TEST_F(WrapTest, WrappedLinesDropSpacesAtTheBreak) {
    const std::string text = "aaaa   bbbb cc";
    const float max_width = width_of("aaaa") + 2.0f;
    for (bool glyphs : {true, false}) {
        const TextLayout l = wrap(text, max_width, false, glyphs);
        EXPECT_EQ(line_texts(text, l), (std::vector<std::string>{"aaaa", "bbbb", "cc"}));
        // The three spaces at the break belong to neither line, so the width is that of the word
        // alone.
        EXPECT_EQ(l.line_widths[0], width_of("aaaa"));
        EXPECT_EQ(l.lines[1].baseline - l.lines[0].baseline, fonts.sized_face(inter, 16).line_height);
    }
    const TextLayout l = wrap(text, max_width);
    EXPECT_EQ(l.runs[1].glyphs[0].cluster, 0u);  // clusters restart on each line
    EXPECT_EQ(l.runs[0].glyphs.size(), 4u);       // trailing spaces fall off
}

TEST_F(WrapTest, TrailingSpacesOfAParagraphStay) {
    for (bool glyphs : {true, false}) {
        // Spaces are dropped only where a line wraps. At the end of a paragraph they count in both
        // length and width.
        const TextLayout l = wrap("ab  ", 1000.0f, false, glyphs);
        ASSERT_EQ(l.line_count, 1);
        EXPECT_EQ(l.lines[0].length, 4);
        EXPECT_EQ(l.line_widths[0], width_of("ab") + 2.0f * advance_of(' '));
    }
}

TEST_F(WrapTest, LongWords) {
    const std::string word = "aaaaaaaaaa";
    // Leaves room for four letters; the spare 0.1 keeps rounding from pushing the fourth one out.
    const float max_width = width_of("aaaa") + 0.1f;
    for (bool glyphs : {true, false}) {
        // Without break_words a word is not cut: it stays on one line and runs past the limit.
        const TextLayout kept = wrap(word, max_width, false, glyphs);
        EXPECT_EQ(kept.line_count, 1);
        EXPECT_GT(kept.line_widths[0], max_width);
        const TextLayout split = wrap(word, max_width, true, glyphs);
        EXPECT_EQ(line_texts(word, split), (std::vector<std::string>{"aaaa", "aaaa", "aa"}));
        for (float w : split.line_widths) EXPECT_LE(w, max_width);
        // A first character wider than the width still forms a line.
        const TextLayout tiny = wrap("WW", 1.0f, true, glyphs);
        EXPECT_EQ(line_texts("WW", tiny), (std::vector<std::string>{"W", "W"}));
    }
}

// A word of many lines is shaped once, not again from each cut, and every
// cut line is the piece it holds laid out alone.
TEST_F(WrapTest, LongWordIsShapedOnceAcrossItsCuts) {
    std::string word;
    for (int i = 0; i < 400; ++i) word += "abcdefghij";
    const float max_width = width_of("abcdefghij") + 0.1f;
    for (bool glyphs : {true, false}) {
        // The counter adds up over calls and the width_of call above has already used the engine,
        // so it is reset for each pass.
        engine.shaped_codepoint_count = 0;
        const TextLayout split = wrap(word, max_width, true, glyphs);
        // The word has 4000 letters, so the limit is 8000. Shaping the rest again after each of
        // the 400 cuts would take 4000 + 3990 + ... + 10 = 802000. The check comes before the
        // width_of calls in the loop, which use the same engine.
        EXPECT_LE(engine.shaped_codepoint_count, 2u * word.size());
        ASSERT_EQ(split.line_count, 400);
        for (int i = 0; i < split.line_count; ++i) {
            const std::string_view piece = std::string_view(word).substr(10u * static_cast<std::size_t>(i), 10);
            ASSERT_EQ(line_texts(word, split)[static_cast<std::size_t>(i)], piece) << i;
            EXPECT_EQ(split.line_widths[static_cast<std::size_t>(i)], width_of(piece)) << i;
            if (!glyphs) continue;
            const auto& run = split.runs[static_cast<std::size_t>(i)].glyphs;
            ASSERT_EQ(run.size(), 10u);
            // Clusters count from the start of the cut line, not of the word, and the first glyph
            // carries no offset over from the previous piece.
            for (std::size_t k = 0; k < run.size(); ++k) EXPECT_EQ(run[k].cluster, k);
            EXPECT_EQ(run[0].x_offset, 0.0f);
        }
    }
    // The rest after the last cut keeps its words: "bb" follows the word's tail.
    const TextLayout tail = wrap(word.substr(0, 25) + " bb", max_width, true);
    EXPECT_EQ(line_texts(word.substr(0, 25) + " bb", tail),
              (std::vector<std::string>{"abcdefghij", "abcdefghij", "abcde bb"}));
}

TEST_F(WrapTest, ZeroWidthSpaceIsABreakWithoutWidth) {
    // The literal is split in two because "b" is a hexadecimal digit and would otherwise be read
    // as part of the escape before it.
    const std::string text = "aaa\xE2\x80\x8B" "bbb";
    const TextLayout fits = wrap(text, 1000.0f);
    EXPECT_EQ(fits.line_count, 1);
    EXPECT_EQ(fits.line_widths[0], width_of("aaa") + width_of("bbb"));
    const float narrow = width_of("aaa") + 1.0f;
    const TextLayout drawn = wrap(text, narrow, false, true);
    const TextLayout measured = wrap(text, narrow, false, false);
    ASSERT_EQ(drawn.line_count, 2);
    ASSERT_EQ(measured.line_count, 2);
    EXPECT_EQ(drawn.lines[0].length, 3);     // ends at the word
    EXPECT_EQ(measured.lines[0].length, 6);  // keeps the zero-width space
    // The zero-width space takes three bytes, so the next line starts at 3 + 3 = 6 on both paths,
    // although they report different lengths for the first line.
    EXPECT_EQ(drawn.lines[1].start, 6);
    EXPECT_EQ(measured.lines[1].start, 6);
}

TEST_F(WrapTest, TabsMoveTheLineAndCanForceAWrap) {
    LayoutStyle s = style(16, 100.0f);
    s.tab_width = 60.0f;
    const TextLayout one = engine.layout("a\tb", s);
    EXPECT_EQ(one.line_count, 1);
    EXPECT_EQ(one.runs[0].glyphs[1].x_offset, 60.0f - advance_of('a'));
    // A tab at an exact stop stays there.
    EXPECT_EQ(engine.layout("a\t\tb", s).runs[0].glyphs[1].x_offset, 60.0f - advance_of('a'));
    const TextLayout two = engine.layout("a\tb\tc", s);  // c would start at 120 > 100.5
    ASSERT_EQ(two.line_count, 2);
    EXPECT_EQ(two.lines[0].length, 4);  // the tab stays on the first line
    // The wrapped letter has left the line, but the tab had already moved the pen from 60 to 120,
    // and that counts in the width even beyond the limit of 100.
    EXPECT_EQ(two.line_widths[0], 120.0f);
    EXPECT_EQ(engine.layout_lines("a\tb\tc", s).line_widths[0], 120.0f);
}

TEST_F(WrapTest, EmptyParagraphsAndTheFinalLineBreak) {
    const std::string text = "a\n\nb\n";
    const auto m = fonts.sized_face(inter, 16);
    for (bool glyphs : {true, false}) {
        const TextLayout l = wrap(text, 50.0f, false, glyphs);
        // The lines start at 0, 2, 3 and 5. The last one is empty and starts at the end of the
        // text.
        ASSERT_EQ(l.line_count, 4);
        EXPECT_EQ(l.lines[1].length, 0);
        EXPECT_EQ(l.lines[3].start, 5);
        EXPECT_EQ(l.lines[2].baseline, m.ascender + 2.0f * m.line_height);
        if (glyphs) {
            EXPECT_EQ(l.runs.size(), 4u);
        }
    }
}

}  // namespace
