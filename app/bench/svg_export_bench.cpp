/*
 * Times the export of a drawn scene to SVG text, from the drawing calls to the finished document
 * string. The font stack is built once and shared, while the loop creates a render context, draws
 * the grid into it and writes it out. The byte size of the last document is reported as a counter.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "app/export/svg_render_context.hpp"
#include "ui2/assets/asset_path.hpp"
#include "ui2/text/headless_text_stack.hpp"

namespace {

namespace ex = app::export_utils;

// A scene of n nodes in a grid: a rounded box, a two-word label and an edge
// to the next node; the document embeds the font subsets of the labels.
void BM_SvgExportScene(benchmark::State& state) {
    ui2::text::HeadlessTextStack stack(ui2::text::builtin_font_specs(), nullptr);
    const ui2::FontHandle font =
        stack.face_for(ui2::text::FontRole::ui, {ui2::text::FontWeight::Regular, ui2::text::FontSlant::Upright});
    const int nodes = static_cast<int>(state.range(0));
    std::size_t size = 0;
    for (auto _ : state) {
        // A fresh context per iteration keeps shapes of the previous round out of the document.
        ex::SvgRenderContext ctx(stack.text_measure(), stack, ui2::text::builtin_font_specs(),
                                 ui2::assets::asset_path("icons"));
        for (int i = 0; i < nodes; ++i) {
            // Forty nodes fill a row, so node 41 sits at (120, 80). With 1000 nodes the last link
            // ends at x 4800 and the last box at y 1970, within the 4800 by 2000 page.
            const float x = static_cast<float>(i % 40) * 120.0f;
            const float y = static_cast<float>(i / 40) * 80.0f;
            ctx.fill_rounded_rect({x, y, 100, 50}, {0.9f, 0.95f, 1, 1}, 0, {6, 6, 6, 6});
            ctx.stroke_rounded_rect({x, y, 100, 50}, {0.2f, 0.3f, 0.5f, 1}, 1, {6, 6, 6, 6}, 1.5f);
            // The escaped bytes are one accented letter in UTF-8, so the labels hold text beyond
            // ASCII.
            ctx.draw_text_in_rect(font, 14, "Node " + std::to_string(i) + " \xC3\xA9tape", {x, y, 100, 50},
                                  ui2::TextAlign::Centre, ui2::TextAlign::Centre, {0, 0, 0, 1}, 2);
            ctx.draw_line({x + 100, y + 25}, {x + 120, y + 25}, {0.3f, 0.3f, 0.3f, 1}, 0, 1);
        }
        const std::string svg = ex::write_svg_document(ctx, 4800, 2000);
        size = svg.size();
        benchmark::DoNotOptimize(svg.data());
    }
    state.counters["svg_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_SvgExportScene)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
