// The layered layout through its door, on generated graphs with about 1.5
// edges per node: random edges that close cycles, and, when asked, a third
// of the nodes in clusters nested three deep.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "lumaret/layout/layered_entry.hpp"

namespace {

using namespace lumaret::layout;

std::string id(char prefix, int n) {
    std::string out(1, prefix);
    out += std::to_string(n);
    return out;
}

LayeredInput generatedInput(int nodes, bool clustered) {
    std::mt19937 rng(7);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<std::uint32_t>(n)); };
    LayeredInput input;
    for (int i = 0; i < nodes; ++i) {
        input.nodes.push_back({id('n', i), 40.0f + pick(60), 20.0f + pick(30)});
    }
    // Mostly forward edges between near nodes, as in real diagrams, with one
    // in six running back.
    for (int i = 0; i < nodes * 3 / 2; ++i) {
        const int v = pick(nodes);
        const int w = std::min(nodes - 1, v + 1 + pick(12));
        if (pick(6) == 0) input.edges.push_back({id('n', w), id('n', v)});
        else input.edges.push_back({id('n', v), id('n', w)});
    }
    if (!clustered) return input;
    const int groups = std::max(1, nodes / 30);
    for (int c = 0; c < groups; ++c) {
        InputGroup group;
        group.id = id('g', c);
        if (c % 3 != 0) group.parent = id('g', c - 1);
        input.groups.push_back(group);
    }
    for (int i = 0; i < nodes / 3; ++i) {
        input.groups[static_cast<std::size_t>(i * groups / (nodes / 3))].members.push_back(id('n', i));
    }
    return input;
}

void BM_ComputeLayout(benchmark::State& state) {
    const LayeredInput input = generatedInput(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        LayeredOutput output = computeLayout(input);
        benchmark::DoNotOptimize(output);
    }
}
// Second argument: 1 with the nested clusters, 0 without.
BENCHMARK(BM_ComputeLayout)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The same graphs with room kept for the orthogonal edge router: wider
// nodes, straightened lanes, edge ends and track-sized rank gaps.
void BM_ComputeLayoutWithRouterReserve(benchmark::State& state) {
    LayeredInput input = generatedInput(static_cast<int>(state.range(0)), state.range(1) != 0);
    input.options.routerReserve = RouterTrackReserve{10, 8, 10, 4, 8};
    for (auto _ : state) {
        LayeredOutput output = computeLayout(input);
        benchmark::DoNotOptimize(output);
    }
}
BENCHMARK(BM_ComputeLayoutWithRouterReserve)
    ->ArgsProduct({{100, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
