#include "diagram/mermaid/flowchart_reader.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// 2,000 nodes with bracket labels in 20 subgraphs and 4,000 edges.
std::string make_flowchart() {
    std::string text = "flowchart LR\n";
    constexpr int kNodes = 2000;
    for (int s = 0; s < 20; ++s) {
        text += "subgraph group" + std::to_string(s) + " [Group " + std::to_string(s) + "]\n";
        for (int i = s * 100; i < (s + 1) * 100; ++i) {
            text += "  n" + std::to_string(i) + "[Step " + std::to_string(i) + "]\n";
        }
        text += "end\n";
    }
    for (int i = 0; i < kNodes; ++i) {
        text += "n" + std::to_string(i) + " --> n" + std::to_string((i + 1) % kNodes) + "\n";
        text += "n" + std::to_string(i) + " -.->|jump| n" + std::to_string((i * 7 + 3) % kNodes) + " %% note\n";
    }
    text += "classDef hot fill:#f00,stroke:#333\nclass n1,n2,n3 hot\nlinkStyle 0 stroke:red\n";
    return text;
}

void BM_ReadFlowchart(benchmark::State& state) {
    const std::string text = make_flowchart();
    for (auto _ : state) {
        auto result = diagram::parser::flowchart::read_flowchart(text, 0, "");
        benchmark::DoNotOptimize(result.graph.edges.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadFlowchart)->Unit(benchmark::kMillisecond);

// Every edit is followed by a full reading: the reader keeps nothing between calls.
void BM_ReadAfterOneCharacterEdit(benchmark::State& state) {
    std::string text = make_flowchart();
    const std::size_t at = text.find("Step 1000");
    char c = 'a';
    for (auto _ : state) {
        text[at] = c;
        c = c == 'z' ? 'a' : static_cast<char>(c + 1);
        auto result = diagram::parser::flowchart::read_flowchart(text, 0, "");
        benchmark::DoNotOptimize(result.graph.nodes.data());
    }
}
BENCHMARK(BM_ReadAfterOneCharacterEdit)->Unit(benchmark::kMillisecond);

}  // namespace
