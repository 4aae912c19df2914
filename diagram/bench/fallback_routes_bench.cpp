/*
 * Times fill_missing_edge_routes on a dense grid whose layout has boxes but no routes, so each
 * edge has to be routed. dense_view builds graph and layout once, and every pass works on a fresh
 * copy of that layout.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "diagram/graph.hpp"
#include "diagram/layout/fallback_routes.hpp"
#include "diagram/layout/layout_result.hpp"

namespace {

// A grid of nodes, 25 to a row, each linked to its right and lower
// neighbours and to one far node, so that most long edges are blocked and
// search the channels.
struct DenseView {
    diagram::DiagramGraph graph;
    diagram::layout::LayoutResult layout;
};

DenseView dense_view(std::int64_t nodes) {
    constexpr std::int64_t columns = 25;
    DenseView view;
    for (std::int64_t i = 0; i < nodes; ++i) {
        const std::uint32_t id = view.graph.add_node(diagram::DiagramNode{});
        // Boxes of 100 by 40 at a pitch of 160 by 100 leave channels 60 wide in both directions.
        const float x = static_cast<float>(i % columns) * 160.0f;
        const float y = static_cast<float>(i / columns) * 100.0f;
        view.layout.nodes[id] = diagram::layout::NodeBox{x, y, 100.0f, 40.0f, 0};
    }
    auto link = [&view](std::int64_t from, std::int64_t to) {
        diagram::DiagramEdge e;
        // Turns a position into a node id, which relies on add_node numbering the nodes from 1 in
        // the order they are added.
        e.from = static_cast<std::uint32_t>(from + 1);
        e.to = static_cast<std::uint32_t>(to + 1);
        view.graph.add_edge(std::move(e));
    };
    for (std::int64_t i = 0; i < nodes; ++i) {
        if ((i + 1) % columns != 0 && i + 1 < nodes) link(i, i + 1);
        if (i + columns < nodes) link(i, i + columns);
        // May double a neighbour link: with 100 nodes, 48 leads to 349 % 100 = 49, its right
        // neighbour too. In all, 100 nodes get 271 links and 500 get 1,455.
        link(i, (i * 7 + 13) % nodes);
    }
    return view;
}

void BM_FillMissingEdgeRoutes(benchmark::State& state) {
    const DenseView view = dense_view(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        // The call fills the layout in place, so without a new copy only the first pass would find
        // routes missing. The copying is kept out of the measured time.
        diagram::layout::LayoutResult layout = view.layout;
        state.ResumeTiming();
        diagram::layout::fill_missing_edge_routes(layout, view.graph);
        benchmark::DoNotOptimize(layout.edge_routes.size());
    }
    state.counters["edges"] = static_cast<double>(view.graph.edges.size());
}
BENCHMARK(BM_FillMissingEdgeRoutes)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace
