#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "app/reading/read_text.hpp"

namespace {

// n nodes in a ring, each with one more edge two steps ahead.
std::string ring_flowchart(int nodes) {
    std::string text = "flowchart TD\n";
    for (int i = 0; i < nodes; ++i) text += "  n" + std::to_string(i) + "[Node " + std::to_string(i) + "]\n";
    for (int i = 0; i < nodes; ++i) {
        text += "  n" + std::to_string(i) + " --> n" + std::to_string((i + 1) % nodes) + "\n";
        text += "  n" + std::to_string(i) + " -.-> n" + std::to_string((i + 2) % nodes) + "\n";
    }
    return text;
}

// Reads and adopts the text once per iteration, as an edit does.
void read_and_adopt_each(benchmark::State& state, const std::string& text) {
    const app::ReadingOptions options{0, "Bench", "bench.mmd", {}};
    const diagram::parser::IncludeResolver no_includes;
    for (auto _ : state) {
        std::mt19937 random(1);
        app::TextReading reading = app::read_and_adopt_text(text, "bench.mmd", options, random, no_includes);
        benchmark::DoNotOptimize(reading.document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_ReadAndAdoptFlowchart(benchmark::State& state) {
    read_and_adopt_each(state, ring_flowchart(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadAndAdoptFlowchart)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The reader alone, to tell its share of a whole reading.
void BM_ParseFlowchartOnly(benchmark::State& state) {
    const std::string text = ring_flowchart(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto parsed = diagram::parser::flowchart::read_flowchart(text, 0, "");
        benchmark::DoNotOptimize(parsed.graph);
    }
}
BENCHMARK(BM_ParseFlowchartOnly)->Arg(2000)->Unit(benchmark::kMillisecond);

// A Mermaid sequence diagram of n statements over ten participants, with
// notes, activations and a loop every fiftieth statement.
std::string sequence_text(int statements) {
    std::string text = "sequenceDiagram\n";
    for (int i = 0; i < 10; ++i) text += "  participant P" + std::to_string(i) + " as Service " + std::to_string(i) + "\n";
    for (int i = 0; i < statements; ++i) {
        const std::string from = "P" + std::to_string(i % 10);
        const std::string to = "P" + std::to_string((i * 7 + 3) % 10);
        if (i % 50 == 0) text += "  loop Retry " + std::to_string(i) + "\n";
        if (i % 13 == 0) {
            text += "  Note over " + from + ": step " + std::to_string(i) + "\n";
        } else {
            text += "  " + from + "->>+" + to + ": call " + std::to_string(i) + "\n";
            text += "  " + to + "-->>-" + from + ": done\n";
        }
        if (i % 50 == 49) text += "  end\n";
    }
    return text;
}

// The sequence reader through the whole reading and adoption, as an edit runs it.
void BM_ReadAndAdoptSequence(benchmark::State& state) {
    read_and_adopt_each(state, sequence_text(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadAndAdoptSequence)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A paste of lines that are no sequence statements, each one a warning.
void BM_ReadAndAdoptSequenceGarbage(benchmark::State& state) {
    std::string text = "sequenceDiagram\n";
    for (int i = 0; i < state.range(0); ++i) text += "  ?? not a statement " + std::to_string(i) + " ((\n";
    read_and_adopt_each(state, text);
}
BENCHMARK(BM_ReadAndAdoptSequenceGarbage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
