#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "diagram/plantuml/diagram_type.hpp"
#include "diagram/plantuml/preprocess.hpp"

// Kind detection over texts that it must read to the end: no statement
// settles the kind, so every line goes through the probes, the rules and
// the link inference. Ten times the input should cost at most about twelve
// times the time, for many lines and for one long line alike.
namespace {

namespace pp = diagram::parser::plantuml;

// Sequence-style lines with notes, dividers, use-case links, comments and
// unterminated action starts.
std::string many_lines(std::int64_t lines) {
    std::string out = "@startuml\n";
    std::int64_t made = 1;
    for (std::int64_t i = 0; made < lines - 1; ++i) {
        const std::string n = std::to_string(i);
        out += "Alice" + n + " -> Bob : message " + n + "\n";
        out += "note left of Alice" + n + "\n  some text\nend note\n";
        out += "== Phase " + n + " ==\n";
        out += "User" + n + " --> (Login " + n + ")\n";
        out += "' a comment\n";
        out += ":unterminated action " + n + "\n";
        out += "activate Bob\n";
        made += 9;
    }
    out += "@enduml\n";
    return out;
}

// One statement of the given length: names, arrows, parentheses and quoted
// labels in turn, so that every scan of the link inference has work to do.
std::string long_line(std::int64_t length, bool dashes) {
    std::string line;
    if (dashes) {
        line = "a " + std::string(static_cast<std::size_t>(length), '-') + " b";
    } else {
        static const std::string piece = "Ab -- ( x \"l\" --> o (( -[#red y ";
        while (line.size() < static_cast<std::size_t>(length)) line += piece;
        line.resize(static_cast<std::size_t>(length));
    }
    return "@startuml\n" + line + "\n@enduml\n";
}

void run(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(pp::detect_diagram_type(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_DetectManyLines(benchmark::State& state) { run(state, many_lines(state.range(0))); }
void BM_DetectLongLine(benchmark::State& state) { run(state, long_line(state.range(0), false)); }
void BM_DetectLongArrow(benchmark::State& state) { run(state, long_line(state.range(0), true)); }

// The preprocessor check: one "!define" in ten lines, each macro used below.
void BM_PreprocessorWarnings(benchmark::State& state) {
    const std::int64_t lines = state.range(0);
    std::string text = "@startuml\n";
    for (std::int64_t i = 0; i < lines; ++i) {
        const std::string n = std::to_string(i / 10);
        text += i % 10 == 0 ? "!define NAME" + n + " value" + n + "\n" : "class C" + std::to_string(i) + " <<NAME" + n + ">>\n";
    }
    text += "@enduml\n";
    for (auto _ : state) benchmark::DoNotOptimize(pp::collect_preprocessor_warnings(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_DetectManyLines)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectLongLine)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetectLongArrow)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreprocessorWarnings)->Arg(10'000)->Unit(benchmark::kMillisecond);
