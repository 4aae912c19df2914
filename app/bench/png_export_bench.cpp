/*
 * Times the export of a flowchart to PNG bytes through a real OpenGL ES context. A hidden window
 * supplies the context, a flowchart with a ready-made layout supplies the picture, and a chain of
 * registry, backend, glyph atlas and text renderer is set up once, before timing starts. The loop
 * then measures only the export call, with the GL objects and the glyph atlas carried over from
 * one iteration to the next. Without a context the benchmark is skipped with a message.
 */
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <string>

#include "app/export/raster_export.hpp"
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

// A hidden window whose OpenGL ES 3.0 context stays current.
struct GlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;

    GlWindow() {
        // Any failure here or below leaves gl null, which is the one thing the caller has to test.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window = SDL_CreateWindow("png bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window != nullptr) gl = SDL_GL_CreateContext(window);
        if (gl != nullptr) SDL_GL_MakeCurrent(window, gl);
    }
    ~GlWindow() {
        // The context goes before the window it was created for, and both go before SDL shuts
        // down.
        if (gl != nullptr) SDL_GL_DeleteContext(gl);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

// n labelled nodes in rows of 10 joined by edges; the first row sits in a
// half-transparent group.
app::FlowchartState grid_flowchart(int n) {
    app::FlowchartState state;
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < n; ++i) {
        diagram::DiagramNode node;
        node.name = "N" + std::to_string(i);
        // The two escaped bytes are the UTF-8 form of é, so every label holds a character outside
        // ASCII.
        node.label = "Node " + std::to_string(i) + " \xC3\xA9tape";
        const std::uint32_t id = state.graph.add_node(std::move(node));
        // Node 23 is in column 3, row 2, so its box starts at (3 * 160 + 20, 2 * 100 + 40) = (500,
        // 240).
        state.layout.nodes[id] = {static_cast<float>(i % 10) * 160.0f + 20.0f,
                                  static_cast<float>(i / 10) * 100.0f + 40.0f, 120.0f, 50.0f};
        ids.push_back(id);
    }
    for (int i = 1; i < n; ++i) {
        diagram::DiagramEdge edge;
        edge.from = ids[static_cast<std::size_t>(i - 1)];
        edge.to = ids[static_cast<std::size_t>(i)];
        const diagram::layout::NodeBox& a = state.layout.nodes[edge.from];
        const diagram::layout::NodeBox& b = state.layout.nodes[edge.to];
        const std::uint32_t id = state.graph.add_edge(std::move(edge));
        // Routes run from centre to centre: the edge from node 0 to node 1 goes from (80, 65) to
        // (240, 65).
        state.layout.edge_routes[id] = {{a.x + a.width / 2, a.y + a.height / 2}, {b.x + b.width / 2, b.y + b.height / 2}};
    }
    diagram::DiagramSubgraph group;
    group.name = "G";
    // The minimum keeps the loop inside ids when there are fewer than ten nodes.
    for (int i = 0; i < std::min(n, 10); ++i) group.members.push_back(ids[static_cast<std::size_t>(i)]);
    const std::uint32_t g = state.graph.add_subgraph(std::move(group));
    // The opacity is looked up by name, so the key must equal group.name.
    state.graph.opacity_by_name["G"] = 0.6f;
    // The tenth node ends at x = 9 * 160 + 20 + 120 = 1580 and the first row at y = 90, so this
    // box encloses the row with a margin.
    state.layout.subgraph_boxes[g] = {0.0f, 0.0f, 1620.0f, 110.0f};
    state.layout.laid_out = true;
    return state;
}

void BM_PngExportFlowchart(benchmark::State& state) {
    // Declared first and therefore destroyed last, so the GL objects below are released while
    // their context still exists.
    GlWindow window;
    if (window.gl == nullptr) {
        state.SkipWithError("no OpenGL ES context");
        return;
    }
    std::unique_ptr<app::AppState> app = app::make_app_state();
    app->diagram_state = app::FlowchartFamilyState{grid_flowchart(static_cast<int>(state.range(0)))};
    gles2::GLES2TextureRegistry registry;
    gles2::GLES2RenderBackend backend(registry);
    ui2::infra::GlyphAtlasBackendAdapter<gles2::GLES2TextureRegistry> adapter(registry);
    ui2::text::GlyphAtlas atlas(adapter, ui2::text::GlyphAtlasConfig{1024, 4, 1, 128});
    ui2::text::BitmapGlyphProvider glyphs(app->fonts->font_manager(), atlas, ui2::text::RasterFlags{});
    ui2::text::TextRenderer renderer(app->fonts->font_manager(), app->fonts->layout_engine(), glyphs);
    // These are pointers into app and the locals above, all of which must outlive the loop.
    const ui2::TextServices text{&renderer, &app->fonts->font_manager(), &app->fonts->layout_engine(), &glyphs};
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<std::uint8_t> png = ex::render_diagram_png(*app, backend, registry, text, {64, 64});
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngExportFlowchart)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
