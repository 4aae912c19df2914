// The per-frame work of an idle window with a 1,000-node flowchart open:
// nothing changed, so every step should find nothing to do.

#include <benchmark/benchmark.h>

#include "flowchart_fixture.hpp"

#include "app/bootstrap/frame_work.hpp"
#include "app/bootstrap/main_loop.hpp"
#include "ui2/core/context.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace {

void BM_IdlePollBackgroundJobs(benchmark::State& state) {
    auto app = app::bench::open_flowchart();
    ui2::UIContext ui;
    ui2::UIInput input;
    app::MainLoopState loop;
    // A first frame settles the fit and the view restore.
    app::poll_background_jobs(*app, ui, input, loop, {}, 1.0f / 60.0f);
    const std::uint64_t generation = app->view.view_generation;
    for (auto _ : state) app::poll_background_jobs(*app, ui, input, loop, {}, 1.0f / 60.0f);
    if (app->view.view_generation != generation) state.SkipWithError("an idle frame changed the view");
}
BENCHMARK(BM_IdlePollBackgroundJobs)->Unit(benchmark::kMicrosecond);

}  // namespace
