/*
 * Packs two generated icons into a 32 x 32 atlas page, uploads it as a real GL texture and reads
 * it back through a temporary framebuffer. Each icon's pixels are then compared with the page at
 * the region the atlas reports. The registry's size shows how many textures are alive, both after
 * a repeated rebuild and once the atlas is gone.
 */
#include "ui2/assets/icon_atlas.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "gl_surface.hpp"
#include "registry_texture_factory.hpp"
#include "ui2/infra/gles2/texture_registry.hpp"

namespace {

using gl_test::GlTest;
using gl_test::RegistryFactory;
using ui2::TextureHandle;
using ui2::assets::ImageData;
using ui2::infra::gles2::GLES2TextureRegistry;

// The texture's pixels, first uploaded row first.
std::vector<uint8_t> read_texture(GLuint texture, int width, int height) {
    // GLES has no call to read a texture directly, so it is attached to a framebuffer and read
    // from there. The earlier binding is saved and put back for the caller.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    std::vector<uint8_t> out(static_cast<std::size_t>(width) * height * 4, 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    // The buffer is sized for rows of exactly width * 4 bytes, so the rows must come back without
    // padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fbo);
    return out;
}

// Red follows x and green follows y, so a shifted or flipped copy does not match: pixel (5, 9)
// with blue 100 is 80, 144, 100, 255. Sides above 16 would wrap round in the byte and repeat. Blue
// tells the icons apart.
ImageData gradient(int w, int h, uint8_t blue) {
    ImageData image{w, h, {}, 0, 0};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.pixels.insert(image.pixels.end(), {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), blue, 255});
        }
    }
    return image;
}

using IconAtlasUploadTest = GlTest;

TEST_F(IconAtlasUploadTest, PageReadBackHoldsEveryIconAtItsRegion) {
    GLES2TextureRegistry registry;
    RegistryFactory factory(registry);
    {
        // The atlas lives in an inner block so that it is destroyed before the registry is counted
        // for the last time, and while the factory it points to still exists.
        ui2::IconAtlas atlas(&factory, 32);
        ASSERT_TRUE(atlas.add("tall", gradient(6, 10, 100)));
        ASSERT_TRUE(atlas.add("small", gradient(4, 4, 200)));
        atlas.rebuild();
        atlas.rebuild();  // a second page replaces the first
        EXPECT_EQ(registry.size(), 1u);
        const GLuint texture = registry.resolve(atlas.texture());
        ASSERT_NE(texture, 0u);
        const std::vector<uint8_t> page = read_texture(texture, 32, 32);
        for (const char* key : {"tall", "small"}) {
            const ui2::AtlasRegion* region = atlas.find_region(key);
            ASSERT_NE(region, nullptr);
            EXPECT_EQ(region->texture, atlas.texture());
            const ImageData* image = atlas.find_image(key);
            // Regions are stored as fractions of the page, so a u of 0.25 is column 8 of 32.
            const int x0 = static_cast<int>(region->u * 32), y0 = static_cast<int>(region->v * 32);
            for (int y = 0; y < image->height; ++y) {
                for (int x = 0; x < image->width; ++x) {
                    // Byte offsets of the same pixel in the page, 32 pixels wide, and in the icon,
                    // which has its own width.
                    const std::size_t p = (static_cast<std::size_t>(y0 + y) * 32 + x0 + x) * 4;
                    const std::size_t s = (static_cast<std::size_t>(y) * image->width + x) * 4;
                    ASSERT_EQ(std::vector<uint8_t>(page.begin() + p, page.begin() + p + 4),
                              std::vector<uint8_t>(image->pixels.begin() + s, image->pixels.begin() + s + 4))
                        << key << " at " << x << "," << y;
                }
            }
            // The column right of each icon is the transparent gutter.
            const std::size_t gutter = (static_cast<std::size_t>(y0) * 32 + x0 + image->width) * 4;
            // Icons are opaque throughout, so an alpha of 0 proves that neither the icon nor its
            // neighbour spills into this column. Only the icon's top row is probed.
            EXPECT_EQ(page[gutter + 3], 0) << key;
        }
    }
    EXPECT_EQ(registry.size(), 0u);  // the atlas released its page
}

}  // namespace
