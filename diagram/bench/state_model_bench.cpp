#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "diagram/statediag/state_hierarchy.hpp"

// The containment questions a drag on the canvas asks once per laid-out
// node.
namespace {

namespace sd = diagram::statediag;

// 500 states in 50 composites, nested five deep in runs; a drag moves ten.
sd::StateDiagramModel dragged_model(std::vector<std::string>& nodes) {
    sd::StateDiagramModel model;
    auto named = [](char letter, int n) { return std::string(1, letter).append(std::to_string(n)); };
    for (int c = 0; c < 50; ++c) {
        sd::CompositeInfo composite;
        composite.id = named('C', c);
        composite.parent = c % 5 == 0 ? std::string("root") : named('C', c - 1);
        for (int k = 0; k < 10; ++k) composite.members.push_back(named('S', c * 10 + k));
        if (c % 5 != 4) composite.members.push_back(named('C', c + 1));
        nodes.push_back(composite.id);
        model.composites.push_back(std::move(composite));
    }
    for (int s = 0; s < 500; ++s) nodes.push_back(named('S', s));
    return model;
}

const sd::StateIdSet kMoved{"S7", "S48", "S123", "S201", "S250", "S333", "S404", "S455", "S480", "S499"};

// As the canvas asks: once per node, through the free function.
void BM_DragAsksEachNode(benchmark::State& state) {
    std::vector<std::string> nodes;
    const sd::StateDiagramModel model = dragged_model(nodes);
    for (auto _ : state) {
        int shifted = 0;
        for (const std::string& node : nodes) shifted += sd::has_descendant_in(node, model, kMoved) ? 1 : 0;
        benchmark::DoNotOptimize(shifted);
    }
}
BENCHMARK(BM_DragAsksEachNode)->Unit(benchmark::kMillisecond);

// One hierarchy per drag frame, asked for every node.
void BM_DragAsksOneHierarchy(benchmark::State& state) {
    std::vector<std::string> nodes;
    const sd::StateDiagramModel model = dragged_model(nodes);
    for (auto _ : state) {
        const sd::StateHierarchy hierarchy(model);
        int shifted = 0;
        for (const std::string& node : nodes) shifted += hierarchy.has_descendant_in(node, kMoved) ? 1 : 0;
        benchmark::DoNotOptimize(shifted);
    }
}
BENCHMARK(BM_DragAsksOneHierarchy)->Unit(benchmark::kMillisecond);

}  // namespace
