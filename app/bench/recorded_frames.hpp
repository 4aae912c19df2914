#pragma once

// Canvas frames of an opened document painted into a recording context, as
// the window paints them; the benchmark counts the last frame's commands.

#include <benchmark/benchmark.h>

#include "app/app_state.hpp"
#include "app/canvas/canvas_view.hpp"
#include "app/export/bounds_backend.hpp"
#include "ui2/element_renderer/offscreen_render_context.hpp"
#include "ui2/render_context/draw_command_recorder.hpp"

namespace app::bench {

// `before_frame` runs inside the timed loop before every frame.
template <class BeforeFrame>
void paint_recorded_frames(benchmark::State& state, const AppState& app, const diagram::render::RenderViewport& view,
                           const ui2::Rect& canvas, BeforeFrame&& before_frame) {
    app::export_utils::BoundsBackend backend;
    ui2::OffscreenRenderContext sink{backend, ui2::TextServices{}, nullptr, nullptr};
    ui2::DrawCommandList list;
    ui2::DrawCommandRecorder recorder{sink, list};
    std::size_t commands = 0;
    for (auto _ : state) {
        before_frame();
        list.commands.clear();
        app::paint_diagram_canvas(app, recorder, view, canvas, 0, {canvas.width / 2.0f, canvas.height / 2.0f}, {});
        commands = list.commands.size();
    }
    state.counters["commands"] = static_cast<double>(commands);
}

}  // namespace app::bench
