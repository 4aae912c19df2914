/*
 * Exercises the font manager from loading to cached measurements. The first tests cover how files,
 * memory fonts and names map to handles, and what bad input returns and logs. Later ones ask for
 * metrics, advances and kerning by handle and pixel size, and watch the cache sizes to see which
 * requests share an entry. LogCapture collects the messages, so a test creates it before the calls
 * whose output it checks.
 */
#include "ui2/text/font_manager.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "../support/test_fonts.hpp"
#include "text_test_support.hpp"

namespace {

using ui2::FontHandle;
using ui2::text::FontManager;
using ui2::text::quantize_pixel_size;
using ui2_test::LogCapture;

// Gives an empty vector when the file cannot be opened.
std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FontManagerLoad, SamePathTwiceGivesOneFont) {
    FontManager fonts;
    const FontHandle a = fonts.load_font_file(ui2_test::inter_regular());
    const FontHandle b = fonts.load_font_file(ui2_test::inter_regular());
    ASSERT_TRUE(fonts.is_valid(a));
    EXPECT_EQ(a, b);
    EXPECT_EQ(fonts.font_count(), 1u);
    EXPECT_EQ(a.generation, 1u);
    EXPECT_EQ(fonts.source_path(a), ui2_test::inter_regular());
}

TEST(FontManagerLoad, TwoNamesForOnePathShareTheHandleAndHints) {
    FontManager fonts;
    const FontHandle a = fonts.register_font_file("ui", ui2_test::inter_regular(), 3);
    const FontHandle b = fonts.register_font_file("body", ui2_test::inter_regular(), 0);
    // The path decides the identity of the font, while the hints below stay separate for each
    // name.
    EXPECT_EQ(a, b);
    EXPECT_EQ(fonts.font_count(), 1u);
    EXPECT_EQ(fonts.font_by_name("body"), a);
    EXPECT_EQ(fonts.name_hint("ui"), 3);
    EXPECT_EQ(fonts.name_hint("body"), 0);
    // A later registration with hint 0 keeps the recorded hint; a positive one replaces it.
    fonts.register_font_file("ui", "/nowhere.ttf", -1);
    // The hint passed was -1, so a negative value leaves the 3 in place just as 0 would.
    EXPECT_EQ(fonts.name_hint("ui"), 3);
    fonts.register_font_file("ui", "/nowhere.ttf", 7);
    EXPECT_EQ(fonts.name_hint("ui"), 7);
    EXPECT_TRUE(fonts.has_font("ui"));
    EXPECT_FALSE(fonts.has_font("missing"));
}

TEST(FontManagerLoad, MemoryFontUnderTakenNameDoesNotReadBytes) {
    FontManager fonts;
    const std::vector<uint8_t> bytes = read_bytes(ui2_test::inter_regular());
    const FontHandle a = fonts.load_font_memory("ui", bytes.data(), bytes.size());
    ASSERT_TRUE(fonts.is_valid(a));
    const uint8_t garbage[4] = {1, 2, 3, 4};
    // Four bytes that are no font still give the first handle, so the name is looked up before the
    // data is parsed.
    EXPECT_EQ(fonts.load_font_memory("ui", garbage, sizeof garbage), a);
    EXPECT_EQ(fonts.font_count(), 1u);
    EXPECT_EQ(fonts.source_path(a), "");
    // The record holds bytes of its own, unlike the borrowed view in the next test.
    EXPECT_FALSE(fonts.record(a)->bytes.empty());
}

TEST(FontManagerLoad, MemoryAndFileKeysDoNotCollide) {
    FontManager fonts;
    const std::string path = ui2_test::inter_regular();
    const std::vector<uint8_t> bytes = read_bytes(ui2_test::fira_regular());
    // The memory font is named exactly like the file's path but holds a different font, so a
    // shared key would give equal handles and the wrong display name.
    const FontHandle mem = fonts.load_font_memory_view(path, bytes.data(), bytes.size());
    const FontHandle file = fonts.load_font_file(path);
    EXPECT_NE(mem, file);
    EXPECT_EQ(fonts.font_count(), 2u);
    EXPECT_TRUE(fonts.record(mem)->bytes.empty());  // borrowed
    // rfind with position 0 finds a match only at the start, so this tests for a prefix.
    EXPECT_EQ(fonts.display_name(mem).rfind("Fira Code", 0), 0u);
}

TEST(FontManagerLoad, ZeroSizeMemoryFontIsRefusedSilently) {
    FontManager fonts;
    LogCapture log;
    const uint8_t byte = 0;
    // The pointer is valid, so the size alone is what causes the refusal.
    EXPECT_EQ(fonts.load_font_memory("x", &byte, 0), FontHandle{});
    EXPECT_TRUE(log.lines().empty());
}

enum class BadPath { missing, folder, file };

struct BadFileCase {
    // Becomes the suffix of the test name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string content;  // written to a file when the path is a file
    BadPath path;
    std::string message_start;
};

class FontManagerBadFile : public ::testing::TestWithParam<BadFileCase> {};

// Each bad path must give a null handle, leave no font behind and log exactly one error.
TEST_P(FontManagerBadFile, ReportsAndReturnsNull) {
    const BadFileCase& c = GetParam();
    text_test::TempDir dir;
    // For the missing case nothing is created at this path; the folder case makes a directory
    // there.
    std::string path = dir.path("absent.ttf");
    if (c.path == BadPath::file) path = dir.write("font.ttf", c.content);
    if (c.path == BadPath::folder) std::filesystem::create_directory(path);
    FontManager fonts;
    LogCapture log;
    EXPECT_EQ(fonts.load_font_file(path), FontHandle{});
    EXPECT_EQ(fonts.font_count(), 0u);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].first, app::kLogError);
    // Only the start of the message is fixed, up to the quote after the path; the rest may vary.
    EXPECT_EQ(log.lines()[0].second.rfind(c.message_start + path + "'", 0), 0u) << log.lines()[0].second;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FontManagerBadFile,
    ::testing::Values(BadFileCase{"missing", "", BadPath::missing, "FontManager: failed to open '"},
                      BadFileCase{"folder", "", BadPath::folder, "FontManager: failed to open '"},
                      BadFileCase{"empty", "", BadPath::file, "FontManager: empty or unreadable '"},
                      BadFileCase{"not_a_font", "this is not a font file", BadPath::file,
                                  "FontManager: FT_New_Memory_Face failed for '"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FontManagerLookup, InvalidHandlesAreRejected) {
    FontManager fonts;
    const FontHandle a = fonts.load_font_file(ui2_test::inter_regular());
    ASSERT_TRUE(fonts.is_valid(a));
    // The right slot with a wrong generation.
    const FontHandle gen0{a.index, 0};
    // A slot beyond the only loaded font, with a generation that would otherwise fit.
    const FontHandle past{1, 1};
    for (const FontHandle h : {gen0, past, FontHandle{}}) {
        EXPECT_FALSE(fonts.is_valid(h));
        EXPECT_EQ(fonts.face(h), nullptr);
        EXPECT_EQ(fonts.record(h), nullptr);
        EXPECT_EQ(fonts.glyph_index(h, 'A'), 0u);
        EXPECT_EQ(fonts.display_name(h), "");
        EXPECT_EQ(fonts.design_metrics(h).units_per_em, 0u);
        EXPECT_EQ(fonts.sized_face(h, 16), ui2::text::FontMetrics{});
        EXPECT_EQ(fonts.advance(h, 1, 16, 0), 0.0f);
    }
    EXPECT_EQ(fonts.handle_at(0), a);
    EXPECT_FALSE(fonts.handle_at(1).has_value());
    EXPECT_EQ(fonts.first_font(), a);
    EXPECT_NE(fonts.glyph_index(a, 'A'), 0u);
    // The last Unicode code point has no glyph in this font, and index 0 stands for a missing
    // glyph.
    EXPECT_EQ(fonts.glyph_index(a, 0x10FFFF), 0u);
}

TEST(FontManagerLookup, DisplayNameAndDesignMetrics) {
    FontManager fonts;
    const FontHandle inter = fonts.load_font_file(ui2_test::inter_regular());
    EXPECT_EQ(fonts.display_name(inter), "Inter Regular");
    const auto dm = fonts.design_metrics(inter);
    EXPECT_GT(dm.units_per_em, 0u);
    EXPECT_GT(dm.ascender, 0);
    // In design units the descender is negative, below the baseline; the sized metrics further
    // down report it as a positive distance.
    EXPECT_LT(dm.descender, 0);
    EXPECT_FALSE(dm.has_kerning);  // GPOS only
    const FontHandle kern = fonts.load_font_file(ui2_test::kerning_font());
    // This font comes from the system, so the check is left out where it isn't installed.
    if (fonts.is_valid(kern)) {
        EXPECT_TRUE(fonts.design_metrics(kern).has_kerning);
    }
}

TEST(FontManagerLookup, EmptyManagerHasNoFirstFont) {
    FontManager fonts;
    EXPECT_EQ(fonts.first_font(), FontHandle{});
}

TEST(PixelSize, Quantisation) {
    // Sizes below 2 are raised to 2, those up to 20 stay as they are, and larger ones drop to the
    // even number below: 21 gives 20 and 33 gives 32.
    const std::pair<int, int> cases[] = {{-5, 2}, {0, 2}, {1, 2}, {2, 2}, {3, 3}, {19, 19},
                                         {20, 20}, {21, 20}, {33, 32}, {100, 100}};
    for (auto [in, out] : cases) EXPECT_EQ(quantize_pixel_size(in), out) << in;
}

class FontMetricsTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = fonts.load_font_file(ui2_test::inter_regular());
        ASSERT_TRUE(fonts.is_valid(font));
    }
    FontManager fonts;
    FontHandle font;
};

TEST_F(FontMetricsTest, SizesShareQuantisedEntries) {
    const auto m20 = fonts.sized_face(font, 20);
    EXPECT_EQ(fonts.sized_face(font, 21), m20);
    EXPECT_EQ(fonts.sized_face(font, 1), fonts.sized_face(font, 2));
    // Four requests leave two entries: 20 and 21 share one, 1 and 2 the other.
    EXPECT_EQ(fonts.metrics_cache_size(), 2u);
    // The face keeps the size set last, in quantised form; both requests of the line before the
    // count come to 2.
    EXPECT_EQ(fonts.record(font)->current_px, 2);
}

TEST_F(FontMetricsTest, InvalidSizesWarnAndGiveZeros) {
    for (int size : {0, -5}) {
        // A new capture for each size, so that the line count starts from zero.
        LogCapture log;
        EXPECT_EQ(fonts.sized_face(font, size), ui2::text::FontMetrics{});
        EXPECT_EQ(fonts.advance(font, 3, size, 0), 0.0f);
        EXPECT_EQ(fonts.kerning(font, 3, 4, size), 0.0f);
        EXPECT_TRUE(log.has(app::kLogWarn, "FontManager: size_px=" + std::to_string(size) + " is invalid, ignoring"));
        // One warning from each of the three calls: a repeated bad size is reported every time.
        EXPECT_EQ(log.lines().size(), 3u);
    }
    EXPECT_EQ(fonts.metrics_cache_size(), 0u);
}

TEST_F(FontMetricsTest, MetricsAreConsistent) {
    const auto m = fonts.sized_face(font, 16);
    EXPECT_GT(m.ascender, 0.0f);
    EXPECT_GT(m.descender, 0.0f);
    EXPECT_GE(m.line_height, m.ascender);
    EXPECT_GT(m.underline_position, 0.0f);
    EXPECT_GE(m.underline_thickness, 1.0f);
    // The strikeout line is derived from the ascender, and its thickness is taken from the
    // underline. The comparison is exact, so the factor here must equal the manager's.
    EXPECT_EQ(m.strikeout_position, m.ascender * 0.35f);
    EXPECT_EQ(m.strikeout_thickness, m.underline_thickness);
    EXPECT_GT(m.x_height, 0.0f);
    EXPECT_GT(m.cap_height, m.x_height);
    EXPECT_GT(m.average_advance, 0.0f);
    EXPECT_EQ(m.space_advance, fonts.advance(font, fonts.glyph_index(font, ' '), 16, 0));
    // Larger sizes scale the metrics.
    const auto big = fonts.sized_face(font, 32);
    // Doubling the size should about double the ascender; 1.8 leaves room for rounding to whole
    // pixels.
    EXPECT_GT(big.ascender, m.ascender * 1.8f);
}

TEST_F(FontMetricsTest, AdvanceCacheKeysOnFlags) {
    const uint32_t g = fonts.glyph_index(font, 'W');
    const float plain = fonts.advance(font, g, 16, 0);
    EXPECT_GT(plain, 0.0f);
    // Counted after the plain request, so the only growth to expect is the entry for the other
    // flags.
    const std::size_t before = fonts.advance_cache_size();
    fonts.advance(font, g, 16, FT_LOAD_NO_HINTING);
    EXPECT_EQ(fonts.advance_cache_size(), before + 1);
    fonts.advance(font, g, 16, 0);
    // The plain entry is still there, so asking for it again adds nothing.
    EXPECT_EQ(fonts.advance_cache_size(), before + 1);
}

TEST_F(FontMetricsTest, FailedGlyphLoadIsCachedAsZero) {
    const uint32_t bogus = 60000;  // beyond the font's glyph count
    EXPECT_EQ(fonts.advance(font, bogus, 16, 0), 0.0f);
    // The failed load has already been stored as 0; an unchanged size after the next call shows
    // that it was answered from that entry.
    const std::size_t size = fonts.advance_cache_size();
    EXPECT_EQ(fonts.advance(font, bogus, 16, 0), 0.0f);
    EXPECT_EQ(fonts.advance_cache_size(), size);
}

// The font has no kern table, so each pair gives 0 and takes no room in the cache.
TEST_F(FontMetricsTest, FaceWithoutKerningNeverCaches) {
    EXPECT_EQ(fonts.kerning(font, fonts.glyph_index(font, 'A'), fonts.glyph_index(font, 'V'), 16), 0.0f);
    EXPECT_EQ(fonts.kerning_cache_size(), 0u);
}

TEST(FontKerning, LegacyKernTableGivesNegativePairAndCaches) {
    FontManager fonts;
    const FontHandle font = fonts.load_font_file(ui2_test::kerning_font());
    if (!fonts.is_valid(font)) GTEST_SKIP() << "no font with a kern table installed";
    const float k = fonts.kerning(font, fonts.glyph_index(font, 'A'), fonts.glyph_index(font, 'V'), 32);
    EXPECT_LT(k, 0.0f);
    EXPECT_EQ(fonts.kerning_cache_size(), 1u);
    // 33 quantises to 32, so this request finds the pair stored above instead of adding a second
    // one.
    EXPECT_EQ(fonts.kerning(font, fonts.glyph_index(font, 'A'), fonts.glyph_index(font, 'V'), 33), k);
    EXPECT_EQ(fonts.kerning_cache_size(), 1u);
}

TEST(FontAdvanceCache, OverflowEvictsAQuarterOnce) {
    FontManager fonts;
    const FontHandle font = fonts.load_font_file(ui2_test::inter_regular());
    ASSERT_TRUE(fonts.is_valid(font));
    const auto glyphs = static_cast<uint32_t>(fonts.face(font)->num_glyphs);
    // Harmless load-flag combinations give distinct keys without hinting work.
    const uint32_t extra[] = {0, FT_LOAD_NO_BITMAP, FT_LOAD_IGNORE_TRANSFORM, FT_LOAD_LINEAR_DESIGN,
                              FT_LOAD_NO_AUTOHINT, FT_LOAD_IGNORE_GLOBAL_ADVANCE_WIDTH, FT_LOAD_NO_RECURSE,
                              FT_LOAD_COLOR};
    LogCapture log;
    // One more than fits, so that only the last insertion overflows the cache.
    const std::size_t target = FontManager::kAdvanceCacheCapacity + 1;
    std::size_t inserted = 0;
    // Every combination of size, flags and glyph must be a new key, or `inserted` would run ahead
    // of the cache. Sizes 8 to 20 and the even ones from 22 to 62 make 34, which with 8 flag sets
    // is 272 passes over the glyphs; the font therefore needs at least 482 glyphs besides glyph 0.
    for (int size = 8; size < 64 && inserted < target; ++size) {
        for (uint32_t flags : extra) {
            for (uint32_t g = 1; g < glyphs && inserted < target; ++g) {
                fonts.advance(font, g, size, FT_LOAD_NO_HINTING | flags);
                ++inserted;
            }
        }
        // From 20 on, the extra step skips the odd sizes: 20 is followed by 22, since 21 would
        // quantise back to 20 and repeat its keys.
        if (size >= 20) ++size;  // keep quantised sizes distinct
    }
    // Stops here if the font has too few glyphs to fill the cache, as the counts below would then
    // mean nothing.
    ASSERT_EQ(inserted, target);
    EXPECT_EQ(log.count_containing("FontManager: advance cache full (131072 entries), evicting 25%"), 1u);
    // A quarter of 131072 is 32768; with those gone and the new entry added, 98305 remain. The
    // numbers are written out, so a change of capacity has to be made here as well.
    EXPECT_EQ(fonts.advance_cache_size(), 131072u - 32768u + 1u);
}

}  // namespace
