#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "lumaret/layout/cycles/acyclic.hpp"
#include "lumaret/layout/graph/graph.hpp"
#include "lumaret/layout/graph/graph_helpers.hpp"
#include "lumaret/layout/rank/nesting_graph.hpp"
#include "lumaret/layout/rank/network_simplex.hpp"

namespace {

using namespace lumaret::layout;

std::string nodeId(int i, char prefix = 'n') {
    std::string id(1, prefix);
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

// The ranking graph the layered run makes of n nodes with 1.5 edges each,
// one in six running back, and a node in three inside one of n / 25
// clusters nested up to three deep: made acyclic, joined through the
// nesting graph, then its leaves.
Graph clusteredRankingGraph(int n, unsigned seed) {
    std::mt19937 rng(seed);
    const auto pick = [&](int k) { return static_cast<int>(rng() % static_cast<unsigned>(k)); };
    Graph g(GraphOptions{true, true, true});
    for (int i = 0; i < n; ++i) g.setNode(nodeId(i));
    for (int k = 0; k < n * 3 / 2; ++k) {
        const int v = pick(n);
        const int w = std::min(n - 1, v + 1 + pick(12));
        if (v == w) continue;  // self-loops leave the run before ranking
        EdgeLabel label;
        label.minlen = 1 + pick(2);
        if (pick(6) == 0) g.setEdge(nodeId(w), nodeId(v), &label, g.uniqueId("e"));
        else g.setEdge(nodeId(v), nodeId(w), &label, g.uniqueId("e"));
    }
    const int clusters = std::max(1, n / 25);
    for (int c = 0; c < clusters; ++c) {
        g.setNode(nodeId(c, 'c'));
        if (c % 3 != 0) g.setParent(nodeId(c, 'c'), nodeId(c - 1, 'c'));
    }
    for (int i = 0; i < n; i += 3) g.setParent(nodeId(i), nodeId(i * clusters / n, 'c'));
    acyclic::run(g);
    nesting_graph::run(g);
    return copyLeafGraph(g);
}

void rankCopies(benchmark::State& state, const Graph& base) {
    for (auto _ : state) {
        state.PauseTiming();
        Graph g = base;
        state.ResumeTiming();
        network_simplex::networkSimplex(g);
        benchmark::DoNotOptimize(g.nodeConst("n0")->rank);
    }
    state.counters["nodes"] = base.nodeCount();
    state.counters["edges"] = base.edgeCount();
}

void BM_NetworkSimplex(benchmark::State& state) {
    rankCopies(state, rankingGraph(static_cast<int>(state.range(0)), 7));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NetworkSimplex)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_NetworkSimplexClustered(benchmark::State& state) {
    rankCopies(state, clusteredRankingGraph(static_cast<int>(state.range(0)), 7));
}
BENCHMARK(BM_NetworkSimplexClustered)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
