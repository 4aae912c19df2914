// One canvas frame of a laid-out C4 container diagram of 400 elements in
// 40 nested boundaries, drawn into a recording context. Beside it the same
// frame with the copy a frame once made of the drawn layout's C4 tables and
// the two id maps, to show what drawing no longer pays.

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "recorded_frames.hpp"

#include "app/app_state.hpp"
#include "app/pipeline/document_rebuild.hpp"
#include "app/pipeline/status_sinks.hpp"
#include "diagram/render/c4_render.hpp"

namespace {

// Each boundary holds ten containers joined in a chain by nine relations, so the text has 400
// containers and 360 relations, and no relation crosses a boundary.
std::string container_diagram() {
    std::string text = "C4Container\n  title Shop\n";
    for (int b = 0; b < 40; ++b) {
        const std::string boundary = "b" + std::to_string(b);
        text += "  Container_Boundary(" + boundary + ", \"Area " + std::to_string(b) + "\") {\n";
        for (int i = 0; i < 10; ++i) {
            const std::string alias = boundary + "c" + std::to_string(i);
            text += "    Container(" + alias + ", \"Service " + alias + "\", \"Go\", \"Handles part " +
                    std::to_string(i) + " of the orders\")\n";
        }
        text += "  }\n";
    }
    for (int b = 0; b < 40; ++b)
        for (int i = 1; i < 10; ++i)
            text += "  Rel(b" + std::to_string(b) + "c" + std::to_string(i - 1) + ", b" + std::to_string(b) + "c" +
                    std::to_string(i) + ", \"Calls\", \"JSON\")\n";
    return text;
}

// The path and the text are set before the rebuild, which works from the state it is given.
// Nothing is returned about failure here; paint_frames checks the resulting layout instead.
std::unique_ptr<app::AppState> open_c4() {
    auto app = std::make_unique<app::AppState>();
    app->active_path = "bench.mmd";
    app->document_text.text = container_diagram();
    app::UiStatusSink sink(app->document_ui.status_text.get());
    app::rebuild_document(*app, nullptr, sink, app::RebuildMode::source_edit);
    return app;
}

// Both benchmarks run through this one setup, so they differ only in what the callback does.
void paint_frames(benchmark::State& state, bool copy_tables) {
    auto app = open_c4();
    // This points into the diagram state that app owns, so it holds only while that variant keeps
    // its C4 alternative; the callback below reads through it.
    const auto* c4 = std::get_if<app::C4State>(&app->diagram_state);
    // The 400 is 40 boundaries times 10 containers. Any other count means the fixture was not laid
    // out in full, and a time taken from it would not compare.
    if (c4 == nullptr || c4->flowchart.layout.c4_element_layouts.size() != 400) {
        state.SkipWithError("the diagram was not laid out as C4");
        return;
    }
    const std::optional<app::ContentBounds> bounds = app::active_diagram_content_bounds(*app);
    if (!bounds) {
        state.SkipWithError("nothing laid out");
        return;
    }
    const ui2::Rect canvas{0.0f, 0.0f, 1280.0f, 800.0f};
    diagram::render::RenderViewport view;
    // The smaller ratio makes both dimensions fit: bounds of 2560 by 3200 give 0.5 and 0.25, so
    // the zoom is 0.25.
    view.zoom = std::min(canvas.width / bounds->size.x, canvas.height / bounds->size.y);
    // The offset cancels the scaled top left corner of the content: a corner at (100, 40) with
    // zoom 0.5 gives (-50, -20).
    view.offset = -bounds->min * view.zoom;

    app::bench::paint_recorded_frames(state, *app, view, canvas, [&] {
        if (!copy_tables) return;
        // Taken by value on purpose, since this copy is the cost to be shown; a reference would
        // leave nothing to measure.
        const diagram::layout::LayoutResult drawn = c4->flowchart.layout;
        const diagram::render::C4IdMap node_ids(c4->flowchart.node_index.begin(), c4->flowchart.node_index.end());
        const diagram::render::C4IdMap group_ids(c4->boundary_index.begin(), c4->boundary_index.end());
        // Using the three sizes keeps the compiler from dropping the copies as unused.
        benchmark::DoNotOptimize(drawn.c4_element_layouts.size() + node_ids.size() + group_ids.size());
    });
}

void BM_C4CanvasFrame(benchmark::State& state) { paint_frames(state, false); }
void BM_C4CanvasFrameCopyingTables(benchmark::State& state) { paint_frames(state, true); }
BENCHMARK(BM_C4CanvasFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_C4CanvasFrameCopyingTables)->Unit(benchmark::kMillisecond);

}  // namespace
