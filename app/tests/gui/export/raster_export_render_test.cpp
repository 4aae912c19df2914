#include "app/export/raster_export.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "app/export/png_encode.hpp"
#include "gl_surface.hpp"
#include "ui2/assets/asset_provider.hpp"
#include "ui2/assets/image_decode.hpp"
#include "ui2/infra/glyph_atlas_backend_adapter.hpp"
#include "ui2/infra/gles2/render_backend.hpp"
#include "ui2/infra/gles2/texture_registry.hpp"
#include "ui2/text/glyph_atlas.hpp"
#include "ui2/text/glyph_provider.hpp"
#include "ui2/text/headless_text_stack.hpp"
#include "ui2/text/text_renderer.hpp"

namespace {

namespace ex = app::export_utils;
namespace gles2 = ui2::infra::gles2;
using gl_test::Rgba;

// The window's side of an export: its backend, textures and a glyph atlas
// over the application's fonts.
class RasterExportTest : public gl_test::GlTest {
protected:
    RasterExportTest()
        : app(app::make_app_state()),
          backend(registry),
          adapter(registry),
          atlas(adapter, ui2::text::GlyphAtlasConfig{512, 4, 1, 128}),
          glyphs(app->fonts->font_manager(), atlas, ui2::text::RasterFlags{}),
          renderer(app->fonts->font_manager(), app->fonts->layout_engine(), glyphs) {}

    ui2::TextServices text() {
        return {&renderer, &app->fonts->font_manager(), &app->fonts->layout_engine(), &glyphs};
    }

    // The PNG decoded again, so that the encoder is checked with the pixels.
    ui2::assets::ImageData export_png(const char* keep_as = nullptr) {
        const std::vector<std::uint8_t> png = ex::render_diagram_png(*app, backend, registry, text(), {64, 64});
        if (keep_as != nullptr) {
            std::ofstream(::testing::TempDir() + keep_as, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        }
        if (png.empty()) return {};
        ui2::assets::DecodeResult decoded = ui2::assets::decode_raster_image(png.data(), png.size());
        EXPECT_TRUE(decoded.ok) << decoded.error;
        return std::move(decoded.image);
    }

    std::unique_ptr<app::AppState> app;
    gles2::GLES2TextureRegistry registry;
    gles2::GLES2RenderBackend backend;
    ui2::infra::GlyphAtlasBackendAdapter<gles2::GLES2TextureRegistry> adapter;
    ui2::text::GlyphAtlas atlas;
    ui2::text::BitmapGlyphProvider glyphs;
    ui2::text::TextRenderer renderer;
};

Rgba pixel(const ui2::assets::ImageData& image, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + x) * 4u;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2], image.pixels[at + 3]};
}

::testing::AssertionResult pixel_near(const ui2::assets::ImageData& image, int x, int y, Rgba want,
                                      int tolerance = 3) {
    const Rgba got = pixel(image, x, y);
    if (gl_test::near(got, want, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << gl_test::to_string(got)
                                         << ", expected " << gl_test::to_string(want);
}

diagram::DiagramNode filled_node(const char* name, const char* label, glm::vec4 fill) {
    diagram::DiagramNode node;
    node.name = name;
    node.label = label;
    node.shape = model::NodeShape::Rect;
    node.style.fill = fill;
    return node;
}

// A labelled yellow node at the origin, and a half-transparent group "G"
// holding two overlapping blue nodes; 360 x 100 units.
app::FlowchartState small_flowchart() {
    app::FlowchartState state;
    const std::uint32_t a = state.graph.add_node(filled_node("A", "WWWW", {1.0f, 0.9f, 0.2f, 1.0f}));
    const std::uint32_t b = state.graph.add_node(filled_node("B", "", {0.0f, 0.0f, 1.0f, 1.0f}));
    const std::uint32_t c = state.graph.add_node(filled_node("C", "", {0.0f, 0.0f, 1.0f, 1.0f}));
    diagram::DiagramSubgraph group;
    group.name = "G";
    group.members = {b, c};
    const std::uint32_t g = state.graph.add_subgraph(std::move(group));
    state.graph.opacity_by_name["G"] = 0.5f;
    state.layout.nodes[a] = {0, 0, 120, 60};
    state.layout.nodes[b] = {160, 20, 80, 40};
    state.layout.nodes[c] = {200, 40, 80, 40};
    state.layout.subgraph_boxes[g] = {150, 0, 210, 100};
    state.layout.laid_out = true;
    return state;
}

// Pixel of a diagram point: a margin of 20 units at 2 pixels per unit.
int px(float units) { return static_cast<int>((units + 20.0f) * 2.0f); }

TEST_F(RasterExportTest, FlowchartIsDrawnWithItsMarginFillsTextAndGroupOpacity) {
    *app->diagram_state = small_flowchart();
    const ui2::assets::ImageData image = export_png("raster_export_flowchart.png");
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 280);

    // Nothing paints a background: the margin stays clear.
    EXPECT_TRUE(pixel_near(image, 5, 5, {0, 0, 0, 0}, 0));
    EXPECT_TRUE(pixel_near(image, px(-5), px(30), {0, 0, 0, 0}, 0));
    // The first row is the top of the diagram: the node's fill, left of its label.
    EXPECT_TRUE(pixel_near(image, px(8), px(8), {255, 230, 51, 255}));
    EXPECT_TRUE(pixel_near(image, px(8), px(52), {255, 230, 51, 255}));
    EXPECT_TRUE(pixel_near(image, px(60), px(75), {0, 0, 0, 0}, 0));

    // The label's ink: pixels near the node's centre far from its fill.
    int ink = 0;
    for (int y = px(20); y < px(40); ++y) {
        for (int x = px(20); x < px(100); ++x) {
            const Rgba p = pixel(image, x, y);
            if (std::abs(p.r - 255) + std::abs(p.g - 230) + std::abs(p.b - 51) > 150) ++ink;
        }
    }
    EXPECT_GT(ink, 100);

    // The group is blended once: where the blue nodes overlap the colour is
    // the one of either node alone, at the group's opacity.
    const Rgba alone = pixel(image, px(175), px(30));
    const Rgba overlap = pixel(image, px(225), px(52));
    EXPECT_TRUE(pixel_near(image, px(175), px(30), {0, 0, 255, 128}, 4));
    EXPECT_TRUE(gl_test::near(overlap, alone, 2)) << gl_test::to_string(overlap) << " vs " << gl_test::to_string(alone);
}

TEST_F(RasterExportTest, NothingToExportGivesNoBytesAndTheWindowIsRestored) {
    EXPECT_TRUE(ex::render_diagram_png(*app, backend, registry, text(), {64, 64}).empty());
    app::FlowchartState empty;
    empty.layout.laid_out = true;
    *app->diagram_state = std::move(empty);
    EXPECT_TRUE(ex::render_diagram_png(*app, backend, registry, text(), {64, 64}).empty());

    // After a real export the window's backend and viewport are as they were.
    *app->diagram_state = small_flowchart();
    backend.set_dpi_scale(1.5f);
    const std::size_t textures = registry.size();
    EXPECT_FALSE(ex::render_diagram_png(*app, backend, registry, text(), {300, 200}).empty());
    EXPECT_FLOAT_EQ(backend.dpi_scale(), 1.5f);
    EXPECT_EQ(backend.framebuffer_width(), 300);
    EXPECT_EQ(backend.framebuffer_height(), 200);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 300);
    EXPECT_EQ(viewport[3], 200);
    GLint framebuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    EXPECT_EQ(framebuffer, 0);
    // Only the glyph atlas may have grown; the export's own textures are gone.
    EXPECT_LE(registry.size(), textures + 4);
}

// Reads local files as they are.
class FileReader final : public ui2::assets::IAssetProvider {
public:
    bool exists(std::string_view id) const override { return std::filesystem::exists(std::string(id)); }
    ui2::assets::ReadResult read_binary(std::string_view id) const override {
        ui2::assets::ReadResult result;
        std::ifstream in{std::string(id), std::ios::binary};
        if (!in) {
            result.status = ui2::assets::ReadStatus::not_found;
            return result;
        }
        result.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return result;
    }
    ui2::assets::TextReadResult read_text(std::string_view) const override { return {2, {}, "not read"}; }
    std::string local_path(std::string_view id, std::string*) const override { return std::string(id); }
};

// Image nodes: a readable image is drawn in its node, one that cannot be
// read is skipped and the rest of the diagram is still drawn.
TEST_F(RasterExportTest, ReadableImagesAreDrawnAndMissingOnesSkipped) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "raster-export-images";
    std::filesystem::create_directories(dir);
    ui2::assets::ImageData green;
    green.width = green.height = 4;
    for (int i = 0; i < 16; ++i) green.pixels.insert(green.pixels.end(), {0, 200, 0, 255});
    const std::vector<std::uint8_t> png = ex::encode_png(green);
    std::ofstream(dir / "green.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    app->active_document_path = (dir / "doc.mmd").string();
    app->image_provider = std::make_unique<FileReader>();

    app::FlowchartState state;
    const auto image_node = [&state](const char* name, const char* source, diagram::layout::NodeBox box) {
        diagram::DiagramNode node = filled_node(name, "", {1.0f, 1.0f, 1.0f, 1.0f});
        node.media = diagram::NodeMedia{};
        node.media->source = source;
        const std::uint32_t id = state.graph.add_node(std::move(node));
        state.layout.nodes[id] = box;
    };
    image_node("A", "green.png", {0, 0, 100, 100});
    image_node("B", "missing.png", {150, 0, 100, 100});
    image_node("C", "green.png", {300, 0, 100, 100});
    state.layout.laid_out = true;
    *app->diagram_state = std::move(state);

    const ui2::assets::ImageData image = export_png("raster_export_images.png");
    ASSERT_EQ(image.width, 880);
    EXPECT_TRUE(pixel_near(image, px(50), px(50), {0, 200, 0, 255}));
    EXPECT_TRUE(pixel_near(image, px(350), px(50), {0, 200, 0, 255}));
    EXPECT_FALSE(pixel_near(image, px(200), px(50), {0, 200, 0, 255}, 60));
    EXPECT_TRUE(pixel_near(image, px(160), px(10), {255, 255, 255, 255}));
}

}  // namespace
