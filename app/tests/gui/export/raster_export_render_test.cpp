#include "app/export/raster_export.hpp"

#include <fstream>
#include <thread>

#include <httplib.h>

#include <gtest/gtest.h>

#include "app/bootstrap/icon_registry.hpp"
#include "app/canvas/canvas_view.hpp"
#include "app/canvas/image_reference.hpp"
#include "app/export/texture_registry_factory.hpp"
#include "app/export/png_encode.hpp"
#include "app/pipeline/document_stages.hpp"
#include "gl_surface.hpp"
#include "ui2/assets/asset_provider.hpp"
#include "ui2/assets/async_image_loader.hpp"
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

// A 4 x 4 opaque green PNG file.
void write_green_png(const std::filesystem::path& path) {
    ui2::assets::ImageData green;
    green.width = green.height = 4;
    for (int i = 0; i < 16; ++i) green.pixels.insert(green.pixels.end(), {0, 200, 0, 255});
    const std::vector<std::uint8_t> png = ex::encode_png(green);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// A white node with a red border showing an icon or an image at its box.
void add_media_node(app::FlowchartState& state, const char* name, std::string source, bool icon,
                    diagram::layout::NodeBox box) {
    diagram::DiagramNode node = filled_node(name, "", {1.0f, 1.0f, 1.0f, 1.0f});
    node.style.stroke = glm::vec4{0.8f, 0.0f, 0.0f, 1.0f};
    node.media = diagram::NodeMedia{};
    node.media->source = std::move(source);
    node.media->is_icon = icon ? 1 : 0;
    node.media->form = icon ? diagram::IconForm::None : diagram::IconForm::Node;
    const std::uint32_t id = state.graph.add_node(std::move(node));
    state.layout.nodes[id] = box;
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
    app->diagram_state = app::FlowchartFamilyState{small_flowchart()};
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
    app->diagram_state = app::FlowchartFamilyState{std::move(empty)};
    EXPECT_TRUE(ex::render_diagram_png(*app, backend, registry, text(), {64, 64}).empty());

    // After a real export the window's backend and viewport are as they were.
    app->diagram_state = app::FlowchartFamilyState{small_flowchart()};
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
    write_green_png(dir / "green.png");
    app->active_path = (dir / "doc.mmd").string();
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
    app->diagram_state = app::FlowchartFamilyState{std::move(state)};

    const ui2::assets::ImageData image = export_png("raster_export_images.png");
    ASSERT_EQ(image.width, 880);
    EXPECT_TRUE(pixel_near(image, px(50), px(50), {0, 200, 0, 255}));
    EXPECT_TRUE(pixel_near(image, px(350), px(50), {0, 200, 0, 255}));
    EXPECT_FALSE(pixel_near(image, px(200), px(50), {0, 200, 0, 255}, 60));
    EXPECT_TRUE(pixel_near(image, px(160), px(10), {255, 255, 255, 255}));
}

// A loopback server with one blue PNG and one missing image.
class WebImages {
public:
    WebImages() {
        ui2::assets::ImageData blue;
        blue.width = blue.height = 4;
        for (int i = 0; i < 16; ++i) blue.pixels.insert(blue.pixels.end(), {0, 0, 220, 255});
        const std::vector<std::uint8_t> png = ex::encode_png(blue);
        const std::string body(png.begin(), png.end());
        server_.Get("/blue.png", [this, body](const httplib::Request&, httplib::Response& res) {
            ++hits;
            res.set_content(body, "image/png");
        });
        server_.Get("/gone.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~WebImages() {
        server_.stop();
        thread_.join();
    }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::atomic<int> hits{0};

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Without an icon registry, texture factory or image reader of the
// application, the export brings its own: a plain icon node shows its icon in
// the node's stroke colour, a web image is fetched once and drawn in each of
// its nodes, and a web image that cannot be read shows the warning icon.
TEST_F(RasterExportTest, IconsAndWebImagesAreDrawn) {
    const WebImages web;
    ASSERT_EQ(app->icon_registry, nullptr);
    ASSERT_EQ(app->texture_factory, nullptr);
    ASSERT_FALSE(app->image_provider);
    app::FlowchartState state;
    add_media_node(state, "I", "user", true, {0, 0, 100, 100});
    add_media_node(state, "W", web.url("/blue.png"), false, {150, 0, 100, 100});
    add_media_node(state, "X", web.url("/gone.png"), false, {300, 0, 100, 100});
    add_media_node(state, "V", web.url("/blue.png"), false, {450, 0, 100, 100});
    state.layout.laid_out = true;
    app->diagram_state = app::FlowchartFamilyState{std::move(state)};

    const ui2::assets::ImageData image = export_png("raster_export_icons_and_web.png");
    ASSERT_EQ(image.width, 1180);
    const auto count = [&image](float x0, float x1, const auto& is) {
        int n = 0;
        for (int y = px(0); y < px(100); ++y) {
            for (int x = px(x0); x < px(x1); ++x) n += is(pixel(image, x, y)) ? 1 : 0;
        }
        return n;
    };
    const auto reddish = [](Rgba p) { return p.a > 200 && p.r > 120 && p.g < 90 && p.b < 90; };
    const auto blue = [](Rgba p) { return gl_test::near(p, {0, 0, 220, 255}, 6); };
    EXPECT_GT(count(10, 90, reddish), 400) << "the icon's strokes";
    EXPECT_GT(count(160, 240, blue), 2000);
    EXPECT_EQ(count(310, 390, blue), 0);
    EXPECT_GT(count(310, 390, reddish), 200) << "the warning icon";
    EXPECT_GT(count(460, 540, blue), 2000);
    EXPECT_EQ(web.hits, 1);
}

// The same road from a document's text: read, laid out by the default
// engine, then exported.
TEST_F(RasterExportTest, DocumentWithIconAndImageNodesShowsThem) {
    const WebImages web;
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "raster-export-document";
    std::filesystem::create_directories(dir);
    write_green_png(dir / "green.png");
    const std::string path = (dir / "doc.mmd").string();
    app->active_path = path;
    app->document_text.text = "flowchart LR\n"
                              "  U@{ icon: \"user\", form: \"circle\", label: \"User\" }\n"
                              "  W@{ img: \"" + web.url("/blue.png") + "\", label: \"Web\", w: 60, h: 60 }\n"
                              "  L@{ img: \"green.png\", label: \"Local\", w: 60, h: 60 }\n"
                              "  U --> W --> L\n";
    app::load_active_document(*app, path);
    app::layout_active_document(*app, app::restore_document_layout(*app, path));
    const auto* state = app::graph_state_part(app->diagram_state);
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(state->layout.laid_out);

    const ui2::assets::ImageData image = export_png("raster_export_document.png");
    ASSERT_GT(image.width, 0);
    int blue = 0, green_pixels = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba p = pixel(image, x, y);
            blue += gl_test::near(p, {0, 0, 220, 255}, 6) ? 1 : 0;
            green_pixels += gl_test::near(p, {0, 200, 0, 255}, 6) ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 1000);
    EXPECT_GT(green_pixels, 1000);
    EXPECT_EQ(web.hits, 1);

    // The icon's strokes stand out of its circle's fill around the circle's centre.
    const std::optional<app::ContentBounds> bounds = app::active_diagram_content_bounds(*app);
    ASSERT_TRUE(bounds);
    const diagram::layout::NodeBox box = state->layout.nodes.at(state->graph.find_node_by_name("U")->id);
    const int cx = static_cast<int>((box.x + box.width / 2 - bounds->min.x + 20) * 2);
    const int top = static_cast<int>((box.y - bounds->min.y + 20) * 2);
    const Rgba fill = pixel(image, cx, top + 8);
    int strokes = 0;
    for (int y = top; y < top + static_cast<int>(box.height); ++y) {
        for (int x = cx - 20; x < cx + 20; ++x) {
            const Rgba p = pixel(image, x, y);
            strokes += std::abs(p.r - fill.r) + std::abs(p.g - fill.g) + std::abs(p.b - fill.b) > 150 ? 1 : 0;
        }
    }
    EXPECT_GT(strokes, 100) << "fill " << gl_test::to_string(fill);
}

// With the application's own icon registry and image cache the export takes
// from them: an icon of the application's folder, and a web image the
// application has loaded already, fetched no second time.
TEST_F(RasterExportTest, TheApplicationsIconsAndLoadedImagesAreUsed) {
    const WebImages web;
    const std::filesystem::path icons = std::filesystem::path(::testing::TempDir()) / "raster-export-app-icons";
    std::filesystem::create_directories(icons);
    std::ofstream(icons / "user.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24">)"
                                         R"(<rect width="24" height="24" fill="currentColor"/></svg>)";
    app::TextureRegistryFactory factory(registry);
    app::icons::IconRegistry icon_registry(factory, icons.string(), 512);
    // Whatever happens below, the cache goes before the factory it uploads with.
    struct Installed {
        app::AppState& app;
        ~Installed() {
            app.image_loader.reset();
            app.icon_registry = nullptr;
            app.texture_factory = nullptr;
        }
    } installed{*app};
    app->texture_factory = &factory;
    app->icon_registry = &icon_registry;
    app->image_loader = app::make_image_loader(factory);

    const std::string url = web.url("/blue.png");
    app->image_loader->request_texture(url);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!app->image_loader->is_ready(url) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        app->image_loader->process_completions();
    }
    ASSERT_TRUE(app->image_loader->is_ready(url)) << app->image_loader->error_message(url);
    ASSERT_EQ(web.hits, 1);

    app::FlowchartState state;
    add_media_node(state, "I", "user", true, {0, 0, 100, 100});
    add_media_node(state, "W", url, false, {150, 0, 100, 100});
    state.layout.laid_out = true;
    app->diagram_state = app::FlowchartFamilyState{std::move(state)};

    const std::size_t textures = registry.size();
    const ui2::assets::ImageData image = export_png("raster_export_application_icons.png");
    ASSERT_EQ(image.width, 580);
    // The application's icon is a full square: solid at its centre and edges
    // where the shipped person icon is clear.
    EXPECT_TRUE(pixel_near(image, px(50), px(50), {204, 0, 0, 255}, 8));
    EXPECT_TRUE(pixel_near(image, px(50), px(40), {204, 0, 0, 255}, 8));
    EXPECT_TRUE(pixel_near(image, px(200), px(50), {0, 0, 220, 255}, 6));
    EXPECT_EQ(web.hits, 1);
    EXPECT_TRUE(app->image_loader->is_ready(url)) << "the application's cache keeps its image";
    EXPECT_LE(registry.size(), textures + 4) << "the export's icon textures are gone";
}

}  // namespace
