/*
 * Exercises texture handles, render targets and glyph atlas pages with GL calls made through the
 * GlTest fixture. The registry hands out handles and resolves them to GL names, with 0 for a stale
 * or unknown handle. Render targets take their colour texture from the registry and the glyph
 * adapter keeps its pages there, so the tests use registry.size() to see whether something was
 * leaked or freed too early. Each test builds its own registry, which makes the handle indices and
 * sizes predictable.
 */
#include "ui2/infra/gles2/texture_registry.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "gl_surface.hpp"
#include "log_capture.hpp"
#include "ui2/core/log.hpp"
#include "ui2/infra/glyph_atlas_backend_adapter.hpp"

namespace {

using namespace ui2::infra::gles2;
using gl_test::GlTest;
using ui2::TextureHandle;

using TextureRegistryTest = GlTest;

TEST_F(TextureRegistryTest, DestroyedHandlesGoStaleAndIdsAreNotReused) {
    GLES2TextureRegistry registry;
    const TextureHandle first = registry.create_texture(4, 4, nullptr);
    ASSERT_TRUE(first.valid());
    EXPECT_EQ(first.index, 1u);
    EXPECT_NE(registry.resolve(first), 0u);
    registry.destroy(first);
    EXPECT_EQ(registry.resolve(first), 0u);
    // Sixteen bytes are more than the 4 that a 1x1 RGBA upload needs, so the refusal comes from
    // the stale handle and not from the data.
    const std::vector<uint8_t> rgba(16, 0xFF);
    EXPECT_FALSE(registry.update_region(first, 0, 0, 1, 1, rgba.data()));
    registry.destroy(first);  // stale: ignored
    const TextureHandle second = registry.create_texture(4, 4, nullptr);
    // The first id is free again by now, yet the new texture gets 2. With a reused id, an old
    // handle could come to name a new texture.
    EXPECT_EQ(second.index, 2u);
    // Same id with another generation does not resolve.
    EXPECT_EQ(registry.resolve(TextureHandle{second.index, 2}), 0u);
    // Two textures were created and one destroyed; the second, stale destroy must not lower the
    // count again.
    EXPECT_EQ(registry.size(), 1u);
}

TEST_F(TextureRegistryTest, CreateRefusesEmptySizes) {
    GLES2TextureRegistry registry;
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 4}, {4, 0}, {-1, 4}}) {
        EXPECT_FALSE(registry.create_texture(w, h, nullptr).valid()) << w << "x" << h;
    }
    // The size is fine here; it is the GL name 0, which means no texture, that is refused.
    EXPECT_FALSE(registry.register_external(0, 4, 4).valid());
    EXPECT_EQ(registry.size(), 0u);
}

// A region may touch the far edge but not cross it: 90 + 10 = 100 is accepted, 95 + 10 = 105 is
// not. In the last case x + w is 2147483700, above the int maximum of 2147483647, so a bounds
// check that adds in int would overflow.
TEST_F(TextureRegistryTest, UpdateRegionStaysInsideTheTexture) {
    GLES2TextureRegistry registry;
    const TextureHandle t = registry.create_texture(100, 100, nullptr);
    const std::vector<uint8_t> rgba(10 * 10 * 4, 0x80);
    struct Case {
        int x, y, w, h;
        bool ok;
    } cases[] = {
        {90, 90, 10, 10, true},  {95, 0, 10, 10, false},         {0, 95, 10, 10, false},
        {-1, 0, 1, 1, false},    {0, 0, 0, 1, false},            {0, 0, 1, -1, false},
        {0, 0, 10, 10, true},    {2147483600, 0, 100, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(registry.update_region(t, c.x, c.y, c.w, c.h, rgba.data()), c.ok) << c.x << "," << c.y;
    }
    // Null pixels are accepted when a texture is created but refused for an update, which has
    // nothing to copy.
    EXPECT_FALSE(registry.update_region(t, 0, 0, 1, 1, nullptr));
}

TEST_F(TextureRegistryTest, ExternalTexturesAreNotDeleted) {
    GLuint own = 0;
    glGenTextures(1, &own);
    // glGenTextures only reserves the name; the first bind makes it a texture object. Without it
    // the glIsTexture check at the end would fail even if nothing had been deleted.
    glBindTexture(GL_TEXTURE_2D, own);
    glBindTexture(GL_TEXTURE_2D, 0);
    {
        GLES2TextureRegistry registry;
        const TextureHandle t = registry.register_external(own, 2, 2);
        EXPECT_EQ(registry.resolve(t), own);
        registry.destroy(t);
        EXPECT_EQ(registry.resolve(t), 0u);
        // This second registration is still live when the registry goes out of scope, so the
        // destructor is tested as well as the explicit destroy.
        registry.register_external(own, 2, 2);
    }
    EXPECT_TRUE(glIsTexture(own));
    glDeleteTextures(1, &own);
}

TEST_F(TextureRegistryTest, RenderTargetResizesOnlyOnChange) {
    GLES2TextureRegistry registry;
    GLES2RenderTarget target(registry);
    // One empty dimension is enough to leave the target without a framebuffer and the registry
    // without a texture.
    target.resize(0, 5);
    EXPECT_EQ(target.framebuffer(), 0u);
    EXPECT_EQ(registry.size(), 0u);
    target.resize(8, 6);
    ASSERT_NE(target.framebuffer(), 0u);
    const TextureHandle colour = target.color_texture();
    target.resize(8, 6);
    EXPECT_EQ(target.color_texture(), colour);
    // A real change replaces the colour texture: the old handle goes stale, and a registry size of
    // 1 shows that the old texture was released.
    target.resize(4, 4);
    EXPECT_NE(target.color_texture(), colour);
    EXPECT_EQ(registry.resolve(colour), 0u);
    EXPECT_EQ(registry.size(), 1u);
    EXPECT_EQ(target.width(), 4);
}

TEST_F(TextureRegistryTest, RenderTargetBindRestoresThePreviousFramebuffer) {
    GLES2TextureRegistry registry;
    GLES2RenderTarget outer(registry), inner(registry);
    outer.resize(2, 2);
    inner.resize(2, 2);
    outer.bind();
    // Binding inner while outer is bound makes outer the framebuffer to return to, so the unbinds
    // must run in reverse order.
    inner.bind();
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), inner.framebuffer());
    inner.unbind();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), outer.framebuffer());
    outer.unbind();
}

TEST_F(TextureRegistryTest, RenderTargetOverTheTextureLimitLogsAndStaysEmpty) {
    ui2_test::LogCapture log;
    GLint max_size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_size);
    GLES2TextureRegistry registry;
    GLES2RenderTarget target(registry);
    target.resize(max_size + 1, 1);
    // Each glGetError call returns and clears one flag, so the loop drains whatever the oversized
    // allocation left behind.
    while (glGetError() != GL_NO_ERROR) {
    }
    EXPECT_EQ(target.framebuffer(), 0u);
    EXPECT_EQ(registry.size(), 0u);
    // The status in upper-case hexadecimal, not a literal format specification.
    EXPECT_EQ(log.count(ui2::log::Level::Error, "GLES2RenderTarget: framebuffer incomplete, status=0x8CD"), 1u);
}

using GlyphAdapterTest = GlTest;

TEST_F(GlyphAdapterTest, PagesLiveInTheRegistry) {
    GLES2TextureRegistry registry;
    // Declared outside the block so that the page can still be resolved once the adapter is gone.
    TextureHandle page;
    {
        ui2::infra::GlyphAtlasBackendAdapter<GLES2TextureRegistry> adapter(registry);
        EXPECT_FALSE(adapter.create_page_texture(0, 16).valid());
        EXPECT_FALSE(adapter.create_page_texture(16, -1).valid());
        EXPECT_EQ(registry.size(), 0u);
        page = adapter.create_page_texture(16, 16);
        ASSERT_TRUE(adapter.has_texture(page));
        EXPECT_FALSE(adapter.has_texture(TextureHandle{}));

        const std::vector<uint8_t> rgba(4 * 4 * 4, 0xFF);
        // 12 + 4 = 16 ends exactly on the page edge; starting at 13 on either axis would reach 17
        // and is refused.
        EXPECT_TRUE(adapter.upload_region(page, 12, 12, 4, 4, rgba.data()));
        EXPECT_FALSE(adapter.upload_region(page, 13, 12, 4, 4, rgba.data()));
        EXPECT_FALSE(adapter.upload_region(page, 12, 13, 4, 4, rgba.data()));

        const TextureHandle other = adapter.create_page_texture(8, 8);
        adapter.destroy_texture(other);
        EXPECT_FALSE(adapter.has_texture(other));
        EXPECT_FALSE(adapter.upload_region(other, 0, 0, 1, 1, rgba.data()));
    }
    // The adapter's end leaves the page alone.
    EXPECT_NE(registry.resolve(page), 0u);
}

}  // namespace
