/*
 * Exercises the packing of glyph bitmaps into texture pages, with a RecordingBackend in place of a
 * real renderer. An insert goes from size check to shelf placement to a padded upload, and yields
 * an entry of page, x, y, width and height, where page -1 means no glyph. The tests use tiny pages
 * so that a few glyphs force a new page or an eviction. Page generations and the eviction callback
 * are how a holder of old entries learns that they are gone.
 */
#include "ui2/text/glyph_atlas.hpp"

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "text_test_support.hpp"

namespace {

using ui2::text::AtlasEntry;
using ui2::text::GlyphAtlas;
using ui2::text::GlyphAtlasConfig;
using ui2::text::make_glyph_key;
using ui2_test::LogCapture;
using text_test::RecordingBackend;

// Builds white RGBA pixels with one alpha throughout. The width is widened before multiplying so
// that the byte count is computed in size_t, and the loop starts at 3 because alpha is the fourth
// byte of each pixel.
std::vector<uint8_t> solid(int w, int h, uint8_t alpha = 200) {
    std::vector<uint8_t> px(static_cast<std::size_t>(w) * h * 4, 255);
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = alpha;
    return px;
}

// One configuration as given, as repaired, and the errors expected in the order they are logged.
// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct ConfigCase {
    const char* name;
    GlyphAtlasConfig in;
    GlyphAtlasConfig out;
    std::vector<std::string> messages;
};

class AtlasConfigRepair : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(AtlasConfigRepair, RepairsAndReports) {
    const ConfigCase& c = GetParam();
    RecordingBackend backend;
    LogCapture log;
    app::set_min_log_level(app::kLogError + 1);  // repairs happen even when not logged
    GlyphAtlas quiet(backend, c.in);
    // The level must be lowered again before the second atlas is built, or its messages would be
    // filtered out as well. The empty log is checked in between, while only the quiet atlas
    // exists.
    app::set_min_log_level(app::kLogDebug);
    EXPECT_TRUE(log.lines().empty());
    GlyphAtlas atlas(backend, c.in);
    EXPECT_EQ(atlas.config().page_size, c.out.page_size);
    EXPECT_EQ(atlas.config().max_pages, c.out.max_pages);
    EXPECT_EQ(atlas.config().padding, c.out.padding);
    EXPECT_EQ(atlas.config().max_glyph_px, c.out.max_glyph_px);
    EXPECT_EQ(quiet.config().max_glyph_px, c.out.max_glyph_px);
    // Stops the test on a count mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(log.lines().size(), c.messages.size());
    for (std::size_t i = 0; i < c.messages.size(); ++i) {
        EXPECT_EQ(log.lines()[i].first, app::kLogError);
        EXPECT_EQ(log.lines()[i].second, c.messages[i]);
    }
}

// Configurations read page_size, max_pages, padding, max_glyph_px. Padding is repaired before the
// glyph ceiling, which depends on it: on a 1024 px page, 600 becomes (1024 - 2) / 2 = 511, and the
// ceiling then drops to 1024 - 2 * 511 = 2. In the last case padding becomes 0, so a 64 px glyph
// exactly fits the 64 px page and its ceiling stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, AtlasConfigRepair,
    ::testing::Values(
        ConfigCase{"defaults", {}, {}, {}},
        ConfigCase{"page_zero",
                   {0, 8, 1, 512},
                   {1024, 8, 1, 512},
                   {"GlyphAtlas: page_size 0 is not a texture; using the default 1024"}},
        ConfigCase{"huge_padding",
                   {1024, 8, 600, 512},
                   {1024, 8, 511, 2},
                   {"GlyphAtlas: padding 600 leaves no room on a 1024 px page; using 511",
                    "GlyphAtlas: max_glyph_px 512 does not fit a 1024 px page with 511 px of padding; the ceiling "
                    "is lowered to 2"}},
        ConfigCase{"negative_padding_no_pages",
                   {64, 0, -3, 64},
                   {64, 1, 0, 64},
                   {"GlyphAtlas: padding -3 is negative; using 0", "GlyphAtlas: max_pages 0 can never hold a page; using 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphAtlas, SizeLimitsOfTheDefaultConfiguration) {
    RecordingBackend backend;
    GlyphAtlas atlas(backend, {});
    const auto big = solid(512, 512);
    // 512 is the ceiling itself and is accepted; 513 in one dimension is refused. The glyph lands
    // at (1, 1) because the default padding of 1 px surrounds it, and the entry holds the size
    // without padding. Zero width and null pixels are refused too, and none of the refusals is
    // counted as an entry.
    const AtlasEntry e = atlas.insert(make_glyph_key(0, 1, 16), 512, 512, big.data());
    EXPECT_EQ(e, (AtlasEntry{0, 1, 1, 512, 512}));
    const auto wide = solid(513, 4);
    EXPECT_EQ(atlas.insert(make_glyph_key(0, 2, 16), 513, 4, wide.data()).page, -1);
    EXPECT_EQ(atlas.insert(make_glyph_key(0, 3, 16), 0, 4, wide.data()).page, -1);
    EXPECT_EQ(atlas.insert(make_glyph_key(0, 4, 16), 4, 4, nullptr).page, -1);
    EXPECT_EQ(atlas.entry_count(), 1u);
}

TEST(GlyphAtlas, SecondInsertOfAKeyUploadsOnce) {
    RecordingBackend backend;
    GlyphAtlas atlas(backend, {});
    const auto px = solid(4, 4);
    const auto key = make_glyph_key(1, 2, 3);
    const AtlasEntry a = atlas.insert(key, 4, 4, px.data());
    // Taken between the two inserts: the second one uploads nothing but still marks the page as
    // used, which matters when a victim is chosen.
    const uint64_t stamp = atlas.page(0)->last_used;
    const AtlasEntry b = atlas.insert(key, 4, 4, px.data());
    EXPECT_EQ(a, b);
    EXPECT_EQ(backend.uploads.size(), 1u);
    EXPECT_GT(atlas.page(0)->last_used, stamp);
    EXPECT_EQ(atlas.find(key), a);
    EXPECT_EQ(atlas.find(make_glyph_key(9, 9, 9)).page, -1);
}

TEST(GlyphAtlas, PaddingRepeatsEdgePixels) {
    RecordingBackend backend;
    // With padding 2 on each side, the 2x2 glyph is uploaded as 2 + 2 * 2 = 6 pixels square.
    GlyphAtlas atlas(backend, {64, 1, 2, 32});
    // 2x2 glyph with four distinct alphas.
    std::vector<uint8_t> px = {1, 1, 1, 10, 2, 2, 2, 20, 3, 3, 3, 30, 4, 4, 4, 40};
    atlas.insert(make_glyph_key(0, 1, 10), 2, 2, px.data());
    ASSERT_EQ(backend.uploads.size(), 1u);
    const auto& up = backend.uploads[0];
    ASSERT_EQ(up.width, 6);
    ASSERT_EQ(up.height, 6);
    auto alpha = [&](int x, int y) { return up.pixels[(static_cast<std::size_t>(y) * 6 + x) * 4 + 3]; };
    // Each uploaded pixel takes the nearest glyph pixel: columns 0 to 2 map to glyph column 0 and
    // columns 3 to 5 to column 1, and rows work the same way. Corners therefore repeat the corner
    // pixels.
    const uint8_t expected[6][6] = {{10, 10, 10, 20, 20, 20}, {10, 10, 10, 20, 20, 20}, {10, 10, 10, 20, 20, 20},
                                    {30, 30, 30, 40, 40, 40}, {30, 30, 30, 40, 40, 40}, {30, 30, 30, 40, 40, 40}};
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(alpha(x, y), expected[y][x]) << x << "," << y;
    }
}

TEST(GlyphAtlas, ShelfRowClosesAndOverflowsToANewPage) {
    RecordingBackend backend;
    // No padding, so the sizes below add up directly on a 32 px page. Earlier pages are tried
    // before later ones: the 4x4 glyph goes back to page 0 at y = 20, although page 1 still has 16
    // px free beside its glyph.
    GlyphAtlas atlas(backend, {32, 4, 0, 32});
    const auto tall = solid(20, 20);
    const auto wide = solid(16, 16);
    const auto small = solid(4, 4);
    EXPECT_EQ(atlas.insert(1, 20, 20, tall.data()), (AtlasEntry{0, 0, 0, 20, 20}));
    // 16 wide does not fit beside (20 + 16 > 32); below the row only 12 px remain.
    EXPECT_EQ(atlas.insert(2, 16, 16, wide.data()), (AtlasEntry{1, 0, 0, 16, 16}));
    EXPECT_EQ(atlas.page_count(), 2u);
    // Page 0's row was closed by the failed attempt: the next small glyph starts a new row.
    EXPECT_EQ(atlas.insert(3, 4, 4, small.data()), (AtlasEntry{0, 0, 20, 4, 4}));
}

TEST(GlyphAtlas, FullSinglePageEvictsItsKeys) {
    RecordingBackend backend;
    // Each 6x6 glyph occupies 8x8 with its padding, so a 16 px page holds exactly four. With
    // max_pages at 1, the fifth cannot open another page and has to evict.
    GlyphAtlas atlas(backend, {16, 1, 1, 14});
    std::vector<uint64_t> evicted;
    int calls = 0;
    // The keys are copied out because a span does not own what it points to. They arrive here in
    // insertion order.
    atlas.set_eviction_callback([&](std::span<const uint64_t> keys) {
        ++calls;
        evicted.assign(keys.begin(), keys.end());
    });
    const auto px = solid(6, 6);
    EXPECT_EQ(atlas.insert(10, 6, 6, px.data()).page, 0);
    EXPECT_EQ(atlas.insert(11, 6, 6, px.data()).page, 0);
    EXPECT_EQ(atlas.insert(12, 6, 6, px.data()).page, 0);
    EXPECT_EQ(atlas.insert(13, 6, 6, px.data()).page, 0);
    EXPECT_EQ(atlas.page_generation(0), 0u);
    const AtlasEntry e = atlas.insert(14, 6, 6, px.data());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(evicted, (std::vector<uint64_t>{10, 11, 12, 13}));
    // The generation counts how often the page's contents were invalidated. The texture itself is
    // reused, so the backend sees a single creation, and packing starts over at (1, 1).
    EXPECT_EQ(atlas.page_generation(0), 1u);
    EXPECT_EQ(e, (AtlasEntry{0, 1, 1, 6, 6}));
    EXPECT_EQ(atlas.entry_count(), 1u);
    EXPECT_EQ(atlas.find(10).page, -1);
    EXPECT_EQ(backend.create_calls, 1);
}

TEST(GlyphAtlas, LeastRecentlyUsedPageIsTheVictim) {
    RecordingBackend backend;
    // Each 8x8 glyph fills a whole page, so the three inserts use up all three pages and the
    // fourth needs a victim.
    GlyphAtlas atlas(backend, {8, 3, 0, 8});
    const auto px = solid(8, 8);
    atlas.insert(1, 8, 8, px.data());  // page 0
    atlas.insert(2, 8, 8, px.data());  // page 1
    atlas.insert(3, 8, 8, px.data());  // page 2
    // A lookup counts as use. After these two, page 1 is the one left untouched the longest, even
    // though page 0 was filled first.
    atlas.find(1);                     // page 0 newest now ... then page 2
    atlas.find(3);
    std::vector<uint64_t> evicted;
    atlas.set_eviction_callback([&](std::span<const uint64_t> keys) { evicted.assign(keys.begin(), keys.end()); });
    const AtlasEntry e = atlas.insert(4, 8, 8, px.data());
    EXPECT_EQ(evicted, std::vector<uint64_t>{2});
    EXPECT_EQ(e.page, 1);
    EXPECT_EQ(atlas.page_generation(1), 1u);
    EXPECT_EQ(atlas.page_generation(0), 0u);
}

TEST(GlyphAtlas, ClearKeepsTexturesAndRestartsPacking) {
    RecordingBackend backend;
    GlyphAtlas atlas(backend, {64, 2, 1, 32});
    const auto px = solid(5, 5);
    atlas.insert(1, 5, 5, px.data());
    atlas.insert(2, 5, 5, px.data());
    // Entries are dropped and the generation rises, but the page keeps its texture: the next
    // insert starts at the top left without a new creation.
    atlas.clear();
    EXPECT_EQ(atlas.entry_count(), 0u);
    EXPECT_EQ(atlas.page_generation(0), 1u);
    EXPECT_EQ(atlas.insert(3, 5, 5, px.data()), (AtlasEntry{0, 1, 1, 5, 5}));
    EXPECT_EQ(backend.create_calls, 1);
    EXPECT_TRUE(backend.destroyed.empty());
}

TEST(GlyphAtlas, RemoveFontDropsOnlyThatFont) {
    RecordingBackend backend;
    // Two 4x4 glyphs sit side by side on page 0. The 8x8 glyph needs a full page and goes to page
    // 1.
    GlyphAtlas atlas(backend, {8, 2, 0, 8});
    const auto px = solid(4, 4);
    atlas.insert(make_glyph_key(1, 1, 10), 4, 4, px.data());
    atlas.insert(make_glyph_key(2, 1, 10), 4, 4, px.data());
    const auto big = solid(8, 8);
    atlas.insert(make_glyph_key(2, 2, 10), 8, 8, big.data());  // page 1
    atlas.remove_font(1);
    EXPECT_EQ(atlas.find(make_glyph_key(1, 1, 10)).page, -1);
    EXPECT_EQ(atlas.find(make_glyph_key(2, 1, 10)).page, 0);
    // The page's generation rises even though the glyph of font 2 on it is still found, so a
    // changed generation does not mean that the whole page was emptied.
    EXPECT_EQ(atlas.page_generation(0), 1u);
    EXPECT_EQ(atlas.page_generation(1), 0u);  // nothing of font 1 there
}

TEST(GlyphAtlas, FailedUploadIsNotRecorded) {
    RecordingBackend backend;
    GlyphAtlas atlas(backend, {64, 1, 1, 32});
    const auto px = solid(5, 5);
    backend.fail_upload = true;
    LogCapture log;
    // The message below says 7x7 because the size includes padding: 5 + 2 * 1. Nothing is recorded
    // for the key, so the same insert can succeed once uploads work again.
    EXPECT_EQ(atlas.insert(7, 5, 5, px.data()).page, -1);
    EXPECT_EQ(atlas.find(7).page, -1);
    EXPECT_EQ(atlas.entry_count(), 0u);
    EXPECT_EQ(log.count_containing("GlyphAtlas: upload of a 7x7 glyph to page 0 failed"), 1u);
    backend.fail_upload = false;
    EXPECT_EQ(atlas.insert(7, 5, 5, px.data()).page, 0);
}

TEST(GlyphAtlas, PageCreationFailureGivesMissingEntry) {
    RecordingBackend backend;
    backend.fail_create = true;
    GlyphAtlas atlas(backend, {});
    const auto px = solid(3, 3);
    // The page is not counted when its texture cannot be created, so page_count stays at 0.
    EXPECT_EQ(atlas.insert(1, 3, 3, px.data()).page, -1);
    EXPECT_EQ(atlas.page_count(), 0u);
}

TEST(GlyphAtlas, QueriesAndDestructor) {
    RecordingBackend backend;
    // Declared outside the block because it is compared after the atlas has been destroyed.
    ui2::TextureHandle tex;
    {
        GlyphAtlas atlas(backend, {100, 2, 0, 50});
        const auto px = solid(10, 20);
        const AtlasEntry e = atlas.insert(1, 10, 20, px.data());
        tex = atlas.page_texture(0);
        EXPECT_EQ(atlas.page_index_of(tex), 0);
        // Same index but a different second value: the whole handle has to match, not just the
        // slot. Out-of-range pages likewise give an empty handle or generation 0.
        EXPECT_EQ(atlas.page_index_of(ui2::TextureHandle{tex.index, 2}), -1);
        EXPECT_EQ(atlas.page_texture(5), ui2::TextureHandle{});
        EXPECT_EQ(atlas.page_generation(-1), 0u);
        // Texture coordinates are fractions of the page: 10 / 100 and 20 / 100. A missing entry
        // gives zeros.
        const auto uv = atlas.uv_rect(e);
        EXPECT_FLOAT_EQ(uv[2], 0.1f);
        EXPECT_FLOAT_EQ(uv[3], 0.2f);
        EXPECT_EQ(atlas.uv_rect(AtlasEntry{}), (std::array<float, 4>{0, 0, 0, 0}));
    }
    // Destroying the atlas hands its one page texture back to the backend, exactly once.
    EXPECT_EQ(backend.destroyed, std::vector<ui2::TextureHandle>{tex});
}

}  // namespace
