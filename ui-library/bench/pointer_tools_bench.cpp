// Per-frame costs of the pointer tools and small widgets: a chart's range
// and drawing over many values, idle sliders, a drag over many elements,
// and the alignment guides of a scene.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "app/log_message.hpp"
#include "counting_backend.hpp"
#include "ui2/components/alignment_guides.hpp"
#include "ui2/components/chart.hpp"
#include "ui2/components/drag_drop.hpp"
#include "ui2/components/slider.hpp"
#include "ui2/core/context.hpp"
#include "ui2/element_renderer/render_commands.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace {

using ui2_bench::CountingBackend;

constexpr glm::vec2 kViewport{1600.0f, 1200.0f};

struct Scene {
    Scene() {
        app::set_min_log_level(app::kLogError + 1);
        ui2::install_layout_pass(ctx);
        ui2::install_render_command_collection(ctx);
        ctx.set_viewport_size(kViewport);
    }
    // A grid of n boxes over the viewport.
    void boxes(int n) {
        for (int i = 0; i < n; ++i) {
            ui2::ElementBuilder b;
            b.position({static_cast<float>((i * 37) % 1500), static_cast<float>((i * 53) % 1100)})
                .width(ui2::Size::fixed(40))
                .height(ui2::Size::fixed(30));
            ctx.create(std::move(b), 0);
        }
        ctx.update_layout();
    }

    ui2::UIContext ctx;
};

// Four series of n values with a gap every 100: the range scan, the polylines
// and markers and the cached labels of one frame.
void BM_ChartFrame(benchmark::State& state) {
    Scene scene;
    ui2::ChartConfig config;
    config.width = ui2::Size::fixed(1200);
    config.height = ui2::Size::fixed(800);
    config.font = ui2::FontHandle{1, 1};
    const ui2::ElementId chart = ui2::chart(scene.ctx, 0, config);
    const auto n = static_cast<size_t>(state.range(0));
    std::mt19937 random(7);
    for (int s = 0; s < 4; ++s) {
        std::vector<float> values(n);
        for (size_t i = 0; i < n; ++i) {
            values[i] = i % 100 == 99 ? NAN : static_cast<float>(random() % 100000) / 10.0f;
        }
        const int32_t id = ui2::add_chart_series(scene.ctx, chart, "series", {});
        ui2::set_chart_series_data(scene.ctx, chart, id, std::move(values));
    }
    scene.ctx.update_layout();
    CountingBackend backend;
    ui2::UIRenderer renderer(backend, nullptr, ui2::TextServices{});
    for (auto _ : state) {
        ui2::update_charts(scene.ctx);
        renderer.render(scene.ctx, kViewport, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(4 * n));
}
BENCHMARK(BM_ChartFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Sliders nobody touches: a look-up and a rectangle comparison each.
void BM_SliderIdleFrame(benchmark::State& state) {
    Scene scene;
    for (int64_t i = 0; i < state.range(0); ++i) {
        ui2::ElementBuilder host;
        host.position({static_cast<float>(i % 8) * 200.0f, static_cast<float>(i / 8) * 24.0f})
            .width(ui2::Size::fixed(180))
            .height(ui2::Size::fixed(20));
        ui2::slider(scene.ctx, scene.ctx.create(std::move(host), 0), {}, {});
    }
    scene.ctx.update_layout();
    ui2::InputState idle;
    idle.pointer_position = {-10.0f, -10.0f};
    ui2::update_sliders(scene.ctx, idle);
    for (auto _ : state) ui2::update_sliders(scene.ctx, idle);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SliderIdleFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One frame of a drag over n elements: the ghost moves, the targets under
// the pointer are looked up and the layout follows.
void BM_DragFrame(benchmark::State& state) {
    Scene scene;
    scene.boxes(static_cast<int>(state.range(0)));
    ui2::ElementBuilder b;
    b.position({10, 10}).width(ui2::Size::fixed(60)).height(ui2::Size::fixed(40));
    const ui2::ElementId source = scene.ctx.create(std::move(b), 0);
    scene.ctx.update_layout();
    ui2::make_drag_source(scene.ctx, source, {"card", {}, {}, 5.0f}, {});
    ui2::InputState s;
    s.hit_element = source;
    s.pointer_position = {20, 20};
    s.pointer_pressed = true;
    s.primary_button_down = true;
    ui2::process_drag_drop(scene.ctx, s);
    s.pointer_pressed = false;
    s.pointer_position = {40, 40};
    ui2::process_drag_drop(scene.ctx, s);
    if (!ui2::is_dragging(scene.ctx)) state.SkipWithError("no drag");
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 1400.0f ? 0.0f : x + 7.0f;
        s.pointer_position = {x, 500.0f};
        ui2::process_drag_drop(scene.ctx, s);
        scene.ctx.update_layout();
    }
}
BENCHMARK(BM_DragFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The guides of n elements and the snap of a dragged rectangle to them.
void BM_GuidesCollectAndSnap(benchmark::State& state) {
    Scene scene;
    scene.boxes(static_cast<int>(state.range(0)));
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 1400.0f ? 0.0f : x + 3.0f;
        const ui2::AlignmentGuides guides = ui2::collect_guides(scene.ctx, {});
        const ui2::SnapResult snap = ui2::compute_snap({x, x + 80, 300, 360}, guides, 8.0f);
        benchmark::DoNotOptimize(snap.dx);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GuidesCollectAndSnap)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
