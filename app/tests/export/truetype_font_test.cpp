/*
 * Checks parse_font and the lookups on its result, from code point to glyph id and from glyph id
 * to outline bytes. Most cases start from a small MiniFont, change a field, serialise it with
 * bytes() and parse that, so the expected glyph ids are known in advance. Some changes are made to
 * the serialised bytes instead, where the directory itself has to be wrong. Shipped faces cover
 * real data and supply the font for the damage test.
 */
#include "app/export/truetype_font.hpp"

#include <gtest/gtest.h>

#include "font_test_support.hpp"

namespace {

using namespace export_test;
using app::export_utils::ttf::parse_font;

TEST(ParseFont, AcceptsTheShippedTrueTypeFaces) {
    for (const char* asset : {"fonts/Inter/Inter_18pt-Regular.ttf", "fonts/Inter/Inter_18pt-BoldItalic.ttf",
                              "fonts/firacode/FiraCode-Bold.ttf", "fonts/dejavu/DejaVuSansMono.ttf"}) {
        const auto font = parse_font(shipped_font(asset));
        ASSERT_TRUE(font) << asset;
        EXPECT_GT(font->glyph_count(), 100) << asset;
        EXPECT_NE(font->glyph_for('A'), 0) << asset;
        EXPECT_FALSE(font->glyph_data(font->glyph_for('A')).empty()) << asset;
        // A space draws nothing, so its glyph has zero bytes of outline.
        EXPECT_TRUE(font->glyph_data(font->glyph_for(' ')).empty()) << asset;
    }
}

// Each case breaks one thing a well-formed font needs.
TEST(ParseFont, RefusesFontsItCannotRead) {
    // A row sets one of the two hooks: font_change edits the fields before serialising,
    // byte_change edits the finished bytes. The null one becomes an empty std::function and is
    // skipped.
    struct Case {
        const char* what;
        std::function<void(MiniFont&)> font_change;
        std::function<void(Bytes&)> byte_change;
    };
    const Case cases[] = {
        {"CFF signature", nullptr, [](Bytes& b) { put32(b, 0, make_tag('O', 'T', 'T', 'O')); }},
        {"collection signature", nullptr, [](Bytes& b) { put32(b, 0, make_tag('t', 't', 'c', 'f')); }},
        {"no tables", nullptr, [](Bytes& b) { b = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}; }},
        {"three bytes", nullptr, [](Bytes& b) { b.resize(3); }},
        {"directory past the end", nullptr, [](Bytes& b) { b.resize(12 + 16 * 3); }},
        {"table one byte past the end", nullptr,
         [](Bytes& b) {
             // Directory records follow a 12-byte header and take 16 bytes, with the table offset
             // at +8 and its length at +12. The new length is file size - offset + 1: in a
             // 1000-byte file with the table at 900 it would be 101, ending at 1001.
             const std::size_t last = 12 + 16 * 6;  // "maxp", the last record
             put32(b, last + 12, static_cast<std::uint32_t>(b.size() - (b[last + 8] << 24 | b[last + 9] << 16 |
                                                                      b[last + 10] << 8 | b[last + 11]) + 1));
         }},
        {"head of 53 bytes", [](MiniFont& f) { f.head_size = 53; }, nullptr},
        {"hhea of 35 bytes", [](MiniFont& f) { f.hhea_size = 35; }, nullptr},
        {"maxp of 5 bytes", [](MiniFont& f) { f.maxp_size = 5; }, nullptr},
        {"no glyphs", [](MiniFont& f) { f.num_glyphs_override = 0; }, nullptr},
        {"no horizontal metrics", [](MiniFont& f) { f.num_hmetrics_override = 0; }, nullptr},
        {"symbol cmap only", [](MiniFont& f) { f.cmap = cmap_of({{3, 0, format4({{'A', 'C', 1}})}}); }, nullptr},
        {"empty cmap", [](MiniFont& f) { f.cmap = cmap_of({}); }, nullptr},
        {"cmap offset outside", [](MiniFont& f) { put32(f.cmap, 8, 4000); }, nullptr},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh font, so changes do not add up.
        MiniFont font = abc_font();
        if (c.font_change) c.font_change(font);
        Bytes bytes = font.bytes();
        if (c.byte_change) c.byte_change(bytes);
        EXPECT_FALSE(parse_font(bytes)) << c.what;
    }
}

TEST(ParseFont, AcceptsTheTrueSignature) {
    Bytes bytes = abc_font().bytes();
    // The unchanged font must parse first, so that the second check depends on the signature
    // alone.
    ASSERT_TRUE(parse_font(bytes));
    put32(bytes, 0, make_tag('t', 'r', 'u', 'e'));
    EXPECT_TRUE(parse_font(bytes));
}

TEST(ParseFont, ChoosesTheBestCharacterMap) {
    const Bytes f4 = format4({{'A', 'C', 1}});
    const Bytes f4_other = format4({{'A', 'C', 2}});
    const Bytes f12 = format12({{'A', 'C', 3}});
    struct Case {
        std::vector<CmapRecord> records;
        std::uint16_t format;
        std::uint16_t glyph_of_a;
    };
    // The glyph found for 'A' tells which subtable was chosen: 1 for f4, 2 for f4_other, 3 for
    // f12. Format 12 wins in either record order, and of two equal records the first is used.
    const Case cases[] = {
        {{{3, 1, f4}, {3, 10, f12}}, 12, 3},
        {{{3, 10, f12}, {3, 1, f4}}, 12, 3},
        {{{3, 1, f4}, {3, 1, f4_other}}, 4, 1},
        {{{0, 3, f4}}, 4, 1},
        {{{3, 0, f12}, {0, 4, f12}}, 12, 3},
    };
    for (const Case& c : cases) {
        MiniFont font = abc_font();
        font.cmap = cmap_of(c.records);
        const Bytes bytes = font.bytes();
        const auto parsed = parse_font(bytes);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->cmap_format, c.format);
        EXPECT_EQ(parsed->glyph_for('A'), c.glyph_of_a);
    }
}

TEST(GlyphFor, MapsCodePointsThroughBothFormats) {
    MiniFont four = abc_font();
    // 0xFFF0 + 0x0012 wraps to glyph 2; 'Z' lands past the glyph count.
    four.cmap = cmap_of({{3, 1, format4({{'A', 'C', 1}, {'Z', 'Z', 200}, {0xFFF0, 0xFFF0, 0x0002}})}});
    MiniFont twelve = abc_font();
    twelve.cmap = cmap_of({{3, 10, format12({{'A', 'C', 1}, {0x1F600, 0x1F600, 4}, {0x20000, 0x20001, 70000}})}});
    const Bytes four_bytes = four.bytes();
    const Bytes twelve_bytes = twelve.bytes();
    const auto f4 = parse_font(four_bytes);
    const auto f12 = parse_font(twelve_bytes);
    ASSERT_TRUE(f4 && f12);
    struct Case {
        std::uint32_t code_point;
        std::uint16_t format4, format12;
    };
    const Case cases[] = {
        {'@', 0, 0}, {'A', 1, 1}, {'C', 3, 3}, {'D', 0, 0}, {'Z', 0, 0},
        {0xFFF0, 2, 0}, {0x1F600, 0, 4}, {0x20001, 0, 0},  // 70001 mod 65536 = 4465, past the count
    };
    // The same code point goes to both fonts. 0x1F600 does not fit the 16-bit codes of format 4,
    // so it gives 0 there and 4 through format 12.
    for (const Case& c : cases) {
        EXPECT_EQ(f4->glyph_for(c.code_point), c.format4) << c.code_point;
        EXPECT_EQ(f12->glyph_for(c.code_point), c.format12) << c.code_point;
    }
}

TEST(GlyphFor, ReadsTheGlyphIndexArray) {
    // One segment 'a'..'b' whose idRangeOffset points past the idRangeOffset
    // array, into two glyph ids 3 and 0, with idDelta 1.
    Bytes s;
    // The words are the 14-byte header, end codes, a pad, start codes, deltas, range offsets and
    // the two glyph ids. A range offset counts bytes from its own position, so 4 skips itself and
    // its neighbour and lands on the 3. Then 'a' gives 3 + 1 = 4.
    for (std::uint16_t v : std::initializer_list<std::uint16_t>{4, 0, 0, 4, 0, 0, 0, 'b', 0xFFFF, 0, 'a', 0xFFFF, 1, 1, 4, 0, 3, 0}) push16(s, v);
    // The length field can be filled in only once all words are in place: 18 words, 36 bytes.
    put16(s, 2, static_cast<std::uint16_t>(s.size()));
    MiniFont font = abc_font();
    font.cmap = cmap_of({{3, 1, s}});
    const Bytes bytes = font.bytes();
    const auto parsed = parse_font(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->glyph_for('a'), 4);
    EXPECT_EQ(parsed->glyph_for('b'), 0);  // an entry of 0 stays unmapped
}

TEST(GlyphData, FollowsShortAndLongLocations) {
    for (bool long_loca : {false, true}) {
        MiniFont font = abc_font();
        // Short locations store half the byte offset in 16 bits, long ones the whole offset in 32.
        // Both must lead to the same glyph bytes.
        font.long_loca = long_loca;
        const Bytes bytes = font.bytes();
        const auto parsed = parse_font(bytes);
        ASSERT_TRUE(parsed) << long_loca;
        EXPECT_EQ(parsed->long_loca, long_loca);
        const auto b = parsed->glyph_data(2);
        EXPECT_EQ(Bytes(b.begin(), b.end()), simple_glyph(2)) << long_loca;
        EXPECT_TRUE(parsed->glyph_data(4).empty()) << long_loca;   // equal offsets
        EXPECT_TRUE(parsed->glyph_data(900).empty()) << long_loca;  // outside "loca"
    }
}

// Every prefix of a real font, and the font with each byte of its directory
// flipped, is refused or read without leaving its bytes (the sanitizers
// watch the reads).
TEST(ParseFont, DamagedFontsAreRefusedOrReadSafely) {
    const auto source = parse_font(shipped_font("fonts/dejavu/DejaVuSansMono.ttf"));
    ASSERT_TRUE(source);
    const std::uint32_t cps[] = {'A', 0xE9, 0x2588};
    // The prefix loop below parses one copy per length, so its cost grows with the square of the
    // file size. Three characters keep that affordable.
    const Bytes small = app::export_utils::ttf::subset_font(*source, cps);
    // True means that the font parsed and could be subset again. The glyph data is read only for
    // the access itself; its content is not checked.
    auto exercise = [&](const Bytes& bytes) {
        const auto font = parse_font(bytes);
        if (!font) return false;
        for (std::uint32_t cp : cps) font->glyph_data(font->glyph_for(cp));
        return !app::export_utils::ttf::subset_font(*font, cps).empty();
    };
    int accepted = 0;
    // Both ends are included: no bytes at all, and the whole font. Each prefix is copied into its
    // own buffer, so a read past the cut leaves the allocation instead of landing on the rest of
    // the font.
    for (std::size_t n = 0; n <= small.size(); ++n) {
        accepted += exercise(Bytes(small.begin(), small.begin() + static_cast<std::ptrdiff_t>(n)));
    }
    EXPECT_GE(accepted, 1);  // at least the whole font
    // Header plus one 16-byte record per table; the table count is at offset 4. Ten tables would
    // give 172 bytes.
    const std::size_t directory = 12 + 16 * std::size_t(app::export_utils::ttf::read_u16(small, 4));
    for (std::size_t i = 0; i < directory; ++i) {
        Bytes flipped = small;
        flipped[i] ^= 0xFF;
        // The result is ignored, since a flipped byte may lead to refusal or to a readable font.
        exercise(flipped);
    }
}

}  // namespace
