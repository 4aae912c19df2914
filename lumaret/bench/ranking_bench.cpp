#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "lumaret/layout/graph.hpp"
#include "lumaret/layout/network_simplex.hpp"

namespace {

using namespace lumaret::layout;

std::string nodeId(int i) {
    std::string id = "n";
    id += std::to_string(i);
    return id;
}

// A layered-looking ranking graph: n nodes on a hidden order, each joined to
// one earlier node and, for half of them, to a second one nearby; minlen 1
// or 2 (the doubled minlen of the layout run), weights 1 or 2.
Graph rankingGraph(int n, unsigned seed) {
    std::mt19937 rng(seed);
    Graph g(GraphOptions{true, true, false});
    for (int i = 0; i < n; ++i) g.setNode(nodeId(i));
    auto add = [&](int a, int b) {
        EdgeLabel label;
        label.minlen = 1 + static_cast<int>(rng() % 2);
        label.weight = 1 + static_cast<double>(rng() % 2);
        g.setEdge(nodeId(a), nodeId(b), &label);
    };
    for (int i = 1; i < n; ++i) {
        add(static_cast<int>(rng() % i), i);
        if (i % 2 == 0) add(std::max(0, i - 1 - static_cast<int>(rng() % 20)), i);
    }
    return g;
}

void BM_NetworkSimplex(benchmark::State& state) {
    const Graph base = rankingGraph(static_cast<int>(state.range(0)), 7);
    for (auto _ : state) {
        state.PauseTiming();
        Graph g = base;
        state.ResumeTiming();
        network_simplex::networkSimplex(g);
        benchmark::DoNotOptimize(g.nodeConst("n0")->rank);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NetworkSimplex)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
