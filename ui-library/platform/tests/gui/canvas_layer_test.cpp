/*
 * Exercises a canvas layer that paints into its own GL texture and then draws that texture through
 * the window's backend. The fixture pairs a 32 by 32 surface with a layer on the same texture
 * registry, and its painter counts calls, so the tests can tell a repaint from a reuse. Pixels are
 * read back to check orientation, blending and scale, and further tests cover invalid input and
 * the caller's GL state. A last test draws text straight through the backend to check the glyph
 * atlas.
 */
#include "ui2/infra/gles2/canvas_layer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_surface.hpp"
#include "gl_text_stack.hpp"
#include "ui2/element_renderer/backend_render_context.hpp"

namespace {

using namespace ui2::infra::gles2;
using gl_test::GlTest;
using gl_test::pixel_is;
using gl_test::Rgba;
using gl_test::Surface;
using ui2::Rect;

constexpr Rgba kClear{0, 0, 0, 0};

// The caller's side: a context over the window backend.
ui2::BackendRenderContext context_over(ui2::IUIRenderBackend& backend, float dpi = 1.0f) {
    return ui2::BackendRenderContext(backend, ui2::TextServices{}, nullptr, nullptr, dpi, false, 0, nullptr, nullptr);
}

class CanvasLayerTest : public GlTest {
protected:
    // Declared first because the backend, the surface and the layer are all built from it and must
    // be destroyed before it.
    GLES2TextureRegistry registry;
    GLES2RenderBackend backend{registry};
    Surface surface{registry, 32, 32};
    CanvasLayer layer{registry, ui2::TextServices{}, nullptr, nullptr};
    int paints = 0;

    // Top half red, bottom half of the layer left at the background.
    CanvasLayer::Painter painter() {
        // The lambda captures the fixture, so every painter made here adds to the same counter.
        return [this](ui2::IUIRenderContext& c, float) {
            ++paints;
            c.fill_rect(Rect{8, 8, 16, 8}, {1, 0, 0, 1}, 0);
        };
    }
};

TEST_F(CanvasLayerTest, CompositesItsPaintingOnceTheRightWayUp) {
    surface.begin(backend);
    backend.set_backend_flag(true);
    auto ctx = context_over(backend);
    ASSERT_TRUE(layer.paint(ctx, Rect{8, 8, 16, 16}, 1.0f, 3, {0, 0, 1}, painter(), std::nullopt));
    surface.end(backend);
    // The layer covers 8 to 24 on both axes, with red down to y 16 and the blue background below.
    // So y 10 is red and y 20 is blue; a flipped texture would swap them. The other two points lie
    // outside the layer and keep the clear colour.
    EXPECT_TRUE(pixel_is(surface, 12, 10, {255, 0, 0, 255}));
    EXPECT_TRUE(pixel_is(surface, 12, 20, {0, 0, 255, 255}));
    EXPECT_TRUE(pixel_is(surface, 4, 4, kClear));
    EXPECT_TRUE(pixel_is(surface, 26, 26, kClear));
    const auto stats = backend.frame_stats();
    // However much is painted inside the layer, the window backend should see a single textured
    // sprite.
    ASSERT_EQ(stats.batches.size(), 1u);
    EXPECT_EQ(stats.batches[0].kind, ui2::IUIRenderBackend::BatchKind::Textured);
    EXPECT_EQ(stats.batches[0].count, 1u);
    EXPECT_EQ(stats.batches[0].texture_id, layer.target().color_texture().index);
    surface.unbind();
}

TEST_F(CanvasLayerTest, TranslucentInkIsBlendedOnce) {
    surface.begin(backend, {0, 255, 0, 255});
    auto ctx = context_over(backend);
    auto half = [](ui2::IUIRenderContext& c, float) { c.fill_rect(Rect{0, 0, 32, 32}, {1, 1, 1, 0.5f}, 0); };
    ASSERT_TRUE(layer.paint(ctx, Rect{0, 0, 16, 16}, 1.0f, 0, {0, 0, 0}, half, 7ul));
    // Same key, so the finished layer is drawn again. If its half alpha survived into the texture,
    // this second pass would lighten 128 to about 191, and green would show through.
    ASSERT_TRUE(layer.paint(ctx, Rect{0, 0, 16, 16}, 1.0f, 0, {0, 0, 0}, half, 7ul));
    surface.end(backend);
    // Half white over the black background, opaque: the green beneath is hidden.
    EXPECT_TRUE(pixel_is(surface, 8, 8, {128, 128, 128, 255}, 2));
    surface.unbind();
}

TEST_F(CanvasLayerTest, KeyedPaintsRepaintOnlyWhenAnInputChanges) {
    surface.begin(backend);
    auto ctx = context_over(backend);
    const Rect r{0, 0, 16, 16};
    // Each row changes one thing from the row above, and paints_after is the running total. Moving
    // the rect by one pixel counts as a change even though its size is the same. The last row
    // reuses key 2, but unkeyed paints have replaced that content since, so it must paint again.
    struct Step {
        const char* what;
        glm::vec3 background;
        std::optional<unsigned long> key;
        Rect rect;
        int paints_after;
    } steps[] = {
        {"first", {0, 0, 0}, 1ul, r, 1},
        {"same", {0, 0, 0}, 1ul, r, 1},
        {"background", {0, 0, 1}, 1ul, r, 2},
        {"key", {0, 0, 1}, 2ul, r, 3},
        {"rect", {0, 0, 1}, 2ul, Rect{1, 0, 16, 16}, 4},
        {"no key", {0, 0, 1}, std::nullopt, r, 5},
        {"no key again", {0, 0, 1}, std::nullopt, r, 6},
        {"keyed after unkeyed", {0, 0, 1}, 2ul, r, 7},
    };
    for (const Step& s : steps) {
        EXPECT_TRUE(layer.paint(ctx, s.rect, 1.0f, 0, s.background, painter(), s.key)) << s.what;
        EXPECT_EQ(paints, s.paints_after) << s.what;
    }
    surface.end(backend);
    surface.unbind();
}

TEST_F(CanvasLayerTest, RefusesWhatCannotBeDrawn) {
    surface.begin(backend);
    auto ctx = context_over(backend);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // On a 32 pixel surface, the first rect starts at 40 and the second ends at x -10, so neither
    // touches it. The rest have no area, a NaN edge or an unusable scale.
    struct Case {
        const char* what;
        Rect rect;
        float scale;
    } cases[] = {
        {"outside", Rect{40, 40, 10, 10}, 1.0f},     {"left of it", Rect{-20, 0, 10, 10}, 1.0f},
        {"empty", Rect{0, 0, 0, 10}, 1.0f},          {"nan", Rect{nan, 0, 10, 10}, 1.0f},
        {"zero scale", Rect{0, 0, 10, 10}, 0.0f},    {"infinite scale", Rect{0, 0, 10, 10}, INFINITY},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(layer.paint(ctx, c.rect, c.scale, 0, {0, 0, 0}, painter(), 1ul)) << c.what;
    }
    // The rect and scale are valid here, so the empty painter alone must cause the refusal.
    EXPECT_FALSE(layer.paint(ctx, Rect{0, 0, 10, 10}, 1.0f, 0, {0, 0, 0}, CanvasLayer::Painter{}, 1ul));
    EXPECT_EQ(paints, 0);
    surface.end(backend);
    // A refusal must leave no trace in the frame, so not even an empty sprite may be queued.
    EXPECT_EQ(backend.frame_stats().sprites, 0u);
    surface.unbind();
}

// At scale 2 the 16 unit layer needs a 32 pixel target, and the square from 4 to 8 units covers
// device pixels 8 to 16. Pixel 15 is therefore its last white one, and 16 already shows the
// background.
TEST_F(CanvasLayerTest, DeviceScaleMapsTheLayerToDevicePixels) {
    surface.begin(backend, kClear, 2.0f);
    auto ctx = context_over(backend, 2.0f);
    float seen_scale = 0;
    auto paint = [&](ui2::IUIRenderContext& c, float s) {
        seen_scale = s;
        c.fill_rect(Rect{4, 4, 4, 4}, {1, 1, 1, 1}, 0);
    };
    ASSERT_TRUE(layer.paint(ctx, Rect{0, 0, 16, 16}, 2.0f, 0, {0, 0, 0}, paint, std::nullopt));
    surface.end(backend);
    EXPECT_EQ(seen_scale, 2.0f);
    EXPECT_EQ(layer.target().width(), 32);
    EXPECT_TRUE(pixel_is(surface, 8, 8, {255, 255, 255, 255}));
    EXPECT_TRUE(pixel_is(surface, 15, 15, {255, 255, 255, 255}));
    EXPECT_TRUE(pixel_is(surface, 16, 16, {0, 0, 0, 255}));
    surface.unbind();
}

TEST_F(CanvasLayerTest, CallerGlStateSurvivesARepaint) {
    surface.begin(backend);
    auto ctx = context_over(backend);
    // Values unlike the GL defaults are set first, so a layer that merely reset the state instead
    // of restoring it would be caught.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 2, 3, 4);
    glClearColor(0.25f, 0.5f, 0.75f, 1.0f);
    ASSERT_TRUE(layer.paint(ctx, Rect{0, 0, 16, 16}, 1.0f, 0, {0, 0, 0}, painter(), std::nullopt));
    GLint box[4], viewport[4], fb = 0;
    GLfloat clear[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &fb);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_EQ((std::vector<GLint>{box[0], box[1], box[2], box[3]}), (std::vector<GLint>{1, 2, 3, 4}));
    EXPECT_EQ((std::vector<GLint>{viewport[0], viewport[1], viewport[2], viewport[3]}),
              (std::vector<GLint>{0, 0, 32, 32}));
    // The layer binds a framebuffer of its own while painting; if it stayed bound, the rest of the
    // caller's frame would miss the surface.
    EXPECT_EQ(static_cast<GLuint>(fb), surface.target.framebuffer());
    EXPECT_EQ(clear[2], 0.75f);
    // Switched off before end(), or the 3 by 4 box would clip whatever is drawn from here on.
    glDisable(GL_SCISSOR_TEST);
    surface.end(backend);
    surface.unbind();
}

using GlyphInkTest = GlTest;

// Counts bright pixels instead of comparing an image, so small differences in glyph rasterising do
// not fail the test. Text starting at x 2 must leave more than 60 of them left of x 40 and none to
// the right.
TEST_F(GlyphInkTest, TextFromTheGlAtlasLeavesInkWhereItIsDrawn) {
    GLES2TextureRegistry registry;
    gl_test::GlTextStack text(registry);
    ASSERT_TRUE(text.font.valid());
    GLES2RenderBackend backend(registry);
    Surface surface(registry, 64, 32);
    surface.begin(backend);
    ui2::BackendRenderContext ctx(backend, text.services(), nullptr, nullptr, 1.0f, true, 0, nullptr, nullptr);
    ctx.draw_text(text.font, 20, "Hm", {2, 4}, {1, 1, 1, 1}, 0);
    surface.end(backend);
    const std::vector<Rgba> px = surface.pixels();
    int inside = 0, outside = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The pixels are stored row by row, 64 to a row, and red above 128 counts as ink, so
            // the faint edges of glyphs are ignored.
            const bool ink = px[static_cast<std::size_t>(y * 64 + x)].r > 128;
            (x < 40 ? inside : outside) += ink ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 60);
    EXPECT_EQ(outside, 0);
    EXPECT_GE(text.atlas.page_count(), 1u);
    surface.unbind();
}

}  // namespace
