/*
 * Follows a glyph from a font through FreeType rasterisation into the atlas and the provider's
 * cache. The first tests cover the pure helpers: flag mapping and bitmap expansion to RGBA. The
 * rest use real fonts and a RecordingBackend whose upload count shows whether a glyph was served
 * from the cache or drawn anew. Failures are handled in steps: a glyph that cannot be placed is
 * replaced by .notdef, and if that fails too the result is still valid but has no bitmap.
 */
#include "ui2/text/glyph_provider.hpp"

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "../support/test_fonts.hpp"
#include "text_test_support.hpp"
#include "ui2/text/font_manager.hpp"

namespace {

using text_test::RecordingBackend;
using ui2::FontHandle;
using ui2::text::BitmapGlyphProvider;
using ui2::text::expand_bitmap_rgba;
using ui2::text::FontManager;
using ui2::text::GlyphAtlas;
using ui2::text::GlyphAtlasConfig;
using ui2::text::GlyphHinting;
using ui2::text::RasterFlags;
using ui2::text::RasterGlyph;
using ui2_test::LogCapture;

TEST(RasterFlags, FreeTypeSettings) {
    struct Case {
        RasterFlags flags;
        int load;
        int render;
    };
    // The expected numbers are FreeType's own: 2 turns hinting off, 65536 is the light target and
    // 32 forces the auto-hinter, so light with auto-hinting is 65536 + 32 = 65568. The third flag
    // selects render mode 2, monochrome, whatever the hinting.
    const Case cases[] = {
        {{GlyphHinting::None, false, false}, 2, 0},
        {{GlyphHinting::Light, false, false}, 65536, 1},
        {{GlyphHinting::Normal, false, false}, 0, 0},
        {{GlyphHinting::Light, true, false}, 65568, 1},
        {{GlyphHinting::None, false, true}, 2, 2},
        {{static_cast<GlyphHinting>(7), true, true}, 32, 2},  // unknown: the font's own hinting
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.flags.load_flags(), c.load);
        EXPECT_EQ(c.flags.render_mode(), c.render);
        // The hash combines both values, for example 65536 * 31 + 1 = 2031617 for light hinting.
        EXPECT_EQ(c.flags.hash(), c.load * 31 + c.render);
    }
}

TEST(ExpandBitmap, BottomUpPitchGivesTheSameImage) {
    // 3x2 grey bitmap with a padded pitch of 4.
    const uint8_t top_down[] = {1, 2, 3, 0, 4, 5, 6, 0};
    // The same two rows stored last row first, which is what a negative pitch means. The buffer is
    // passed from its first byte, and the fourth byte of each row is padding that must not reach
    // the output.
    const uint8_t bottom_up[] = {4, 5, 6, 0, 1, 2, 3, 0};
    LogCapture log;
    const auto a = expand_bitmap_rgba(top_down, 3, 2, 4, false);
    const auto b = expand_bitmap_rgba(bottom_up, 3, 2, -4, false);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a[3], 1);
    EXPECT_EQ(a[0], 255);
    // Pixel 5 is the last one of the second row (1 * 3 + 2), and its grey value becomes alpha.
    // This index only works if the row padding was dropped.
    EXPECT_EQ(a[5 * 4 + 3], 6);
    EXPECT_EQ(log.count_containing("BitmapGlyphProvider: negative bitmap pitch (-4), converting bottom-up"), 1u);
    // Mono: most significant bit first.
    const uint8_t mono[] = {0xA0};
    // 0xA0 is 10100000 in binary, so the three pixels are on, off, on, and set bits become alpha
    // 255.
    const auto m = expand_bitmap_rgba(mono, 3, 1, 1, true);
    EXPECT_EQ(m[3], 255);
    EXPECT_EQ(m[7], 0);
    EXPECT_EQ(m[11], 255);
}

// Fixture with two loaded fonts and a provider that each test builds through make(), which must
// run before provider or atlas is used. Members are destroyed in reverse order, so the provider
// goes before the atlas, and both go before the backend and the fonts they were built on.
class GlyphProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = fonts.load_font_file(ui2_test::inter_regular());
        other = fonts.load_font_file(ui2_test::fira_regular());
        ASSERT_TRUE(fonts.is_valid(font));
        ASSERT_TRUE(fonts.is_valid(other));
    }
    void make(const GlyphAtlasConfig& config) {
        // The old provider goes first because it was built on the old atlas, which the next
        // assignment destroys.
        provider.reset();
        atlas = std::make_unique<GlyphAtlas>(backend, config);
        provider = std::make_unique<BitmapGlyphProvider>(fonts, *atlas, RasterFlags{GlyphHinting::Light, false, false});
    }
    // A default handle has generation 0 and selects the main font. Glyph indices belong to one
    // font, so tests that use other must pass it here as well.
    uint32_t gid(uint32_t cp, FontHandle f = {}) { return fonts.glyph_index(f.generation ? f : font, cp); }

    FontManager fonts;
    FontHandle font;
    FontHandle other;
    RecordingBackend backend;
    std::unique_ptr<GlyphAtlas> atlas;
    std::unique_ptr<BitmapGlyphProvider> provider;
};

TEST_F(GlyphProviderTest, LetterIsPlacedOnceAndServedFromCache) {
    make({});
    const RasterGlyph g = provider->get_glyph(font, gid('A'), 16);
    ASSERT_TRUE(g.valid);
    ASSERT_TRUE(g.has_bitmap);
    EXPECT_EQ(g.texture, atlas->page_texture(0));
    EXPECT_GT(g.width, 0);
    EXPECT_GT(g.bearing_y, 0);
    EXPECT_GT(g.advance, 0.0f);
    // uv[2] is a width and not a right edge: the glyph starts 1 px in because of the default
    // padding, yet only its own width is divided by the 1024 px page.
    EXPECT_FLOAT_EQ(g.uv[2], static_cast<float>(g.width) / 1024.0f);
    EXPECT_EQ(backend.uploads.size(), 1u);
    const RasterGlyph again = provider->get_glyph(font, gid('A'), 16);
    EXPECT_EQ(backend.uploads.size(), 1u);
    EXPECT_EQ(again.uv, g.uv);
    EXPECT_EQ(provider->cached_glyph_count(), 1u);
    EXPECT_STREQ(provider->name(), "BitmapGlyphProvider");
    EXPECT_EQ(provider->load_flags(), 65536);
}

TEST_F(GlyphProviderTest, SizesShareQuantisedKeys) {
    make({});
    // Sizes in one group share a cache key, so the count grows by one per group and not per size.
    // Zero, negative and tiny sizes fall together, 21 joins 20 and 33 joins 32, while 19 stays
    // apart from 20.
    const struct {
        std::vector<int> sizes;
    } groups[] = {{{0, 1, 2, -3}}, {{19}}, {{20, 21}}, {{33, 32}}};
    std::size_t expected = 0;
    for (const auto& group : groups) {
        for (int size : group.sizes) provider->get_glyph(font, gid('x'), size);
        EXPECT_EQ(provider->cached_glyph_count(), ++expected) << group.sizes.front();
    }
}

TEST_F(GlyphProviderTest, SpaceHasAdvanceButNoBitmap) {
    make({});
    const RasterGlyph g = provider->get_glyph(font, gid(' '), 16);
    EXPECT_TRUE(g.valid);
    EXPECT_FALSE(g.has_bitmap);
    EXPECT_GT(g.advance, 0.0f);
    EXPECT_EQ(g.texture, ui2::TextureHandle{});
    // The blank glyph is cached as well, so asking again adds no entry, and nothing was uploaded
    // for it.
    EXPECT_EQ(provider->cached_glyph_count(), 1u);
    provider->get_glyph(font, gid(' '), 16);
    EXPECT_EQ(provider->cached_glyph_count(), 1u);
    EXPECT_TRUE(backend.uploads.empty());
}

TEST_F(GlyphProviderTest, InvalidFontGivesInvalidResult) {
    make({});
    EXPECT_FALSE(provider->get_glyph(FontHandle{}, 1, 16).valid);
    // Index 9 was never loaded; the fixture holds only two fonts. Unlike a glyph without a bitmap,
    // an unknown font makes the result itself invalid.
    EXPECT_FALSE(provider->get_glyph(FontHandle{9, 1}, 1, 16).valid);
}

TEST_F(GlyphProviderTest, GlyphAboveTheCeilingDrawsNotdef) {
    // Find sizes of .notdef and of a tall glyph, then put the ceiling between them.
    make({});
    const RasterGlyph notdef = provider->get_glyph(font, 0, 60);
    const RasterGlyph tall = provider->get_glyph(font, gid('|'), 60);
    const int notdef_px = std::max(notdef.width, notdef.height);
    const int tall_px = std::max(tall.width, tall.height);
    ASSERT_LT(notdef_px, tall_px);
    // The ceiling equals the larger side of .notdef, so .notdef just fits and the taller bar does
    // not. The measurements were copied into plain values and survive the rebuild of atlas and
    // provider.
    make({1024, 8, 1, notdef_px});
    LogCapture log;
    const RasterGlyph g = provider->get_glyph(font, gid('|'), 60);
    EXPECT_TRUE(g.valid);
    EXPECT_TRUE(g.has_bitmap);
    EXPECT_EQ(g.width, notdef.width);
    EXPECT_EQ(g.advance, notdef.advance);
    const std::string warning = "BitmapGlyphProvider: glyph " + std::to_string(gid('|')) +
                                " at 60 px is larger than the atlas ceiling -- drawing .notdef";
    EXPECT_TRUE(log.has(app::kLogWarn, warning));
    provider->get_glyph(font, gid('|'), 60);
    EXPECT_EQ(log.count_containing("larger than the atlas ceiling"), 1u);

    // .notdef itself above the ceiling: valid, no bitmap, its advance.
    make({1024, 8, 1, 4});
    const RasterGlyph both = provider->get_glyph(font, gid('|'), 60);
    EXPECT_TRUE(both.valid);
    EXPECT_FALSE(both.has_bitmap);
    EXPECT_EQ(both.advance, notdef.advance);
}

TEST_F(GlyphProviderTest, NoAtlasRoomWarnsOncePerKeyAndRetries) {
    make({});
    // Set after make() and still effective, because the first page is created only when a glyph
    // needs it.
    backend.fail_create = true;
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        const RasterGlyph g = provider->get_glyph(font, gid('B'), 16);
        EXPECT_TRUE(g.valid);
        EXPECT_FALSE(g.has_bitmap);
    }
    EXPECT_EQ(log.count_containing("did not fit any atlas page -- drawing .notdef"), 1u);
    // Nothing is cached on failure, which is what lets the same key succeed as soon as pages can
    // be created. The warning, however, is limited to one per key across both attempts.
    EXPECT_EQ(provider->cached_glyph_count(), 0u);
    backend.fail_create = false;
    EXPECT_TRUE(provider->get_glyph(font, gid('B'), 16).has_bitmap);
}

TEST_F(GlyphProviderTest, FailedUploadFallsBackToNotdef) {
    make({});
    backend.fail_upload = true;
    const RasterGlyph g = provider->get_glyph(font, gid('C'), 16);
    EXPECT_TRUE(g.valid);
    // The replacement .notdef needs an upload too and fails the same way, so the result carries no
    // bitmap.
    EXPECT_FALSE(g.has_bitmap);
    EXPECT_EQ(atlas->entry_count(), 0u);
    backend.fail_upload = false;
    EXPECT_TRUE(provider->get_glyph(font, gid('C'), 16).has_bitmap);
}

TEST_F(GlyphProviderTest, AtlasEvictionDropsCachedGlyphs) {
    make({32, 1, 0, 32});
    const uint32_t g0 = provider->generation();
    provider->get_glyph(font, gid('M'), 24);
    std::size_t uploads = backend.uploads.size();
    // Adds letters until the single 32 px page overflows and evicts, then stops at once. The
    // assertion after the loop also catches the case where the letters ran out before the page was
    // full.
    for (uint32_t cp = 'N'; cp <= 'Z' && provider->generation() == g0; ++cp) provider->get_glyph(font, gid(cp), 24);
    ASSERT_EQ(provider->generation(), g0 + 1);
    uploads = backend.uploads.size();
    provider->get_glyph(font, gid('M'), 24);  // evicted: rasterised again
    EXPECT_EQ(backend.uploads.size(), uploads + 1);
}

TEST_F(GlyphProviderTest, EvictFontKeepsOtherFonts) {
    make({});
    provider->get_glyph(font, gid('a'), 16);
    provider->get_glyph(other, gid('a', other), 16);
    const uint32_t before = provider->generation();
    provider->evict_font(font);
    // The generation rises by one for evict_font and by one more for clear(), telling holders of
    // earlier glyphs to fetch them again. The other font's glyph stays both in the cache and in
    // the atlas, so its next request uploads nothing.
    EXPECT_EQ(provider->generation(), before + 1);
    EXPECT_EQ(provider->cached_glyph_count(), 1u);
    EXPECT_EQ(atlas->entry_count(), 1u);
    const std::size_t uploads = backend.uploads.size();
    provider->get_glyph(other, gid('a', other), 16);
    EXPECT_EQ(backend.uploads.size(), uploads);
    provider->clear();
    EXPECT_EQ(provider->cached_glyph_count(), 0u);
    EXPECT_EQ(atlas->entry_count(), 0u);
    EXPECT_EQ(provider->generation(), before + 2);
}

}  // namespace
