// Render command collection and drawing of a large tree, and a text-heavy
// custom draw cold and replayed, on a backend that only counts.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "counting_backend.hpp"
#include "static_glyphs.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/core/context.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/text_renderer.hpp"

namespace {

using ui2_bench::CountingBackend;
using ui2_bench::StaticGlyphs;

// n panels in rows of 100 under clipping containers.
void build_tree(ui2::UIContext& ctx, int n) {
    // The top element is the first of the n elements, which is why the loop below starts at 1.
    ui2::Element top;
    top.computed_size = {4000.0f, 4000.0f};
    const ui2::ElementId root = ctx.create(std::move(top), 0);
    ui2::ElementId row = 0;
    for (int i = 1; i < n; ++i) {
        ui2::Element e;
        e.trait_bits = 0x1;
        e.panel_color = {0.2f, 0.3f, 0.4f, 1.0f};
        // Every third element gets a border, so panels with and without one are mixed in the
        // command list.
        e.border_width = (i % 3 == 0) ? 1.0f : 0.0f;
        e.border_color = {1, 1, 1, 1};
        // Elements 1, 101, 201 and so on open a new row container, and the elements after each one
        // become its children. For i = 101 the row lies at y = 1 * 30 = 30. Because i = 1 already
        // takes this branch, row holds a real id before the first child is created.
        if (i % 100 == 1) {
            e.computed_position = {0.0f, static_cast<float>(i / 100) * 30.0f};
            e.computed_size = {4000.0f, 30.0f};
            e.clip_children = true;
            row = ctx.create(std::move(e), root);
        } else {
            e.computed_position = {static_cast<float>(i % 100) * 40.0f, static_cast<float>(i / 100) * 30.0f};
            e.computed_size = {36.0f, 26.0f};
            // Z values cycle through 0 to 6, so creation order is not z order among the children
            // of a row.
            e.computed_z = i % 7;
            ctx.create(std::move(e), row);
        }
    }
}

void BM_CollectAndDraw(benchmark::State& state) {
    ui2::UIContext ctx;
    ui2::install_render_command_collection(ctx);
    build_tree(ctx, static_cast<int>(state.range(0)));
    CountingBackend backend;
    ui2::UIRenderer renderer(backend, nullptr, ui2::TextServices{});
    for (auto _ : state) {
        ctx.invalidate_render_list();  // rebuild the command list every frame
        renderer.render(ctx, {4000.0f, 4000.0f}, nullptr);
    }
    // The backend keeps counting across all frames, so the total is divided by the number of
    // iterations.
    state.counters["backend_calls_per_frame"] =
        static_cast<double>(backend.calls) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * state.range(0)));
}
BENCHMARK(BM_CollectAndDraw)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_DrawCachedList(benchmark::State& state) {
    ui2::UIContext ctx;
    ui2::install_render_command_collection(ctx);
    build_tree(ctx, static_cast<int>(state.range(0)));
    CountingBackend backend;
    ui2::UIRenderer renderer(backend, nullptr, ui2::TextServices{});
    // Nothing invalidates the list between frames, so the gap between this time and that of
    // BM_CollectAndDraw is the cost of rebuilding the command list.
    for (auto _ : state) renderer.render(ctx, {4000.0f, 4000.0f}, nullptr);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * state.range(0)));
}
BENCHMARK(BM_DrawCachedList)->Arg(10000)->Unit(benchmark::kMillisecond);

// Holds a text stack and a context with one element, whose custom render trait draws all lines.
// The trait's lambda captures this, so the object must stay where it was built; both benchmarks
// keep it as a local and never copy or move it.
struct TextFrame {
    // Members are initialised in declaration order, so fonts must be declared before engine, and
    // glyphs before renderer, whose constructor takes all three.
    TextFrame() : engine(fonts), renderer(fonts, engine, glyphs) {
        font = fonts.load_font_file(ui2::assets::asset_path("fonts/Inter/Inter_18pt-Regular.ttf"));
        ui2::Element e;
        e.computed_size = {1200.0f, 2000.0f};
        const ui2::ElementId id = ctx.create(std::move(e), 0);
        for (int i = 0; i < 200; ++i) lines.push_back("Line " + std::to_string(i) + ": the quick brown fox jumps over");
        ctx.set_trait<ui2::CustomRenderTrait>(
            id, ui2::CustomRenderTrait{[this](ui2::IUIRenderContext& rc, const ui2::Rect& r, int z) {
                float y = r.y;
                for (const std::string& line : lines) {
                    rc.draw_text(font, 14, line, {r.x, y}, glm::vec4(1.0f), z);
                    // Lines are 17 pixels apart, so 200 of them run to 3400 pixels, past the
                    // element's height of 2000. The lambda itself skips none of them.
                    y += 17.0f;
                }
            }});
        ui2::install_render_command_collection(ctx);
    }

    ui2::text::FontManager fonts;
    ui2::text::TextLayoutEngine engine;
    StaticGlyphs glyphs;
    ui2::text::TextRenderer renderer;
    ui2::FontHandle font;
    ui2::UIContext ctx;
    std::vector<std::string> lines;
};

// Every frame shapes and emits 200 lines again: a fresh renderer has no cache.
void BM_TextFrameCold(benchmark::State& state) {
    TextFrame f;
    CountingBackend backend;
    // These are pointers into f, which is declared first and therefore outlives every renderer
    // that uses them.
    const ui2::TextServices text{&f.renderer, &f.fonts, &f.engine, &f.glyphs};
    for (auto _ : state) {
        ui2::UIRenderer renderer(backend, nullptr, text);
        renderer.render(f.ctx, {1200.0f, 2000.0f}, nullptr);
    }
    state.counters["quads_per_frame"] = static_cast<double>(backend.calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TextFrameCold)->Unit(benchmark::kMicrosecond);

// The same frame replayed from the recorded quads.
void BM_TextFrameReplayed(benchmark::State& state) {
    TextFrame f;
    CountingBackend backend;
    ui2::UIRenderer renderer(backend, nullptr, ui2::TextServices{&f.renderer, &f.fonts, &f.engine, &f.glyphs});
    // This untimed frame records the quads. Without it the first timed iteration would shape all
    // the text and distort the average.
    renderer.render(f.ctx, {1200.0f, 2000.0f}, nullptr);
    for (auto _ : state) renderer.render(f.ctx, {1200.0f, 2000.0f}, nullptr);
}
BENCHMARK(BM_TextFrameReplayed)->Unit(benchmark::kMicrosecond);

}  // namespace
