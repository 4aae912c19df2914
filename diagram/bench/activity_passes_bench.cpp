/*
 * Times two passes over activity graphs, removing needless merges and building the structure
 * index, on the same kind of synthetic chain at two sizes. The chain is built once before the
 * timed loop. The first pass changes its graph and so gets a fresh copy in each iteration, while
 * the second reads one const graph again and again.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "diagram/graph.hpp"
#include "diagram/plantuml/activity_merges.hpp"
#include "diagram/plantuml/activity_structure_index.hpp"

namespace {

// start -> merge_0 -> ... -> merge_{n-1} -> end, with a loop exit into every
// tenth merge, so both removals run.
diagram::DiagramGraph merge_chain(std::int64_t merges) {
    diagram::DiagramGraph g;
    auto add = [&](std::string name, diagram::ActivityRole role) {
        diagram::DiagramNode n;
        n.name = std::move(name);
        if (role != diagram::ActivityRole::None) n.ensure_activity_info().role = role;
        return g.add_node(std::move(n));
    };
    auto link = [&](std::uint32_t from, std::uint32_t to, diagram::EdgeBranch branch) {
        diagram::DiagramEdge e;
        e.from = from;
        e.to = to;
        if (branch != diagram::EdgeBranch::None) e.ensure_activity_info().branch = branch;
        g.add_edge(std::move(e));
    };
    std::uint32_t previous = add("start", diagram::ActivityRole::None);
    for (std::int64_t i = 0; i < merges; ++i) {
        const std::uint32_t m = add("merge_" + std::to_string(i), diagram::ActivityRole::Merge);
        link(previous, m, diagram::EdgeBranch::None);
        // For 1000 merges this adds 100 loop nodes, at 0, 10 and so on up to 990, which makes 1102
        // nodes and 1101 edges with the start and end.
        if (i % 10 == 0) {
            const std::uint32_t loop = add("while_" + std::to_string(i), diagram::ActivityRole::WhileCond);
            link(loop, m, diagram::EdgeBranch::No);
        }
        previous = m;
    }
    link(previous, add("end", diagram::ActivityRole::None), diagram::EdgeBranch::None);
    return g;
}

void BM_SimplifyMergeChain(benchmark::State& state) {
    const diagram::DiagramGraph base = merge_chain(state.range(0));
    for (auto _ : state) {
        // Copying the graph and freeing what the pass left are not timed.
        state.PauseTiming();
        // Held on the heap so that reset() can free it while the timer is paused; a local graph
        // would be destroyed at the end of the body, with the timer running.
        auto g = std::make_unique<diagram::DiagramGraph>(base);
        state.ResumeTiming();
        diagram::plantuml::simplify_activity_merges(*g);
        benchmark::DoNotOptimize(g->nodes.size());
        state.PauseTiming();
        g.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SimplifyMergeChain)->Arg(1000)->Arg(10000)->Complexity();

void BM_BuildStructureIndex(benchmark::State& state) {
    const diagram::DiagramGraph g = merge_chain(state.range(0));
    for (auto _ : state) {
        // The index is destroyed at the end of each iteration, so freeing it is part of the
        // measured time.
        auto index = diagram::plantuml::build_activity_structure_index(g);
        benchmark::DoNotOptimize(index.out_edges.size());
    }
    // The size for the complexity fit is the number of merges, not of nodes.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildStructureIndex)->Arg(1000)->Arg(10000)->Complexity();

}  // namespace
