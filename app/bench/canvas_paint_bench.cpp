// One canvas frame of a laid-out 1,000-node flowchart with the overlays on
// (a selection, a marquee, guides, a hovered node), drawn into a recording
// context: the whole diagram fitted into the canvas, and at zoom 1 where
// most of it lies outside.

#include <benchmark/benchmark.h>

#include "flowchart_fixture.hpp"

#include "app/canvas/canvas_view.hpp"
#include "app/export/bounds_backend.hpp"
#include "ui2/element_renderer/offscreen_render_context.hpp"
#include "ui2/render_context/draw_command_recorder.hpp"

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

    app::export_utils::BoundsBackend backend;
    ui2::OffscreenRenderContext sink{backend, ui2::TextServices{}, nullptr, nullptr};
    ui2::DrawCommandList list;
    ui2::DrawCommandRecorder recorder{sink, list};
    std::size_t commands = 0;
    for (auto _ : state) {
        list.commands.clear();
        app::paint_diagram_canvas(*app, recorder, view, canvas, 0, {640.0f, 400.0f}, {});
        commands = list.commands.size();
    }
    state.counters["commands"] = static_cast<double>(commands);
}

void BM_CanvasFrameFitted(benchmark::State& state) { paint_frames(state, true); }
void BM_CanvasFrameAtZoomOne(benchmark::State& state) { paint_frames(state, false); }
BENCHMARK(BM_CanvasFrameFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CanvasFrameAtZoomOne)->Unit(benchmark::kMillisecond);

}  // namespace
