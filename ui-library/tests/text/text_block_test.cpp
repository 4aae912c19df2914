/*
 * Checks how a text block is fitted, broken into lines, cut and marked with an ellipsis. Most
 * cases run on a fake measure whose widths are plain arithmetic, so each expected cut can be
 * worked out by hand. One table covers font fitting, a second feeds layout options through
 * layout_text_block and turns the result back into strings with line_strings. A last test repeats
 * the path with a real font and the layout engine, where widths are taken from the measure instead
 * of being written down.
 */
#include "ui2/text/text_block.hpp"

#include <gtest/gtest.h>

#include "../support/test_fonts.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/utf8.hpp"

namespace {

using ui2::text::layout_text_block;
using ui2::text::make_sized_font;
using ui2::text::MeasuredLine;
using ui2::text::SizedFont;
using ui2::text::TextBlock;
using ui2::text::TextBlockOptions;
using ui2::text::TextWrap;

// Every character is half the pixel size wide; lines break only at LF.
class FixedMeasure : public ui2::IUITextMeasure {
public:
    // Uses the quantised size, so a font shrunk by fitting gets narrower characters: 20 gives 10
    // px, 12 gives 6 px.
    static float char_width(const SizedFont& f) { return static_cast<float>(f.quantised_px) * 0.5f; }
    std::pair<float, float> measure(const SizedFont& f, std::string_view text, TextWrap) override {
        ++measure_calls;
        // Counts characters, not bytes, so a two-byte letter and the three-byte ellipsis are each
        // one character wide.
        return {static_cast<float>(ui2::utf8_length(text)) * char_width(f), 10.0f};
    }
    ui2::text::FontMetrics font_metrics(const SizedFont& f) override {
        ui2::text::FontMetrics m;
        m.ascender = static_cast<float>(f.quantised_px) * 0.8f;
        m.descender = static_cast<float>(f.quantised_px) * 0.2f;
        m.line_height = static_cast<float>(f.quantised_px) * 1.2f;
        return m;
    }
    // Ignores the wrap width entirely. A line wider than the block therefore reaches
    // layout_text_block uncut, and any shortening seen in the tests is done there.
    std::span<const MeasuredLine> wrap_lines(const SizedFont& f, std::string_view text, TextWrap,
                                             std::vector<MeasuredLine>& out) override {
        out.clear();
        std::size_t start = 0;
        // The loop leaves only after pushing a line, so empty text gives one empty line and "a\n"
        // gives "a" followed by an empty line.
        while (true) {
            // find returns npos when no LF is left; the min turns that into the end of the text.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const auto piece = text.substr(start, end - start);
            // Start and length are byte offsets into the whole text, while the width is counted in
            // characters.
            out.push_back({static_cast<int>(start), static_cast<int>(piece.size()),
                           static_cast<float>(ui2::utf8_length(piece)) * char_width(f), false});
            if (end >= text.size()) break;
            start = end + 1;
        }
        return out;
    }
    ui2::text::CaretStops layout(const SizedFont&, std::string_view, TextWrap) override { return {}; }
    int measure_calls = 0;
};

const SizedFont kFont = make_sized_font(ui2::FontHandle{1, 1}, 20, 1.0f);  // 10 px per character

// The string is always ten characters, so its width is five times the pixel size. At 20 it is 100
// px, which still fits a limit of exactly 100; for a limit of 60 the answer is 12. When even the
// minimum is too wide, the minimum is returned: size 7 measures 35 px against a limit of 5. A
// minimum above the starting size wins as well, and a minimum of 1 comes back as 2 because sizes
// are quantised.
TEST(FitFontSize, Cases) {
    FixedMeasure m;
    const struct {
        const char* name;
        SizedFont font;
        int min_size;
        float max_width;
        int expected;
    } cases[] = {
        {"fits already", kFont, 8, 100.0f, 20},      // 10 chars x 10 px
        {"shrinks", kFont, 4, 60.0f, 12},            // 10 x 6
        {"never fits", kFont, 7, 5.0f, 7},
        {"min above size", make_sized_font(kFont.font, 10, 1.0f), 24, 20.0f, 24},
        {"min quantised", kFont, 1, 1.0f, 2},
    };
    for (const auto& c : cases) {
        const SizedFont got = ui2::text::fit_font_size(m, c.font, "aaaaaaaaaa", c.min_size, c.max_width);
        EXPECT_EQ(got.quantised_px, c.expected) << c.name;
        EXPECT_EQ(got.font, c.font.font) << c.name;
    }
}

struct BlockCase {
    const char* name;
    std::string text;
    // In the initialisers below, the order is wrap width and keep_words, then the line limit (0
    // for none), the ellipsis switch and the minimum font size for fitting (0 leaves the font
    // alone).
    TextBlockOptions options;
    std::vector<std::string> strings;
    bool truncated;
};

class TextBlockCases : public ::testing::TestWithParam<BlockCase> {};

TEST_P(TextBlockCases, LinesAndEllipsis) {
    const BlockCase& c = GetParam();
    FixedMeasure m;
    std::vector<MeasuredLine> lines;
    const TextBlock block = layout_text_block(m, kFont, c.text, c.options, lines);
    std::vector<std::string> strings;
    ui2::text::line_strings(c.text, block, strings);
    EXPECT_EQ(strings, c.strings);
    EXPECT_EQ(block.truncated, c.truncated);
    EXPECT_EQ(block.line_count, static_cast<int>(c.strings.size()));
    // The block's lines point into the caller's vector, so that vector must outlive the block and
    // stay unchanged while it is used.
    EXPECT_EQ(block.lines.data(), lines.data());
    float widest = 0.0f;
    for (const auto& l : block.lines) {
        widest = std::max(widest, l.width);
        // Cuts land on character starts.
        EXPECT_EQ(ui2::utf8_floor_boundary(c.text, l.start + l.length), l.start + l.length);
    }
    EXPECT_EQ(block.width, widest);
    EXPECT_FLOAT_EQ(block.height, ui2::text_block_height(m.font_metrics(kFont), block.line_count, 1.0f));
}

// One character to the fake measure, so it takes 10 px at size 20.
const std::string E = "\xE2\x80\xA6";

// Cuts reserve room for the ellipsis: at width 50, 40 px remain and "abcd" is kept. A last kept
// line of nine characters plus the ellipsis is exactly 100 and stays whole, while ten characters
// lose one. At width 35, 25 px remain, which holds two whole characters, or four bytes. At width 5
// nothing fits, yet the ellipsis is still shown. With width 0 the line limit still drops lines,
// but nothing is marked or reported as truncated.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextBlockCases,
    ::testing::Values(
        BlockCase{"plain", "ab\ncd", {{100, false}, 0, true, 0}, {"ab", "cd"}, false},
        BlockCase{"wide line cut", "abcdefgh", {{50, false}, 0, true, 0}, {"abcd" + E}, true},
        BlockCase{"dropped lines mark the last kept", "ab\ncd\nef\ngh", {{100, false}, 2, true, 0},
                  {"ab", "cd" + E}, true},
        BlockCase{"last kept line shortened only as needed", "ab\nabcdefghi\nx", {{100, false}, 2, true, 0},
                  {"ab", "abcdefghi" + E}, true},
        BlockCase{"last kept line cut", "ab\nabcdefghij\nx", {{100, false}, 2, true, 0},
                  {"ab", "abcdefghi" + E}, true},
        BlockCase{"exact line count marks nothing", "ab\ncd", {{100, false}, 2, true, 0}, {"ab", "cd"}, false},
        BlockCase{"no room beside the ellipsis", "abc", {{5, false}, 0, true, 0}, {E}, true},
        BlockCase{"multi-byte characters stay whole", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", {{35, false}, 0, true, 0},
                  {"\xC3\xA9\xC3\xA9" + E}, true},
        BlockCase{"zero width: no cut, lines still dropped", "abcdefghijkl\nb\nc", {{0, false}, 2, true, 0},
                  {"abcdefghijkl", "b"}, false},
        BlockCase{"ellipsis off", "abcdefgh", {{50, false}, 0, false, 0}, {"abcdefgh"}, false}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so spaces
        // and punctuation are replaced. Case names must still differ after that.
        std::string n = info.param.name;
        // The cast matters because isalnum is undefined for negative char values.
        for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return n;
    });

// At size 20 the text would be 100 px wide and would be cut at 60. Fitting runs first and picks
// 12, so ten characters of 6 px fill the width exactly and no ellipsis is needed.
TEST(TextBlock, FittingShrinksTheFontBeforeWrapping) {
    FixedMeasure m;
    std::vector<MeasuredLine> lines;
    const TextBlock block = layout_text_block(m, kFont, "aaaaaaaaaa", {{60, false}, 0, true, 4}, lines);
    EXPECT_EQ(block.font.quantised_px, 12);
    EXPECT_FALSE(block.truncated);
    EXPECT_EQ(block.width, 60.0f);
}

TEST(TextBlock, WithTheEngineMeasure) {
    ui2::text::FontManager fonts;
    ui2::text::TextLayoutEngine engine(fonts);
    ui2::text::EngineTextMeasure measure(fonts, engine);
    const SizedFont font = make_sized_font(fonts.load_font_file(ui2_test::inter_regular()), 14, 1.2f);
    ASSERT_TRUE(measure.has_font(font));
    const std::string text = "A label that wraps onto several lines of text";
    // One spare pixel lets the first three words fit despite rounding, but leaves no room for
    // "wraps".
    const float w = measure.measure(font, "A label that", {}).first + 1.0f;
    std::vector<MeasuredLine> lines;
    const TextBlock block = layout_text_block(measure, font, text, {{w, false}, 2, true, 0}, lines);
    // Stops the test here on a wrong count, since the checks below index the second line.
    ASSERT_EQ(block.line_count, 2);
    EXPECT_TRUE(block.truncated);
    EXPECT_TRUE(block.lines[1].ellipsized);
    EXPECT_LE(block.lines[1].width, w);
    std::vector<std::string> strings;
    ui2::text::line_strings(text, block, strings);
    EXPECT_EQ(strings[0], "A label that");
    EXPECT_TRUE(strings[1].ends_with(E));
    // A start beyond the 45-byte text gives an empty string instead of reading out of range.
    EXPECT_EQ(ui2::text::line_text(text, MeasuredLine{100, 5, 0, false}), "");
}

}  // namespace
