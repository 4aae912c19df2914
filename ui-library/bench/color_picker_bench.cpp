// One frame of an open colour picker: drawing its square, bars and inputs,
// and the per-frame step while the square is dragged.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/log_message.hpp"
#include "counting_backend.hpp"
#include "ui2/components/color_picker.hpp"
#include "ui2/core/context.hpp"
#include "ui2/element_renderer/render_commands.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"
#include "ui2/layout/layout_pass.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace {

using ui2_bench::CountingBackend;

// Times an open colour picker in two ways: rendering it through a backend that counts calls, and
// feeding it pointer positions as a drag would. Both benchmarks build their own scene, which opens
// the picker on a small anchor element and looks up the ids of its parts. Colour changes travel
// from the picker through a callback into a field of the scene, which the drag loop reads.
struct PickerScene {
    PickerScene() {
        app::set_min_log_level(app::kLogError + 1);  // the labels have no font here
        ui2::install_layout_pass(ctx);
        ui2::install_render_command_collection(ctx);
        ctx.set_viewport_size({800.0f, 600.0f});
        ui2::ElementBuilder field;
        field.position({100, 100}).width(ui2::Size::fixed(60)).height(ui2::Size::fixed(20));
        anchor = ctx.create(std::move(field), 0);
        // Gives the anchor its computed position and size before the picker is opened against it.
        ctx.update_layout();
        ui2::ColorPickerCallbacks callbacks;
        // The callback keeps a pointer to this scene, so the scene must not be copied or moved
        // while the picker can still report a colour.
        callbacks.on_change = [this](const glm::vec4& c) { last = c; };
        popup = ui2::open_color_picker(ctx, anchor, {0.2f, 0.4f, 0.6f, 1.0f}, {}, std::move(callbacks));
        ids = ui2::color_picker_element_ids(ctx, popup);
    }

    ui2::UIContext ctx;
    ui2::ElementId anchor = 0;
    ui2::ElementId popup = 0;
    ui2::ColorPickerElementIds ids;
    glm::vec4 last{0.0f};
};

void BM_ColorPickerDrawFrame(benchmark::State& state) {
    PickerScene scene;
    CountingBackend backend;
    ui2::UIRenderer renderer(backend, nullptr, ui2::TextServices{});
    for (auto _ : state) renderer.render(scene.ctx, {800.0f, 600.0f}, nullptr);
    // The backend adds up calls over the whole loop, so the total is divided by the iterations to
    // get one frame: 5000 calls in 100 frames give 50.
    state.counters["backend_calls_per_frame"] =
        static_cast<double>(backend.calls) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ColorPickerDrawFrame)->Unit(benchmark::kMicrosecond);

// Every frame of a drag reports the colour and rewrites the four channel texts.
void BM_ColorPickerDragStep(benchmark::State& state) {
    PickerScene scene;
    const ui2::Element& sv = *scene.ctx.find_element(scene.ids.sv_id);
    ui2::InputState press;
    press.hit_element = scene.ids.sv_id;
    press.pointer_pressed = true;
    press.pointer_position = sv.computed_position + sv.computed_size * 0.5f;
    // The press at the middle of the square comes once, before timing; the loop then sends input
    // without the pressed flag, as a continuing drag.
    ui2::update_color_pickers(scene.ctx, press);
    ui2::InputState held;
    float t = 0.0f;
    for (auto _ : state) {
        t = t > 0.9f ? 0.0f : t + 0.01f;
        // Moves along a diagonal so that both axes change at each step: t = 0.25 is a quarter of
        // the width and three quarters of the height.
        held.pointer_position = sv.computed_position + sv.computed_size * glm::vec2(t, 1.0f - t);
        ui2::update_color_pickers(scene.ctx, held);
        benchmark::DoNotOptimize(scene.last);
    }
}
BENCHMARK(BM_ColorPickerDragStep)->Unit(benchmark::kMicrosecond);

}  // namespace
