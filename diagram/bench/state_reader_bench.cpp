/*
 * Times parse_state_diagram on two generated texts. Each text is complete before run starts its
 * loop, and run reports a line count beside the byte rate, so the cost per line can be compared
 * between sizes and between the two kinds of text.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "diagram/statediag/state_reader.hpp"

// The Mermaid state reader on a generated diagram of composites (20 lines
// each, with transitions, descriptions, regions, notes and styles), and on
// a paste that is no state text (a warning for most lines).
namespace {

std::string composites(std::int64_t count) {
    std::string out = "stateDiagram-v2\n  direction LR\n";
    for (std::int64_t c = 0; c < count; ++c) {
        const std::string n = std::to_string(c);
        const std::string s = "S" + n + "_";
        out += "  state C" + n + " {\n";
        out += "    [*] --> " + s + "a\n";
        for (int k = 0; k < 5; ++k) {
            // The five steps chain six states: k = 0 gives a --> b and k = 4 gives e --> f.
            out += "    " + s + char('a' + k) + " --> " + s + char('b' + k) + " : step " + std::to_string(k) + "\n";
        }
        out += "    " + s + "a : first " + n + "\n";
        // A second description for the same state, so the reader has to deal with a repeated one.
        out += "    " + s + "a : second\n";
        out += "    --\n";
        // The classes hot and warm are used, but the text holds no classDef for them.
        out += "    " + s + "x:::hot --> " + s + "y\n";
        out += "    state \"Described " + n + "\" as " + s + "d\n";
        out += "    " + s + "y --> [*]\n";
        out += "    note right of " + s + "x : remark " + n + "\n";
        // Both states were first named above the divider, so this line refers from the second
        // region back to the first.
        out += "    " + s + "f --> " + s + "a\n";
        out += "  }\n";
        out += "  class " + s + "a warm\n";
        out += "  style " + s + "b fill:#f00\n";
        // Points at a composite declared further down, except for the last seven, which wrap
        // round: of 50, C45 goes to C2.
        out += "  C" + n + " --> C" + std::to_string((c + 7) % count) + "\n";
        out += "  %% composite " + n + "\n";
    }
    return out;
}

std::string paste(std::int64_t lines) {
    std::string out = "stateDiagram-v2\n";
    for (std::int64_t i = 0; i < lines; ++i) out += "| some pasted " + std::to_string(i) + " text, not: a statement\n";
    return out;
}

void run(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(diagram::parser::statediag::parse_state_diagram(text, 0, ""));
    // Counts newlines; 50 composites and the two header lines give 1,002.
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_StateReaderComposites(benchmark::State& state) { run(state, composites(state.range(0))); }
void BM_StateReaderPaste(benchmark::State& state) { run(state, paste(state.range(0))); }

}  // namespace

BENCHMARK(BM_StateReaderComposites)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StateReaderPaste)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
