// A data table of 100,000 rows: sorting it by a column, and one frame of it
// (layout, the table's update and drawing with text) at rest and while it
// scrolls, on a backend that only counts.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "text_scene.hpp"
#include "ui2/components/data_table.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/elements/scroll_offsets.hpp"

namespace {

constexpr int kRows = 100000;
constexpr glm::vec2 kWindow{1280.0f, 800.0f};

// Owns the row data and the scene that shows it. The callbacks capture this and ctx refers into
// scene, so an instance has to stay where it was built.
struct TableBench {
    TableBench() {
        // The fixed seed yields the same rows on each run, which keeps timings comparable.
        std::mt19937 rng(7);
        sizes.resize(kRows);
        names.resize(kRows);
        for (int i = 0; i < kRows; ++i) {
            // 100,000 rows share 50,000 possible sizes, so the sort by size meets many ties.
            sizes[static_cast<size_t>(i)] = static_cast<int>(rng() % 50000);
            names[static_cast<size_t>(i)] = "file_" + std::to_string(rng() % 1000000) + ".txt";
        }

        ui2::ElementBuilder host;
        host.name("host").width(ui2::Size::fixed(kWindow.x)).height(ui2::Size::fixed(kWindow.y));
        const ui2::ElementId parent = ctx.create(std::move(host), 0);
        ui2::TableConfig config;
        for (const char* title : {"Name", "Size", "Kind"}) {
            ui2::ColumnDef c;
            c.title = title;
            c.sortable = true;
            config.columns.push_back(c);
        }
        config.selection_mode = ui2::TableSelectionMode::Single;
        ui2::TableCallbacks callbacks;
        // Gets row indices, not values, and answers negative, zero or positive. Sizes lie in 0 to
        // 49,999, so the subtraction cannot overflow.
        callbacks.sort_compare = [this](int a, int b, int column) {
            if (column == 0) return names[static_cast<size_t>(a)].compare(names[static_cast<size_t>(b)]);
            return sizes[static_cast<size_t>(a)] - sizes[static_cast<size_t>(b)];
        };
        callbacks.bind_cell = [this](int row, int column, ui2::Element& cell) {
            std::string value = column == 0   ? names[static_cast<size_t>(row)]
                                : column == 1 ? std::to_string(sizes[static_cast<size_t>(row)]) + " B"
                                              : std::string(row % 3 == 0 ? "folder" : "file");
            const ui2::ElementId id = cell.id;
            // When the cell has a label, only its text is replaced; a false result means the trait
            // must first be installed, with its font size.
            if (!ctx.set_label_text(id, value)) {
                ui2::LabelTrait label;
                label.text = std::move(value);
                label.style.size = 13;
                ctx.set_trait<ui2::LabelTrait>(id, std::move(label));
            }
        };
        elements = ui2::table(ctx, parent, config, std::move(callbacks));
        ui2::set_table_row_count(ctx, elements.table, kRows);
        // Warm-up frames, so that the first binding of cells stays out of the timings. The backend
        // counts them too.
        for (int i = 0; i < 3; ++i) frame();
    }

    void frame() {
        ctx.update_layout();
        ui2::update_tables(ctx, 1.0f / 60.0f);
        scene.render();
    }

    ui2_bench::TextScene scene{kWindow};
    // Bound to a member of scene, which therefore has to be declared first.
    ui2::UIContext& ctx = scene.ctx;
    std::vector<int> sizes;
    std::vector<std::string> names;
    ui2::TableElements elements;
};

void click(ui2::UIContext& ctx, ui2::ElementId cell) {
    // Runs a copy of the handler, so the callable outlives the call even if the click replaces or
    // removes the button's trait.
    const std::function<void()> on_click = ctx.trait<ui2::ButtonTrait>(cell).on_click;
    on_click();
}

// A click on an unsorted title: the stable sort of 100,000 rows through the
// application's comparison.
void BM_TableSortByColumn(benchmark::State& state) {
    TableBench bench;
    // The argument picks the column: 0 compares names as strings, 1 compares sizes as integers.
    const ui2::ElementId title = bench.elements.header_cells[static_cast<size_t>(state.range(0))];
    // Three clicks complete the cycle, so each iteration starts unsorted and only the first click
    // is timed.
    for (auto _ : state) {
        click(bench.ctx, title);
        state.PauseTiming();
        click(bench.ctx, title);  // descending, then unsorted again
        click(bench.ctx, title);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRows);
}
BENCHMARK(BM_TableSortByColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The frame that shows a new sort: every visible row bound again and drawn.
void BM_TableFrameAfterSort(benchmark::State& state) {
    TableBench bench;
    const ui2::ElementId title = bench.elements.header_cells[1];
    for (auto _ : state) {
        state.PauseTiming();
        // One click per iteration moves the cycle on, so the timed frames alternate between
        // ascending, descending and unsorted order.
        click(bench.ctx, title);
        state.ResumeTiming();
        bench.frame();
    }
}
BENCHMARK(BM_TableFrameAfterSort)->Unit(benchmark::kMicrosecond);

// A frame of a sorted table at rest.
void BM_TableFrameIdle(benchmark::State& state) {
    TableBench bench;
    click(bench.ctx, bench.elements.header_cells[1]);
    bench.frame();
    for (auto _ : state) bench.frame();
    // The 4 stands for the frames drawn outside the loop: three in the constructor and one after
    // the click.
    state.counters["backend_calls_per_frame"] =
        static_cast<double>(bench.scene.backend.calls) / static_cast<double>(state.iterations() + 4);
}
BENCHMARK(BM_TableFrameIdle)->Unit(benchmark::kMicrosecond);

// A frame of a sorted table scrolling by three rows.
void BM_TableFrameScrolling(benchmark::State& state) {
    TableBench bench;
    click(bench.ctx, bench.elements.header_cells[1]);
    bench.frame();
    float y = 0.0f;
    for (auto _ : state) {
        y += 3.0f * 28.0f;
        // Steps of 84 reach 1,999,956 after 23,809 frames; the next would pass the limit and
        // restarts at the top. At 28 per row the content is 2,800,000 high, so the offset never
        // runs into the end.
        if (y > 2000000.0f) y = 0.0f;
        ui2::set_scroll_offset(bench.ctx, bench.elements.body, {0.0f, y});
        bench.frame();
    }
}
BENCHMARK(BM_TableFrameScrolling)->Unit(benchmark::kMicrosecond);

}  // namespace
