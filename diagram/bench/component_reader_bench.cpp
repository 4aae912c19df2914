/*
 * Times read_component_diagram on two kinds of text: well-formed statements, and openers that are
 * never closed. Both texts are generated outside the timed loop and go through run, which parses
 * the same string in each pass and reports lines and bytes.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "diagram/plantuml/component_reader.hpp"

// The use-case and component reader on generated texts: groups, declarations
// of several kinds, links with labels and notes; then a text full of
// unclosed "[" and note openers, as while the user is typing.
namespace {

std::string statements(std::int64_t count) {
    std::string out = "@startuml\n";
    std::int64_t made = 0;
    // Ten lines a round: 1,000 gives 100 rounds, and other counts round up to a full round.
    for (std::int64_t c = 0; made < count; ++c) {
        const std::string n = std::to_string(c);
        out += "package P" + n + " {\n";
        out += "  [Front " + n + "] as F" + n + " <<web>> #lightblue\n";
        out += "  node N" + n + "\n";
        out += "}\n";
        out += "actor U" + n + "\n";
        out += "usecase (Log in " + n + ") as L" + n + "\n";
        out += "U" + n + " --> L" + n + " : uses\n";
        // The arrow points left, so this line covers a reversed direction together with labels at
        // both ends.
        out += "F" + n + " \"1\" <-- \"many\" N" + n + "\n";
        out += "note right of F" + n + " : the front\n";
        out += "' comment " + n + "\n";
        made += 10;
    }
    out += "@enduml\n";
    return out;
}

std::string unclosed(std::int64_t count) {
    std::string out = "@startuml\n";
    for (std::int64_t i = 0; i < count; ++i) {
        // Even lines open a bracket, odd ones a note without text or end. A reader that searched
        // for the end from every opener would scan the rest of the text each time; going from
        // 1,000 to 10,000 lines would then cost about a hundred times as much instead of ten.
        out += i % 2 == 0 ? "[open" + std::to_string(i) + "\n" : "note left of X" + std::to_string(i) + "\n";
    }
    out += "@enduml\n";
    return out;
}

void run(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(diagram::parser::plantuml::read_component_diagram(text));
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_ComponentRead(benchmark::State& state) { run(state, statements(state.range(0))); }
void BM_ComponentReadUnclosed(benchmark::State& state) { run(state, unclosed(state.range(0))); }

}  // namespace

BENCHMARK(BM_ComponentRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComponentReadUnclosed)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
