// The ordering stage as the layered run calls it, on proper layered graphs
// (every edge joins adjacent ranks): 20 nodes per rank, about 1.5 edges per
// node.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/order/order_run.hpp"

namespace {

using namespace lumaret::layout;

Graph layeredGraph(int nodes) {
    constexpr int perRank = 20;
    std::mt19937 rng(11);
    Graph g(GraphOptions{true, true, true});
    // The division drops a remainder, so sizes should be multiples of 20; 1000 nodes make 50
    // ranks.
    const int ranks = nodes / perRank;
    for (int r = 0; r < ranks; ++r)
        for (int k = 0; k < perRank; ++k) {
            NodeLabel label;
            label.rank = r;
            g.setNode(std::to_string(r * perRank + k), label);
        }
    // Ids are numbered rank by rank, so edge ends are computed without a lookup: rank 2 holds ids
    // 40 to 59. Stopping one rank early keeps r + 1 a rank that exists.
    for (int r = 0; r + 1 < ranks; ++r)
        for (int e = 0; e < perRank * 3 / 2; ++e)
            g.setEdge(std::to_string(r * perRank + static_cast<int>(rng() % perRank)),
                      std::to_string((r + 1) * perRank + static_cast<int>(rng() % perRank)));
    return g;
}

void BM_OrderRun(benchmark::State& state) {
    const Graph fresh = layeredGraph(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // A new copy for each iteration keeps whatever one run writes to the graph from reaching
        // the next; it is made with the clock stopped so that its cost is not counted.
        Graph g = fresh;
        state.ResumeTiming();
        order::run(g, nullptr, 0);
        benchmark::DoNotOptimize(g);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OrderRun)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
