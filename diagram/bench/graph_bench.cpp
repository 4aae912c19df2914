/*
 * Times building a graph of 10,000 nodes and 20,000 edges, finding nodes by name, and finding the
 * nodes at both ends of each edge by id. Names and edges come from fixed arithmetic, so each run
 * sees the same graph. The lookup benchmarks build it before their loops and only read it
 * afterwards.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/graph.hpp"

namespace {

constexpr std::uint32_t kNodes = 10000;
constexpr std::uint32_t kEdges = 20000;

std::vector<std::string> node_names() {
    std::vector<std::string> names;
    names.reserve(kNodes);
    for (std::uint32_t i = 0; i < kNodes; ++i) names.push_back("node_" + std::to_string(i));
    return names;
}

diagram::DiagramGraph build(const std::vector<std::string>& names) {
    diagram::DiagramGraph g;
    for (const std::string& name : names) {
        diagram::DiagramNode n;
        n.name = name;
        n.label = name;
        g.add_node(std::move(n));
    }
    for (std::uint32_t i = 0; i < kEdges; ++i) {
        diagram::DiagramEdge e;
        // Ids are taken to start at 1 in insertion order, hence the + 1. Edge 0 joins 1 to 14 and
        // edge 1 joins 2 to 7933; from i = 10,000 the same pairs come round again, so each pair
        // occurs twice.
        e.from = i % kNodes + 1;
        e.to = (i * 7919u + 13u) % kNodes + 1;
        g.add_edge(std::move(e));
    }
    return g;
}

// Lookup order spread over the whole graph, the same on every run.
std::vector<std::string> lookup_order(const std::vector<std::string>& names) {
    std::vector<std::string> order;
    order.reserve(names.size());
    std::uint32_t x = 12345;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Unsigned arithmetic wraps by definition. The first step gives 87628868, which modulo
        // 10,000 picks node_8868. Nothing stops a name from coming up more than once.
        x = x * 1664525u + 1013904223u;
        order.push_back(names[x % names.size()]);
    }
    return order;
}

void BM_BuildGraph(benchmark::State& state) {
    const std::vector<std::string> names = node_names();
    for (auto _ : state) {
        diagram::DiagramGraph g = build(names);
        benchmark::DoNotOptimize(g.nodes.data());
    }
    state.SetItemsProcessed(state.iterations() * (kNodes + kEdges));
}
BENCHMARK(BM_BuildGraph)->Unit(benchmark::kMillisecond);

void BM_FindNodeByName(benchmark::State& state) {
    const std::vector<std::string> names = node_names();
    const diagram::DiagramGraph g = build(names);
    const std::vector<std::string> order = lookup_order(names);
    for (auto _ : state) {
        std::uint64_t sum = 0;
        // The result is dereferenced without a check, which relies on every name in order coming
        // from the list the graph was built from.
        for (const std::string& name : order) sum += g.find_node_by_name(std::string_view(name))->id;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(order.size()));
}
BENCHMARK(BM_FindNodeByName)->Unit(benchmark::kMicrosecond);

void BM_FollowEdges(benchmark::State& state) {
    const diagram::DiagramGraph g = build(node_names());
    for (auto _ : state) {
        std::uint64_t sum = 0;
        for (const diagram::DiagramEdge& e : g.edges) sum += g.find_node(e.from)->id + g.find_node(e.to)->id;
        benchmark::DoNotOptimize(sum);
    }
    // Two lookups per edge, so 40,000 items per pass.
    state.SetItemsProcessed(state.iterations() * kEdges * 2);
}
BENCHMARK(BM_FollowEdges)->Unit(benchmark::kMicrosecond);

}  // namespace
