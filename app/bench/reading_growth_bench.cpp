/*
 * Generates texts of a chosen size by repeating a short unit, then times how long reading or
 * checking them takes. All the cases run at the same three sizes, so the growth of the time can be
 * compared with the growth of the input.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <string_view>

#include "app/reading/read_text.hpp"

// Whole readings of inputs that once took time growing faster than their
// size, at 4, 16 and 64 KiB.
namespace {

// Adds whole units only, so the result may fall short of size by less than one unit, and exceeds
// it only if head and tail alone do. Head 13 and unit 4 at 4096 give 1020 units and 4093 bytes.
// The unit must not be empty, or the loop would not end.
std::string repeated(std::string_view head, std::string_view unit, std::size_t size, std::string_view tail = {}) {
    std::string out(head);
    while (out.size() + unit.size() + tail.size() <= size) out += unit;
    out += tail;
    return out;
}

void read_all(benchmark::State& state, const std::string& text, const std::string& path) {
    const app::ReadingOptions options{0, "Bench", path, {}};
    const diagram::parser::IncludeResolver no_includes;
    for (auto _ : state) {
        // Seeded afresh in each iteration, so every reading draws the same random numbers.
        std::mt19937 random(1);
        app::TextReading reading = app::read_and_adopt_text(text, path, options, random, no_includes);
        benchmark::DoNotOptimize(reading.document);
    }
    // Throughput stays about level while time is linear in the size, and drops when it grows
    // faster.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// No closing marker, so the whole file is front matter.
void BM_ReadUnterminatedFrontMatter(benchmark::State& state) {
    read_all(state, repeated("---\na: \"x\n", "b\n", static_cast<std::size_t>(state.range(0))), "bench.mmd");
}

// A quote left open runs to the closing marker.
void BM_ReadFrontMatterUnclosedQuote(benchmark::State& state) {
    read_all(state, repeated("---\na: \"x\n", "b\n", static_cast<std::size_t>(state.range(0)), "---\nflowchart TD\nA\n"),
             "bench.mmd");
}

// Gantt charts are checked, not adopted.
void BM_CheckGanttShortStatements(benchmark::State& state) {
    const std::string text = repeated("gantt\n", "s\n", static_cast<std::size_t>(state.range(0)));
    const diagram::parser::IncludeResolver no_includes;
    for (auto _ : state) benchmark::DoNotOptimize(app::check_text(text, "bench.mmd", no_includes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// In Mermaid, > after a node name opens a shape that ] closes, and no ] ever comes.
void BM_ReadFlowchartUnclosedShapes(benchmark::State& state) {
    read_all(state, repeated("flowchart TD\n", "B>x\n", static_cast<std::size_t>(state.range(0))), "bench.mmd");
}

// Each size is four times the one before, so linear work takes about 4 times as long per step and
// quadratic work about 16 times.
#define GROWTH(name) BENCHMARK(name)->Arg(4 << 10)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond)
GROWTH(BM_ReadUnterminatedFrontMatter);
GROWTH(BM_ReadFrontMatterUnclosedQuote);
GROWTH(BM_CheckGanttShortStatements);
GROWTH(BM_ReadFlowchartUnclosedShapes);

}  // namespace
