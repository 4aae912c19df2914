// Virtual list scrolling and tree view operations on large models.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ui2/containers/tree_view.hpp"
#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/layout/layout_pass.hpp"

namespace {

// Times scrolling through a very long virtual list and expanding or searching a large tree view.
// Both fixtures follow the same order: install layout, create a scrolling container, lay it out,
// build the widget on it, then run one layout and update before timing starts. The timed loops
// change the offset, expansion or query, then call layout and then the widget's update. The
// context and the widget persist between iterations.
struct ListBench {
    explicit ListBench(int32_t height_mode) {
        ui2::install_layout_pass(ctx);
        ctx.set_viewport_size({1280.0f, 1024.0f});
        ui2::Element e;
        e.width = ui2::Size::fixed(600.0f);
        e.height = ui2::Size::fixed(800.0f);
        container = ctx.create(std::move(e), 0);
        ui2::ScrollTrait scroll;
        scroll.flags = 1;
        ctx.set_trait<ui2::ScrollTrait>(container, std::move(scroll));
        ctx.update_layout();
        ui2::VirtualListConfig c;
        c.item_count = 1000000;
        c.item_height = 24.0f;
        c.overscan = 4;
        c.height_mode = static_cast<ui2::ItemHeights>(height_mode);
        c.row_direction = height_mode == 1 ? ui2::RowCells::Stacked : ui2::RowCells::SideBySide;
        list = std::make_unique<ui2::VirtualList>(ctx, container, c);
        list->set_create_func([](ui2::UIContext& ctx, uint32_t row) {
            ui2::Element cell;
            cell.width = ui2::Size::fill();
            cell.height = ui2::Size::fixed(24.0f);
            ctx.create(std::move(cell), row);
        });
        // Relies on the create function having added one cell to the row, since at(0) throws on a
        // row without children. The lambda reaches the context through this, so the fixture must
        // stay at its address.
        list->set_bind_func([this](int i, ui2::Element& row) {
            ui2::Element* cell = ctx.element_at(row.children.at(0));
            // Heights cycle through 18, 24 and 30, which average the configured 24. Row 5 gives 5
            // % 3 = 2, so 18 + 12 = 30.
            cell->height = ui2::Size::fixed(static_cast<float>(18 + i % 3 * 6));
        });
        if (height_mode == 1) {
            list->set_measure_func([](int, ui2::Element& row, float) {
                // Reports the height layout has computed for the row, so the result follows the
                // cell height set at binding once layout has run.
                return ui2::MeasureResult{ui2::MeasureStatus::Ready, row.computed_size.y};
            });
        }
        ctx.update_layout();
        list->update(0.016f);
    }

    ui2::UIContext ctx;
    ui2::ElementId container = 0;
    // Declared after the context so that it is destroyed first; the list was built on that
    // context.
    std::unique_ptr<ui2::VirtualList> list;
};

// One page down per iteration through a list of a million rows.
void BM_VirtualListScrollPage(benchmark::State& state) {
    ListBench b(static_cast<int32_t>(state.range(0)));
    float y = 0.0f;
    for (auto _ : state) {
        y += 800.0f;
        // Starts again from the top while at least two pages of 800 remain below the offset, so a
        // full page is always there to show. The content height is read anew on each pass instead
        // of being kept from the start.
        if (y > b.list->content_height() - 1600.0f) y = 0.0f;
        ui2::set_scroll_offset(b.ctx, b.container, {0.0f, y});
        b.ctx.update_layout();
        b.list->update(0.016f);
        benchmark::DoNotOptimize(b.list->first_index());
    }
}
BENCHMARK(BM_VirtualListScrollPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A tree of 100,000 nodes: ten children per node, five levels below 10 roots.
struct TreeBench {
    TreeBench() {
        ui2::install_layout_pass(ctx);
        ctx.set_viewport_size({1280.0f, 1024.0f});
        ui2::Element e;
        e.width = ui2::Size::fixed(400.0f);
        e.height = ui2::Size::fixed(800.0f);
        container = ctx.create(std::move(e), 0);
        ui2::ScrollTrait scroll;
        scroll.flags = 1;
        ctx.set_trait<ui2::ScrollTrait>(container, std::move(scroll));
        ctx.update_layout();
        ui2::TreeDataSource d;
        d.roots = [] {
            std::vector<int> r;
            for (int i = 1; i <= 10; ++i) r.push_back(i);
            return r;
        };
        // Ids up to 10000 are parents, so the ids in use are 1 to 100010: the 10 roots plus ten
        // children for each of 10000 parents.
        d.has_children = [](int id) { return id <= 10000; };
        d.children = [](int id) {
            std::vector<int> c;
            // Adding 1 to 10 to id * 10 keeps ids unique without a table: node 1 has 11 to 20,
            // node 2 has 21 to 30, and node 10 has 101 to 110.
            for (int k = 1; k <= 10; ++k) c.push_back(id * 10 + k);
            return c;
        };
        d.label = [](int id) { return "node " + std::to_string(id); };
        ui2::TreeViewConfig config;
        config.row_height = 24.0f;
        tree = std::make_unique<ui2::TreeView>(ctx, container, std::move(d), config, ui2::TreeViewCallbacks{});
        tree->set_row_builder([](const ui2::FlatNode& n) {
            ui2::ElementBuilder b;
            b.text("node " + std::to_string(n.id));
            return b;
        });
        ctx.update_layout();
        tree->update(0.016f);
    }

    ui2::UIContext ctx;
    ui2::ElementId container = 0;
    std::unique_ptr<ui2::TreeView> tree;
};

void BM_TreeExpandAll(benchmark::State& state) {
    TreeBench b;
    for (auto _ : state) {
        b.tree->expand_all();
        b.ctx.update_layout();
        b.tree->update(0.016f);
        state.PauseTiming();
        // Undoes the expansion with the clock stopped, so that the next iteration has a collapsed
        // tree to expand and the collapse call is not timed.
        b.tree->collapse_all();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(b.tree->flat_list().size());
}
BENCHMARK(BM_TreeExpandAll)->Unit(benchmark::kMillisecond);

void BM_TreeTypeToSearch(benchmark::State& state) {
    TreeBench b;
    // The whole tree is opened before timing, so the loop does not pay for this call.
    b.tree->expand_all();
    int k = 0;
    for (auto _ : state) {
        // Queries run from 1000 to 9999 and then repeat, so consecutive iterations never search
        // for the same text.
        b.tree->set_search_query(std::to_string(1000 + k++ % 9000));
        b.ctx.update_layout();
        b.tree->update(0.016f);
    }
    state.counters["rows"] = static_cast<double>(b.tree->flat_list().size());
}
BENCHMARK(BM_TreeTypeToSearch)->Unit(benchmark::kMillisecond);

}  // namespace
