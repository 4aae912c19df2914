// Full and incremental layout of a tree of about 10,000 elements: a column of
// 100 rows, each holding fixed, flex and measured (Fit) children.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "ui2/core/context.hpp"
#include "ui2/layout/layout_pass.hpp"

namespace {

// A laid-out tree for the benchmarks below: one root, 100 rows and 99 cells in each row, 10,001
// elements in all. The cells cycle through fixed, flex and fit sizes, 33 of each per row, so a
// full pass meets every sizing mode.
struct BenchTree {
    BenchTree() {
        ui2::install_layout_pass(ctx);
        ctx.set_viewport_size({1600.0f, 1200.0f});
        // Sizes come from the byte length of the name, so no font is involved and results repeat:
        // "c50_2" has 5 bytes and measures 10 by 14.
        ctx.set_measure_func([](ui2::Element& e, glm::vec2) -> std::optional<glm::vec2> {
            return glm::vec2(static_cast<float>(e.name.size()) * 2.0f, 14.0f);
        });
        ui2::Element root;
        root.name = "root";
        root.width = ui2::Size::fill();
        root.height = ui2::Size::fill();
        root.trait_bits |= ui2::ElementFlag::LayoutContainer;
        root.direction = ui2::LayoutDirection::Vertical;
        root.gap = 2.0f;
        const ui2::ElementId root_id = ctx.create(std::move(root), 0);
        for (int r = 0; r < 100; ++r) {
            ui2::Element row;
            row.name = "row";
            row.name += std::to_string(r);
            row.width = ui2::Size::fill();
            row.height = ui2::Size::fit();
            row.trait_bits |= ui2::ElementFlag::LayoutContainer;
            row.direction = ui2::LayoutDirection::Horizontal;
            row.gap = 1.0f;
            row.padding = glm::vec4(2.0f);
            const ui2::ElementId row_id = ctx.create(std::move(row), root_id);
            for (int c = 0; c < 99; ++c) {
                ui2::Element cell;
                cell.name = "c";
                cell.name += std::to_string(r);
                cell.name += '_';
                cell.name += std::to_string(c);
                switch (c % 3) {
                    case 0: cell.width = ui2::Size::fixed(8.0f); cell.height = ui2::Size::fixed(12.0f); break;
                    case 1: cell.width = ui2::Size::flex(1.0f); cell.height = ui2::Size::fill(); break;
                    default: cell.width = ui2::Size::fit(); cell.height = ui2::Size::fit(); break;
                }
                const ui2::ElementId id = ctx.create(std::move(cell), row_id);
                // Column 3 falls in case 0, so the probe is a fixed cell 8 wide in the middle row.
                if (r == 50 && c == 3) probe = id;
            }
        }
        // Runs the first layout here, which keeps it out of the timed loops.
        ctx.update_layout();
    }
    ui2::UIContext ctx;
    ui2::ElementId probe = 0;
};

void BM_LayoutFull(benchmark::State& state) {
    BenchTree t;
    for (auto _ : state) {
        // Dirties the whole tree again, because the previous iteration's update has already laid
        // it out.
        t.ctx.invalidate_all_layout();
        t.ctx.update_layout();
    }
    state.counters["elements"] = static_cast<double>(t.ctx.element_count());
}
BENCHMARK(BM_LayoutFull)->Unit(benchmark::kMicrosecond);

void BM_LayoutIncrementalOneLeaf(benchmark::State& state) {
    BenchTree t;
    float w = 8.0f;
    for (auto _ : state) {
        // Starts at the probe's built width of 8, so the first pass sets 9 and each later one
        // really changes the size.
        w = w == 8.0f ? 9.0f : 8.0f;
        t.ctx.find_element(t.probe)->width = ui2::Size::fixed(w);
        // The width was written straight into the element, so the context has to be told that its
        // layout is stale.
        t.ctx.mark_dirty(t.probe, ui2::Dirty::Layout);
        t.ctx.update_layout();
    }
    state.counters["elements"] = static_cast<double>(t.ctx.element_count());
}
BENCHMARK(BM_LayoutIncrementalOneLeaf)->Unit(benchmark::kMicrosecond);

void BM_LayoutNothingDirty(benchmark::State& state) {
    BenchTree t;
    // A dirty second root forces a run in which the big tree is clean.
    ui2::Element other;
    other.name = "other";
    const ui2::ElementId other_id = t.ctx.create(std::move(other), 0);
    // Lays out the new root before timing, so the loop measures only repeat runs.
    t.ctx.update_layout();
    for (auto _ : state) {
        t.ctx.mark_dirty(other_id, ui2::Dirty::Layout);
        t.ctx.update_layout();
    }
}
BENCHMARK(BM_LayoutNothingDirty)->Unit(benchmark::kMicrosecond);

}  // namespace
