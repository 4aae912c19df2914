// The canvas repaint decision of an unchanged frame with a 1,000-node
// flowchart open, a node hovered and one selected.

#include <benchmark/benchmark.h>

#include "flowchart_fixture.hpp"

#include "app/canvas/active_state.hpp"

namespace {

void BM_UnchangedFrameRedrawKey(benchmark::State& state) {
    auto app = app::bench::open_flowchart();
    app->active_path = "/home/user/projects/architecture/diagrams/checkout-flow.mmd";
    // Both ids run past the 15 or 22 characters that common standard libraries keep inside a
    // string, so copying either one would allocate and show up in the timing.
    app->hovered_node_id = "a_node_with_a_long_enough_name";
    app->editor.linked_node_id = "another_node_with_a_long_name";
    app->canvas.selection.select_node("n1");
    app::sync_interaction_highlight(*app);
    app::CanvasRedrawKey key;
    const glm::vec2 size{1280.0f, 720.0f};
    // Fills the key before the clock starts, so the timed calls compare the frame with an
    // identical one.
    app::update_canvas_redraw_key(key, *app, size);
    for (auto _ : state) {
        const bool changed = app::update_canvas_redraw_key(key, *app, size);
        benchmark::DoNotOptimize(changed);
        benchmark::DoNotOptimize(app::canvas_cache_revision(key));
        // Marks the run as failed, since its timings would no longer describe the unchanged case.
        if (changed) state.SkipWithError("an unchanged frame asked for a repaint");
    }
}
BENCHMARK(BM_UnchangedFrameRedrawKey)->Unit(benchmark::kMicrosecond);

}  // namespace
