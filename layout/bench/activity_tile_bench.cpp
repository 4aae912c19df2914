#include <benchmark/benchmark.h>

#include <string>

#include "diagram/plantuml/activity_reader.hpp"
#include "layout/activity/activity_tile.hpp"
#include "tests/activity/activity_text_generator.hpp"

namespace {

// A generated activity of at least `nodes` nodes: nested ifs, loops, forks,
// switches and partitions, about one goto in ten statements.
diagram::DiagramGraph generated_activity(std::size_t nodes) {
    for (int statements = static_cast<int>(nodes) / 3;; statements += 10) {
        const std::string text = activity_routes_test::ActivityTextGenerator(7).text(statements, 5);
        auto parsed = diagram::parser::plantuml::parse_activity(text);
        if (parsed.result.graph.nodes.size() >= nodes) return std::move(parsed.result.graph);
    }
}

// The whole tile layout, edge routes included; labels and gotos are points.
void BM_ActivityTileLayout(benchmark::State& state) {
    const diagram::DiagramGraph graph = generated_activity(static_cast<std::size_t>(state.range(0)));
    diagram::layout::ActivityNodeSizes sizes;
    for (const diagram::DiagramNode& node : graph.nodes) {
        sizes[node.id] = diagram::is_jump_anchor(node) ? glm::vec2{0.0f, 0.0f} : glm::vec2{120.0f, 40.0f};
    }
    std::size_t gotos = 0;
    for (const diagram::DiagramEdge& edge : graph.edges) gotos += edge.branch() == diagram::EdgeBranch::Goto ? 1 : 0;
    for (auto _ : state) {
        const diagram::layout::LayoutResult result = diagram::layout::build_activity_tiles(graph, sizes, {});
        benchmark::DoNotOptimize(result.edge_routes.size());
    }
    state.counters["nodes"] = static_cast<double>(graph.nodes.size());
    state.counters["edges"] = static_cast<double>(graph.edges.size());
    state.counters["gotos"] = static_cast<double>(gotos);
}
BENCHMARK(BM_ActivityTileLayout)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
