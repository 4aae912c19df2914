#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "diagram/sequence/plantuml_sequence_reader.hpp"

// The PlantUML sequence reader on generated texts: declarations in boxes,
// messages with markers and labels, fragments, notes and refs; then the same
// with a note near the top that never closes, as while the user is typing.
namespace {

std::string statements(std::int64_t count, bool open_note) {
    std::string out = "@startuml\n";
    if (open_note) out += "note over P0\n";
    std::int64_t made = 0;
    for (std::int64_t c = 0; made < count; ++c) {
        const std::string n = std::to_string(c);
        out += "box \"Group " + n + "\" #LightBlue\n";
        out += "participant P" + n + " as \"Part " + n + "\" #red\n";
        out += "end box\n";
        out += "P" + n + " -> Q" + n + " ++ : call " + n + "\n";
        out += "alt ok " + n + "\n";
        out += "  Q" + n + " --> P" + n + " -- : reply\n";
        out += "else failure\n";
        out += "  note right of Q" + n + " : failed\n";
        out += "end\n";
        out += "ref over P" + n + ", Q" + n + " : details\n";
        made += 10;
    }
    out += "@enduml\n";
    return out;
}

void run(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(diagram::parser::plantuml::sequence_grammar::parse_sequence_document(text));
    }
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_PlantumlSequenceRead(benchmark::State& state) { run(state, statements(state.range(0), false)); }
void BM_PlantumlSequenceReadOpenNote(benchmark::State& state) { run(state, statements(state.range(0), true)); }

}  // namespace

BENCHMARK(BM_PlantumlSequenceRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlantumlSequenceReadOpenNote)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
