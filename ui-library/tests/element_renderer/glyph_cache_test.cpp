/*
 * Checks the bookkeeping behind cached glyph quads and the hashes used by rendering. A
 * GlyphQuadSink draws each appended quad at once, stores it in a GlyphQuadSlot and notes the atlas
 * page it came from in the slot's PageDeps. PageDeps holds at most eight pages, and one more marks
 * the entry invalid until the slot is cleared for a rebuild.
 */
#include "ui2/element_renderer/glyph_cache.hpp"

#include <gtest/gtest.h>

#include "../support/log_capture.hpp"
#include "draw_test_support.hpp"
#include "ui2/element_renderer/render_hash.hpp"

namespace {

using draw_test::DrawBackend;
using draw_test::FakeGlyphs;
using ui2_test::LogCapture;
using ui2::GlyphQuad;
using ui2::GlyphQuadSink;
using ui2::GlyphQuadSlot;
using ui2::PageDeps;

TEST(PageDeps, RecordsEachPageOnceAndOverflowsOnTheNinth) {
    LogCapture log;
    PageDeps deps;
    deps.add(4, 7);
    deps.add(4, 9);  // same page again: ignored, first generation kept
    EXPECT_EQ(deps.count, 1);
    EXPECT_EQ(deps.generations[0], 7);
    // Pages 10 to 16 add seven entries to page 4, which fills the eight places without
    // overflowing.
    for (int p = 10; p < 17; ++p) deps.add(p, 1);
    EXPECT_EQ(deps.count, 8);
    EXPECT_FALSE(deps.invalid);
    EXPECT_EQ(log.count_containing("PageDeps::add"), 0u);

    // Two pages too many still give one warning, and the count stays at 8 because neither is
    // stored.
    deps.add(40, 1);
    deps.add(41, 1);
    EXPECT_TRUE(deps.invalid);
    EXPECT_EQ(deps.count, 8);
    ASSERT_EQ(log.count_containing("PageDeps::add"), 1u);
    EXPECT_EQ(log.lines().back().second, "PageDeps::add: exceeded kMaxPages=8 — cache entry invalidated");
}

TEST(PageDeps, ClearingForRebuildForgetsPagesAndInvalidity) {
    GlyphQuadSlot slot;
    // Nine different pages overflow the slot, so clearing has an invalid mark to remove.
    for (int p = 0; p < 9; ++p) slot.deps.add(p, 1);
    slot.deps.atlas_generation = 5;
    slot.quads.push_back(GlyphQuad{});
    slot.key = 42;
    slot.clear_for_rebuild();
    EXPECT_TRUE(slot.quads.empty());
    EXPECT_EQ(slot.deps.count, 0);
    EXPECT_EQ(slot.deps.atlas_generation, 0);
    EXPECT_FALSE(slot.deps.invalid);
    EXPECT_EQ(slot.key, 42u);  // the key is the caller's to replace
}

TEST(GlyphQuadSink, RecordsDrawsAndNotesAtlasPages) {
    DrawBackend backend;
    FakeGlyphs glyphs;
    glyphs.pages_in_use = 3;
    glyphs.page_generations[2] = 11;
    GlyphQuadSlot slot;
    GlyphQuadSink sink(slot, backend, &glyphs);

    GlyphQuad on_page;
    on_page.texture = ui2::TextureHandle{102, 1};
    // Handle 102 resolves to page 2, whose generation was set to 11. Handle 7 belongs to no atlas
    // page, so its quad is recorded and drawn but adds no dependency.
    GlyphQuad off_atlas;
    off_atlas.texture = ui2::TextureHandle{7, 1};
    sink.append(on_page);
    sink.append(off_atlas);

    EXPECT_EQ(slot.quads.size(), 2u);
    EXPECT_EQ(backend.count("draw_textured_quad"), 2u);
    ASSERT_EQ(slot.deps.count, 1);
    EXPECT_EQ(slot.deps.pages[0], 2);
    EXPECT_EQ(slot.deps.generations[0], 11);
}

TEST(RenderHash, ColoursPackClampedAndTruncated) {
    struct Case {
        glm::vec4 color;
        uint32_t packed;
    };
    // Red goes in the highest byte and alpha in the lowest. Channels are clamped to 0..1, then
    // scaled by 255 and cut off: 0.5 gives 127.5 and so 0x7f, 0.999 gives 254.7 and so 0xfe.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f, 1.0f}, 0xff0000ffu},
        {{-0.5f, 1.5f, 0.5f, 0.999f}, 0x00ff7ffeu},
        {{0.1f, 0.2f, 0.3f, 0.0f}, 0x19334c00u},
    };
    for (const Case& c : cases) EXPECT_EQ(ui2::render_hash::pack_color(c.color), c.packed);
}

TEST(RenderHash, TextHashesWholeWordsThenTailBytes) {
    using namespace ui2::render_hash;
    EXPECT_EQ(text_hash(""), kOffsetBasis);
    // "abcdefghi": one little-endian word of the first eight bytes, then 'i'.
    const uint64_t word = 0x6867666564636261ull;
    EXPECT_EQ(text_hash("abcdefghi"), mix(mix(kOffsetBasis, word), 'i'));
    // Same letters in another order must hash differently.
    EXPECT_NE(text_hash("abcdefgh"), text_hash("hgfedcba"));
}

}  // namespace
