// Element tree churn and the idle layout update.

#include <benchmark/benchmark.h>

#include <vector>

#include "ui2/core/context.hpp"

namespace {

// Builds n elements as rows of 100 under a few containers, then destroys the
// top of the tree.
void BM_CreateDestroy(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    ui2::UIContext ctx;
    for (auto _ : state) {
        const ui2::ElementId top = ctx.create("top", 0);
        ui2::ElementId row = 0;
        for (size_t i = 1; i < n; ++i) {
            if (i % 100 == 1) {
                row = ctx.create(ui2::Element{}, top);
            } else {
                ctx.create(ui2::Element{}, row);
            }
        }
        ctx.destroy(top);
        benchmark::DoNotOptimize(ctx.element_count());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_CreateDestroy)->Arg(100000)->Unit(benchmark::kMillisecond);

// update_layout with nothing pending over a tree of n elements.
void BM_UpdateLayoutIdle(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    ui2::UIContext ctx;
    const ui2::ElementId top = ctx.create("top", 0);
    ui2::ElementId row = 0;
    for (size_t i = 1; i < n; ++i) {
        if (i % 100 == 1) {
            row = ctx.create(ui2::Element{}, top);
        } else {
            ctx.create(ui2::Element{}, row);
        }
    }
    ctx.update_layout();
    for (auto _ : state) {
        ctx.update_layout();
        benchmark::DoNotOptimize(ctx.structure_version());
    }
}
BENCHMARK(BM_UpdateLayoutIdle)->Arg(10000);

// One leaf created and destroyed inside a large tree: costs must not grow
// with the size of the tree.
void BM_LeafChurn(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    ui2::UIContext ctx;
    const ui2::ElementId top = ctx.create(ui2::Element{}, 0);
    ui2::ElementId row = 0;
    for (size_t i = 1; i < n; ++i) {
        if (i % 100 == 1) {
            row = ctx.create(ui2::Element{}, top);
        } else {
            ctx.create(ui2::Element{}, row);
        }
    }
    for (auto _ : state) {
        const ui2::ElementId leaf = ctx.create(ui2::Element{}, row);
        ctx.destroy(leaf);
    }
}
BENCHMARK(BM_LeafChurn)->Arg(1000)->Arg(100000);

// Marking a burst of siblings below one container.
void BM_MarkDirtyBurst(benchmark::State& state) {
    ui2::UIContext ctx;
    const ui2::ElementId top = ctx.create("top", 0);
    ui2::ElementId parent = top;
    for (int depth = 0; depth < 20; ++depth) parent = ctx.create(ui2::Element{}, parent);
    std::vector<ui2::ElementId> leaves;
    for (int i = 0; i < 1000; ++i) leaves.push_back(ctx.create(ui2::Element{}, parent));
    for (auto _ : state) {
        for (ui2::ElementId id : leaves) ctx.mark_dirty(id, ui2::Dirty::Layout);
        state.PauseTiming();
        ctx.invalidate_all_layout();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * leaves.size()));
}
BENCHMARK(BM_MarkDirtyBurst);

}  // namespace
