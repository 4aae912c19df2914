/*
 * Times the flowchart layout at three depths: the engine's input alone, the engine run alone, and
 * the whole entry with the Dagre or Graphviz engine. The benchmarks draw on one graph generator,
 * so at equal size and spread they work on the same graph and their times can be set against each
 * other. The shared run function also reports how many edges the graph has and how many came back
 * with a route.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_overrides.hpp"
#include "layout/engines/dagre_engine.hpp"
#include "layout/engines/graphviz_engine.hpp"
#include "layout/flowchart/engine_input.hpp"
#include "layout/flowchart/layout_entries.hpp"

namespace {

// A flowchart of n nodes in chains of ten, each node also linked to a node
// of the next chain by a fixed pseudo-random sequence: about 1.9 edges a
// node. The link lands within spread places of the node's own position (1:
// edges span a rank or two, as written flowcharts do; 10: anywhere in the
// next chain, so long edges cross many ranks).
diagram::DiagramGraph generated_flowchart(std::uint32_t n, std::uint32_t spread = 1) {
    diagram::DiagramGraph graph;
    for (std::uint32_t i = 0; i < n; ++i) {
        diagram::DiagramNode node;
        node.name = "n" + std::to_string(i);
        node.label = "Step " + std::to_string(i);
        node.shape = i % 7 == 3 ? model::NodeShape::Diamond : model::NodeShape::Rect;
        graph.add_node(std::move(node));
    }
    std::uint32_t seed = 2024;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const auto link = [&](std::uint32_t from, std::uint32_t to) {
        diagram::DiagramEdge edge;
        // Edges name nodes by index plus one, which counts on the graph numbering its nodes from 1
        // in the order they were added.
        edge.from = from + 1;
        edge.to = to + 1;
        graph.add_edge(std::move(edge));
    };
    for (std::uint32_t i = 0; i < n; ++i) {
        // The last node of a chain is not linked on, so 9 and 10 stay in separate chains; the
        // second test stops a chain that n cuts short.
        if (i % 10 != 9 && i + 1 < n) link(i, i + 1);
        const std::uint32_t pos = i % 10;
        // The test comes before the subtraction because the values are unsigned: position 0 less 1
        // would wrap to a huge number.
        const std::uint32_t low = pos >= spread ? pos - spread : 0;
        const std::uint32_t high = std::min<std::uint32_t>(9, pos + spread);
        // The link goes to the window around the same position in the next chain. Node 13 with
        // spread 1 has low 2 and high 4, so it reaches 22 to 24; with spread 10 the window is 0 to
        // 9, so it reaches 20 to 29.
        const std::uint32_t other = (i / 10 + 1) * 10 + low + next() % (high - low + 1);
        // The last chain has no next one, so its nodes get no such link: 100 nodes give 90 chain
        // links and 90 cross links. Links always lead to a higher index, so the graph has no
        // cycles.
        if (other < n) link(i, other);
    }
    return graph;
}

void run(benchmark::State& state, const ::layout::ILayoutEngine& engine, std::uint32_t spread = 1) {
    const diagram::DiagramGraph graph = generated_flowchart(static_cast<std::uint32_t>(state.range(0)), spread);
    const diagram::layout::LayoutConfig config;
    const diagram::layout::LayoutOverrides overrides;
    diagram::layout::flowchart::FlowchartLayoutRequest request;
    // The request keeps addresses only, so graph, config and overrides have to live as long as the
    // loop.
    request.graph = &graph;
    request.config = &config;
    request.overrides = &overrides;
    // Declared outside the loop so that the count of the last iteration is still there for the
    // counters.
    std::size_t routed = 0;
    for (auto _ : state) {
        const diagram::layout::LayoutResult result = diagram::layout::flowchart::run_flowchart_layout(request, engine);
        routed = result.edge_routes.size();
        benchmark::DoNotOptimize(routed);
    }
    // The two counters stand side by side so that edges left without a route show up next to the
    // time.
    state.counters["edges"] = static_cast<double>(graph.edges.size());
    state.counters["routed"] = static_cast<double>(routed);
}

// Sizing and naming the nodes for the engine.
void BM_FlowchartEngineInput(benchmark::State& state) {
    const diagram::DiagramGraph graph = generated_flowchart(static_cast<std::uint32_t>(state.range(0)));
    const diagram::layout::LayoutConfig config;
    for (auto _ : state) {
        auto input = diagram::layout::flowchart::build_engine_input(graph, config, {0, 0});
        benchmark::DoNotOptimize(input);
    }
}

// The engine's share of a run: placement without routing.
void BM_FlowchartEngineOnlyDagre(benchmark::State& state) {
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    const diagram::DiagramGraph graph = generated_flowchart(static_cast<std::uint32_t>(state.range(0)));
    const diagram::layout::LayoutConfig config;
    // This request carries no overrides, unlike the one in run.
    diagram::layout::flowchart::FlowchartLayoutRequest request;
    request.graph = &graph;
    request.config = &config;
    for (auto _ : state) {
        auto layout = diagram::layout::flowchart::run_flowchart_engine_layout(request, engine);
        benchmark::DoNotOptimize(layout);
    }
}

void BM_FlowchartEntryDagre(benchmark::State& state) {
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    run(state, engine);
}

void BM_FlowchartEntryDagreTangled(benchmark::State& state) {
    const ::layout::DagreEngine engine{::layout::DagreParameters{}};
    // A spread of 10 covers the whole next chain from any position, which gives the long edges.
    run(state, engine, 10);
}

void BM_FlowchartEntryGraphviz(benchmark::State& state) {
    const ::layout::GraphvizEngine engine;
    run(state, engine);
}

}  // namespace

BENCHMARK(BM_FlowchartEngineInput)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowchartEngineOnlyDagre)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowchartEntryDagre)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowchartEntryDagreTangled)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowchartEntryGraphviz)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
