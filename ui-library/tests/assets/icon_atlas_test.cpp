/*
 * Drives the icon atlas with a fake texture factory and checks where images land on the square
 * page, what pixels are uploaded and when textures are created and destroyed. Images are added or
 * removed first, which marks the atlas dirty; regions and the texture change at the next rebuild.
 * The factory's call log and its copy of the last page are the evidence for upload order and
 * contents. Each test declares the factory ahead of its atlases, because an atlas calls the
 * factory again when it is destroyed.
 */
#include "ui2/assets/icon_atlas.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using ui2::AtlasRegion;
using ui2::IconAtlas;
using ui2::TextureHandle;
using ui2::assets::ImageData;

// Hands out numbered handles and logs every call; keeps the last page.
class RecordingFactory : public ui2::ITextureFactory {
public:
    // Makes create_texture return a default handle, which stands for a failed upload.
    bool refuse = false;
    std::vector<std::string> calls;
    ImageData last_page;
    // Starts at 1 and rises by one per successful upload, so the tests can name textures as
    // "destroy 1" or "destroy 2".
    uint32_t next = 1;

    TextureHandle create_texture(const ImageData& image) override {
        calls.push_back("create " + std::to_string(image.width) + "x" + std::to_string(image.height));
        last_page = image;
        // Refusal comes after logging and copying, so a test can still inspect the page that was
        // offered.
        if (refuse) return {};
        return TextureHandle{next++, 1};
    }
    void destroy_texture(TextureHandle handle) override { calls.push_back("destroy " + std::to_string(handle.index)); }
};

ImageData solid(int w, int h, uint8_t value = 200) {
    // The width is widened before the multiplication, so the byte count is computed in std::size_t
    // and not in int.
    return ImageData{w, h, std::vector<uint8_t>(static_cast<std::size_t>(w) * h * 4, value), 0, 0};
}

struct Rect {
    int x, y, w, h;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Turns a region's page fractions back into whole pixels. Adding 0.5 before truncation keeps a
// product such as 200.9999 from becoming 200 instead of 201. A null region gives -1 in each field,
// which matches no real rectangle, so a missing key fails the comparison and does not crash.
Rect pixels_of(const AtlasRegion* r, int side) {
    if (!r) return {-1, -1, -1, -1};
    return {static_cast<int>(r->u * side + 0.5f), static_cast<int>(r->v * side + 0.5f),
            static_cast<int>(r->width * side + 0.5f), static_cast<int>(r->height * side + 0.5f)};
}

// Added out of order, the images are placed by height: 120, 100, 80. The first fills x 0 to 199, a
// clear column follows, and the second starts at 201. The third would start at 402 and end at 602,
// past 512, so it opens a new shelf at y = 120 + 1.
TEST(IconAtlas, PacksShelvesTallestFirstWithAGutter) {
    RecordingFactory factory;
    IconAtlas atlas(&factory, 512);
    ASSERT_TRUE(atlas.add("c", solid(200, 80, 3)));
    ASSERT_TRUE(atlas.add("a", solid(200, 120, 1)));
    ASSERT_TRUE(atlas.add("b", solid(200, 100, 2)));
    atlas.rebuild();
    EXPECT_EQ(pixels_of(atlas.find_region("a"), 512), (Rect{0, 0, 200, 120}));
    EXPECT_EQ(pixels_of(atlas.find_region("b"), 512), (Rect{201, 0, 200, 100}));
    EXPECT_EQ(pixels_of(atlas.find_region("c"), 512), (Rect{0, 121, 200, 80}));
    const AtlasRegion* a = atlas.find_region("a");
    EXPECT_EQ(a->width, 200.0f / 512.0f);
    EXPECT_EQ(a->height, 120.0f / 512.0f);
    EXPECT_EQ(a->texture, atlas.texture());
    EXPECT_FALSE(atlas.dirty());

    // The page holds each icon's pixels and clear gutters between them.
    const ImageData& page = factory.last_page;
    // Reads the first channel of a pixel; solid() gives each image its own value, so the result
    // tells which icon is there.
    auto at = [&](int x, int y) { return page.pixels[(static_cast<std::size_t>(y) * 512 + x) * 4]; };
    EXPECT_EQ(at(199, 119), 1);
    EXPECT_EQ(at(200, 10), 0);
    EXPECT_EQ(at(201, 99), 2);
    EXPECT_EQ(at(10, 120), 0);
    EXPECT_EQ(at(10, 121), 3);
    // The second image is 20 rows shorter than its shelf, and the space below it stays clear.
    EXPECT_EQ(at(201, 100), 0);
}

TEST(IconAtlas, PageEdgesAndOverflow) {
    RecordingFactory factory;
    IconAtlas atlas(&factory, 512);
    // An image wider than the page is turned away by add itself, which leaves the atlas clean and
    // stores nothing.
    EXPECT_FALSE(atlas.add("wide", solid(513, 10)));
    EXPECT_FALSE(atlas.dirty());
    EXPECT_EQ(atlas.find_image("wide"), nullptr);
    ASSERT_TRUE(atlas.add("full", solid(512, 512)));
    atlas.rebuild();
    const AtlasRegion* full = atlas.find_region("full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->u, 0.0f);
    EXPECT_EQ(full->v, 0.0f);
    EXPECT_EQ(full->width, 1.0f);
    EXPECT_EQ(full->height, 1.0f);

    // Two 300 x 300 images cannot share a 512 page: neither gets a region,
    // and what was there stays.
    const TextureHandle before = atlas.texture();
    atlas.remove("full");
    ASSERT_TRUE(atlas.add("p", solid(300, 300)));
    ASSERT_TRUE(atlas.add("q", solid(300, 300)));
    factory.calls.clear();
    // The failed layout still clears the dirty flag, so rebuild_if_dirty would not retry until
    // something changes. Both images stay stored.
    atlas.rebuild();
    EXPECT_TRUE(factory.calls.empty());
    EXPECT_EQ(atlas.find_region("p"), nullptr);
    EXPECT_EQ(atlas.find_region("q"), nullptr);
    EXPECT_EQ(atlas.texture(), before);
    EXPECT_FALSE(atlas.dirty());
    EXPECT_EQ(atlas.placements().size(), 2u);
    EXPECT_NE(atlas.find_image("p"), nullptr);
}

TEST(IconAtlas, ReplacedKeysKeepTheirRegionUntilTheNextRebuild) {
    RecordingFactory factory;
    IconAtlas atlas(&factory, 64);
    atlas.add("k", solid(8, 8, 1));
    atlas.rebuild();
    atlas.add("k", solid(16, 16, 2));
    EXPECT_EQ(pixels_of(atlas.find_region("k"), 64), (Rect{0, 0, 8, 8}));
    EXPECT_EQ(atlas.find_image("k")->width, 16);  // the pending one
    atlas.rebuild();
    EXPECT_EQ(pixels_of(atlas.find_region("k"), 64), (Rect{0, 0, 16, 16}));
    EXPECT_EQ(atlas.placements().size(), 1u);
}

TEST(IconAtlas, TexturesAreReleasedBeforeTheirReplacement) {
    RecordingFactory factory;
    IconAtlas atlas(&factory, 32);
    atlas.remove("never-added");
    EXPECT_FALSE(atlas.dirty());
    atlas.add("a", solid(4, 4));
    atlas.rebuild();
    // A plain rebuild does its work even when nothing changed: it destroys texture 1 and then
    // creates the second.
    atlas.rebuild();
    atlas.rebuild_if_dirty();  // clean: nothing
    atlas.remove("a");
    EXPECT_TRUE(atlas.dirty());
    // With no images left, the rebuild releases texture 2 and creates none.
    atlas.rebuild();
    EXPECT_EQ(atlas.find_region("a"), nullptr);
    EXPECT_FALSE(atlas.texture().valid());
    EXPECT_EQ(factory.calls, (std::vector<std::string>{"create 32x32", "destroy 1", "create 32x32", "destroy 2"}));
}

TEST(IconAtlas, EmptyImagesAndRefusedUploads) {
    RecordingFactory factory;
    factory.refuse = true;
    IconAtlas atlas(&factory, 16);
    atlas.add("empty", ImageData{});
    // A 2 x 2 image needs 16 bytes and this one has 3; it still gets a region, but none of its
    // bytes may be copied.
    atlas.add("bad", ImageData{2, 2, std::vector<uint8_t>(3, 9), 0, 0});  // too few bytes
    atlas.add("ok", solid(2, 2, 5));
    atlas.rebuild();
    const AtlasRegion* empty = atlas.find_region("empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->width, 0.0f);
    ASSERT_NE(atlas.find_region("bad"), nullptr);
    EXPECT_FALSE(atlas.find_region("ok")->texture.valid());
    int lit = 0;
    // The good image is 2 x 2 with four channels, all set to 5, hence 16 matching bytes.
    for (uint8_t b : factory.last_page.pixels) lit += b == 5;
    EXPECT_EQ(lit, 16);  // only the good image reached the page
    EXPECT_EQ(std::count(factory.last_page.pixels.begin(), factory.last_page.pixels.end(), 9), 0);
}

TEST(IconAtlas, MoveAssignmentReleasesTheOldPage) {
    RecordingFactory factory;
    IconAtlas small(&factory, 16);
    small.add("a", solid(4, 4));
    small.rebuild();
    IconAtlas large(&factory, 32);
    large.add("b", solid(4, 4));
    large.rebuild();
    factory.calls.clear();
    // The target's own texture, number 1, is destroyed and number 2 changes owner without a call
    // to the factory. The page size moves along with it.
    small = std::move(large);
    EXPECT_EQ(factory.calls, (std::vector<std::string>{"destroy 1"}));
    EXPECT_EQ(small.page_size(), 32);
    EXPECT_NE(small.find_region("b"), nullptr);
    EXPECT_EQ(small.find_region("a"), nullptr);
    EXPECT_FALSE(large.texture().valid());
    EXPECT_EQ(large.find_region("b"), nullptr);
    IconAtlas moved(std::move(small));
    EXPECT_EQ(moved.texture().index, 2u);
    EXPECT_FALSE(small.texture().valid());
    factory.calls.clear();
    {
        // The inner scope ends the last owner's life, so texture 2 must be destroyed once and not
        // again by the emptied atlases.
        IconAtlas gone(std::move(moved));
    }
    EXPECT_EQ(factory.calls, (std::vector<std::string>{"destroy 2"}));
}

}  // namespace
