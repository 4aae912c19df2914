/*
 * Measures read_flowchart on the large generated flowchart, once with fixed text and once with a
 * letter changed before each reading.
 */
#include "diagram/mermaid/flowchart_reader.hpp"
#include "tests/mermaid/large_flowchart_text.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ReadFlowchart(benchmark::State& state) {
    const std::string text = diagram::fixtures::make_large_flowchart();
    for (auto _ : state) {
        auto result = diagram::parser::flowchart::read_flowchart(text, 0, "");
        benchmark::DoNotOptimize(result.graph.edges.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadFlowchart)->Unit(benchmark::kMillisecond);

// Every edit is followed by a full reading: the reader keeps nothing between calls.
void BM_ReadAfterOneCharacterEdit(benchmark::State& state) {
    std::string text = diagram::fixtures::make_large_flowchart();
    // The fixture has to contain this label, since the position is used as an index without a
    // check. One search is enough: the edit overwrites only the S and moves nothing.
    const std::size_t at = text.find("Step 1000");
    char c = 'a';
    for (auto _ : state) {
        text[at] = c;
        // Lower-case letters never restore the S, and consecutive passes always differ.
        c = c == 'z' ? 'a' : static_cast<char>(c + 1);
        auto result = diagram::parser::flowchart::read_flowchart(text, 0, "");
        benchmark::DoNotOptimize(result.graph.nodes.data());
    }
}
BENCHMARK(BM_ReadAfterOneCharacterEdit)->Unit(benchmark::kMillisecond);

}  // namespace
