/*
 * Checks how shapes drawn into half-transparent layers end up as textured rectangles in the
 * context the layer was opened on. A pass runs in a fixed order: begin_pass sets the canvas area
 * and the scale, open_layer hands out a context to draw into, and composite_layers draws the
 * finished textures into their parents. draw_canvas wraps such a pass around a paint callback and
 * keeps the resulting picture under a key. Some tests read back recorded draw commands, while the
 * blending test reads real pixels. The fixture's registry holds the textures, so its size shows
 * whether any were left behind.
 */
#include "app/export/raster_opacity_layers.hpp"

#include <gtest/gtest.h>

#include "app/export/bounds_backend.hpp"
#include "gl_surface.hpp"
#include "ui2/element_renderer/offscreen_render_context.hpp"
#include "ui2/infra/gles2/render_backend.hpp"
#include "ui2/infra/gles2/texture_registry.hpp"
#include "ui2/render_context/draw_command_recorder.hpp"

namespace {

namespace ex = app::export_utils;
namespace gles2 = ui2::infra::gles2;
using gl_test::pixel_is;
using gl_test::Rgba;

// A parent context that keeps what the layers draw into it.
struct RecordingParent {
    // Declaration order matters: sink is built on bounds, and context on sink and list, so each
    // must exist before the member that refers to it.
    ex::BoundsBackend bounds;
    ui2::OffscreenRenderContext sink{bounds, ui2::TextServices{}, nullptr, nullptr};
    ui2::DrawCommandList list;
    ui2::DrawCommandRecorder context{sink, list};

    // Filters the recording down to textured rectangles, in drawing order, since a composited
    // layer reaches its parent as one of these.
    std::vector<ui2::DrawTexturedRectCmd> textured() const {
        std::vector<ui2::DrawTexturedRectCmd> out;
        for (const ui2::DrawCommand& command : list.commands) {
            if (const auto* t = std::get_if<ui2::DrawTexturedRectCmd>(&command)) out.push_back(*t);
        }
        return out;
    }
};

class RasterOpacityLayersTest : public gl_test::GlTest {
protected:
    app::AppState app;
    gles2::GLES2TextureRegistry registry;
    ex::RasterOpacityLayers layers{registry, ui2::TextServices{}, app, nullptr};
};

constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

TEST_F(RasterOpacityLayersTest, LayerTextureCoversTheMeasuredContentPlusTwoPixels) {
    RecordingParent parent;
    layers.begin_pass({0, 0}, {100, 100}, 2.0f);
    ui2::IUIRenderContext* layer = layers.open_layer(&parent.context, 7, 0.5f);
    ASSERT_NE(layer, nullptr);
    layer->fill_rect({10, 10, 10, 20}, kRed, 0);
    layers.composite_layers();

    const std::vector<ui2::DrawTexturedRectCmd> drawn = parent.textured();
    ASSERT_EQ(drawn.size(), 1u);
    // The margin is two texture pixels, which is one unit at scale 2. The content at 10, 10 of 10
    // x 20 therefore grows to 9, 9 of 12 x 22, and the texture measures 24 x 44 pixels.
    EXPECT_EQ(drawn[0].rect, (ui2::Rect{9, 9, 12, 22}));
    EXPECT_EQ(drawn[0].uv, glm::vec4(0, 1, 1, 0));  // rows bottom-up
    // The opacity is carried by the tint's alpha alone; the texture itself holds the shapes at
    // full strength.
    EXPECT_EQ(drawn[0].tint, glm::vec4(1, 1, 1, 0.5f));
    EXPECT_EQ(drawn[0].z, 7);
    const gles2::GLES2TextureRegistry::Entry* texture = registry.find(drawn[0].texture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 24);
    EXPECT_EQ(texture->height, 44);
}

TEST_F(RasterOpacityLayersTest, LayersThatShowNothingAreSkipped) {
    RecordingParent parent;
    layers.begin_pass({0, 0}, {100, 100}, 1.0f);
    layers.open_layer(&parent.context, 0, 0.0f)->fill_rect({10, 10, 10, 10}, kRed, 0);
    layers.open_layer(&parent.context, 0, 0.5f);  // nothing drawn into it
    layers.open_layer(&parent.context, 0, 0.5f)->fill_rect({300, 300, 10, 10}, kRed, 0);  // off the canvas
    EXPECT_EQ(layers.open_layer(nullptr, 0, 0.5f), nullptr);
    // Counted after the layers are opened, so the later comparison shows that compositing skipped
    // layers adds no texture.
    const std::size_t textures = registry.size();
    layers.composite_layers();
    EXPECT_EQ(layers.composited_count(), 0u);
    EXPECT_TRUE(parent.textured().empty());
    EXPECT_EQ(registry.size(), textures);

    // A pass without layers leaves no texture behind either.
    layers.begin_pass({0, 0}, {100, 100}, 1.0f);
    layers.composite_layers();
    EXPECT_EQ(registry.size(), textures);
}

TEST_F(RasterOpacityLayersTest, InnerLayerIsCompositedIntoTheOuterOneFirst) {
    RecordingParent parent;
    layers.begin_pass({0, 0}, {100, 100}, 1.0f);
    ui2::IUIRenderContext* outer = layers.open_layer(&parent.context, 1, 0.5f);
    outer->fill_rect({10, 10, 10, 10}, kRed, 0);
    ui2::IUIRenderContext* inner = layers.open_layer(outer, 2, 0.5f);
    inner->fill_rect({50, 50, 10, 10}, kRed, 0);
    layers.composite_layers();

    EXPECT_EQ(layers.composited_count(), 2u);
    const std::vector<ui2::DrawTexturedRectCmd> drawn = parent.textured();
    ASSERT_EQ(drawn.size(), 1u);  // the inner layer went into the outer one's recording
    // The inner square at 50 grows by two pixels to 48..62. Together with the outer square the
    // content spans 10..62, which grows again to 8..64, hence 56 on each side.
    EXPECT_EQ(drawn[0].rect, (ui2::Rect{8, 8, 56, 56}));  // from the outer content to the inner layer's texture
}

// Two overlapping opaque squares in a half-transparent layer, drawn into a
// window frame: the overlap is no darker than the rest.
TEST_F(RasterOpacityLayersTest, OverlappingShapesAreBlendedOnce) {
    gles2::GLES2RenderBackend window(registry);
    gl_test::Surface surface(registry, 64, 64);
    surface.begin(window, {255, 255, 255, 255});
    // With separate alpha factors the window stays opaque: 0.5 + 1 * (1 - 0.5) = 1. Using the
    // colour factors for alpha as well would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui2::OffscreenRenderContext context(window, ui2::TextServices{}, nullptr, nullptr);
    layers.begin_pass({0, 0}, {64, 64}, 1.0f);
    ui2::IUIRenderContext* layer = layers.open_layer(&context, 0, 0.5f);
    layer->fill_rect({8, 8, 32, 32}, kRed, 0);
    layer->fill_rect({24, 24, 32, 32}, kRed, 0);
    layers.composite_layers();
    surface.end(window);

    // Red at half strength over white keeps red at 255 and leaves green and blue at 255 * 0.5,
    // about 128. Blending the squares one by one would drop the overlap to about 64.
    const Rgba half{255, 128, 128, 255};
    EXPECT_TRUE(pixel_is(surface, 12, 12, half, 3));
    EXPECT_TRUE(pixel_is(surface, 32, 32, half, 3));  // the overlap
    EXPECT_TRUE(pixel_is(surface, 50, 50, half, 3));
    EXPECT_TRUE(pixel_is(surface, 4, 60, {255, 255, 255, 255}, 0));
    surface.unbind();
}

TEST_F(RasterOpacityLayersTest, CanvasRunsOnePassPerRepaintAndKeepsItsPicture) {
    glViewport(0, 0, 100, 100);
    RecordingParent parent;
    int paints = 0;
    // The callback opens a layer but neither begins nor composites a pass, so the counts below
    // show that draw_canvas does both around it.
    const auto paint = [&](ui2::IUIRenderContext& context) {
        ++paints;
        layers.open_layer(&context, 0, 0.5f)->fill_rect({10, 10, 10, 10}, kRed, 0);
    };
    layers.draw_canvas(parent.context, {0, 0, 50, 40}, 1.0f, 3, 42u, paint);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(layers.composited_count(), 1u);
    layers.draw_canvas(parent.context, {0, 0, 50, 40}, 1.0f, 3, 42u, paint);
    EXPECT_EQ(paints, 1);  // the same key: the cached picture is drawn again
    layers.draw_canvas(parent.context, {0, 0, 50, 40}, 1.0f, 3, 43u, paint);
    EXPECT_EQ(paints, 2);

    // Only the canvas picture reaches the target; the layer went into it.
    const std::vector<ui2::DrawTexturedRectCmd> drawn = parent.textured();
    // One picture per draw_canvas call, including the call answered from the cache. Had the layer
    // been drawn to the target too, there would be more.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].rect, (ui2::Rect{0, 0, 50, 40}));
    EXPECT_EQ(drawn[0].z, 3);
}

}  // namespace
