// One label edit of a 1,000-node flowchart through the edit road (print,
// read back, rebuild, write back) and its undo; the history's size after
// 100 edits.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>

#include "flowchart_fixture.hpp"

#include "app/edits/canonical_change.hpp"
#include "app/edits/history_navigation.hpp"
#include "model/command/canonical_preparation.hpp"

namespace {

using app::bench::open_flowchart;

std::unique_ptr<model::command::ICanonicalCommand> relabel(const app::AppState& app, int n) {
    const model::Element& element = app.canonical.document->elements()[500];
    return model::command::prepare_element_edit(*app.canonical.document, model::command::ModelEditScope::shared_model,
                                                &element,
                                                [n](model::Element& edited) { edited.name = "Edit " + std::to_string(n); })
        .command;
}

void BM_LabelEdit(benchmark::State& state) {
    auto app = open_flowchart();
    int n = 0;
    for (auto _ : state) {
        app::mark_history_boundary(*app);
        if (app::apply_canonical_change(*app, nullptr, relabel(*app, ++n)) != app::EditResult::Applied) {
            state.SkipWithError("edit not applied");
            break;
        }
    }
}
BENCHMARK(BM_LabelEdit)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_UndoLabelEdit(benchmark::State& state) {
    auto app = open_flowchart();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app::mark_history_boundary(*app);
        app::apply_canonical_change(*app, nullptr, relabel(*app, ++n));
        state.ResumeTiming();
        if (app::undo(*app, nullptr) != app::EditResult::Applied) {
            state.SkipWithError("undo not applied");
            break;
        }
    }
}
BENCHMARK(BM_UndoLabelEdit)->Unit(benchmark::kMillisecond)->Iterations(20);

// The heap a copy of the history takes after 100 label edits (a copy
// clones every command), measured by the allocator.
void BM_HistoryAfterHundredEdits(benchmark::State& state) {
    for (auto _ : state) {
        auto app = open_flowchart();
        for (int n = 1; n <= 100; ++n) {
            app::mark_history_boundary(*app);
            app::apply_canonical_change(*app, nullptr, relabel(*app, n));
        }
        const std::size_t before = mallinfo2().uordblks;
        auto copy = std::make_unique<model::command::CommandHistory>(app->history);
        const std::size_t after = mallinfo2().uordblks;
        benchmark::DoNotOptimize(copy);
        state.counters["entries"] = static_cast<double>(copy->size());
        state.counters["history_bytes"] = static_cast<double>(after - before);
    }
}
BENCHMARK(BM_HistoryAfterHundredEdits)->Unit(benchmark::kMillisecond)->Iterations(1);

// The two halves of an edit: printing with its read-back check, and the
// rebuild with its layout.
void BM_PrintOnly(benchmark::State& state) {
    auto app = open_flowchart();
    for (auto _ : state) benchmark::DoNotOptimize(app::print_active_document(*app));
}
BENCHMARK(BM_PrintOnly)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_RebuildOnly(benchmark::State& state) {
    auto app = open_flowchart();
    for (auto _ : state) app::rebuild_active_view(*app, app::RebuildRequest(app::RebuildReason::refresh));
}
BENCHMARK(BM_RebuildOnly)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
