// One canvas frame of a laid-out 1,000-node flowchart with the overlays on
// (a selection, a marquee, guides, a hovered node), drawn into a recording
// context: the whole diagram fitted into the canvas, and at zoom 1 where
// most of it lies outside.

#include <benchmark/benchmark.h>

#include "flowchart_fixture.hpp"
#include "recorded_frames.hpp"

namespace {

void paint_frames(benchmark::State& state, bool fitted) {
    auto app = app::bench::open_flowchart();
    app->canvas.selection.select_node("N500");
    app->canvas.marquee_active = true;
    app->canvas.marquee_start = {0.0f, 0.0f};
    app->canvas.marquee_end = {300.0f, 200.0f};
    app->hovered_node_id = "N3";
    for (int i = 0; i < 4; ++i) {
        const float at = 100.0f + 50.0f * static_cast<float>(i);
        app->alignment_guides.lines.push_back(
            {i % 2 == 0 ? diagram::interaction::GuideKind::vertical : diagram::interaction::GuideKind::horizontal, at,
             0.0f, 600.0f, 40 + i});
    }
    const std::optional<app::ContentBounds> bounds = app::active_diagram_content_bounds(*app);
    if (!bounds) {
        state.SkipWithError("nothing laid out");
        return;
    }
    const ui2::Rect canvas{0.0f, 0.0f, 1280.0f, 800.0f};
    diagram::render::RenderViewport view;
    view.zoom = fitted ? std::min(canvas.width / bounds->size.x, canvas.height / bounds->size.y) : 1.0f;
    view.offset = -bounds->min * view.zoom;

    app::bench::paint_recorded_frames(state, *app, view, canvas, [] {});
}

void BM_CanvasFrameFitted(benchmark::State& state) { paint_frames(state, true); }
void BM_CanvasFrameAtZoomOne(benchmark::State& state) { paint_frames(state, false); }
BENCHMARK(BM_CanvasFrameFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasFrameAtZoomOne)->Unit(benchmark::kMillisecond);

}  // namespace
