// Reading new-syntax activity text: a long flow of actions, arrows, lanes
// and notes; and the same after an unterminated action near the top with no
// ";" anywhere after it, so that every later action looks for its end too.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "diagram/plantuml/activity_reader.hpp"

namespace {

std::string activity_text(std::int64_t statements, bool unterminated_near_top) {
    std::string text = "@startuml\nstart\n";
    if (unterminated_near_top) text += ":no end here\n";
    const char* end = unterminated_near_top ? "" : ";";
    for (std::int64_t i = 0; i < statements; ++i) {
        switch (i % 8) {
            case 0: text += "|Lane" + std::to_string(i % 5) + "|\n"; break;
            case 1: text += "-> step " + std::to_string(i) + end + "\n"; break;
            case 2: text += "note right: n" + std::to_string(i) + "\n"; break;
            case 3: text += "label l" + std::to_string(i) + "\n"; break;
            default: text += ":action " + std::to_string(i) + end + "\n"; break;
        }
    }
    text += "stop\n@enduml\n";
    return text;
}

void run(benchmark::State& state, bool unterminated) {
    const std::string text = activity_text(state.range(0), unterminated);
    for (auto _ : state) {
        diagram::parser::plantuml::ActivityParseResult r = diagram::parser::plantuml::parse_activity(text);
        benchmark::DoNotOptimize(r.result.graph.nodes.size());
    }
    state.SetComplexityN(state.range(0));
}

void BM_ParseActivity(benchmark::State& state) { run(state, false); }
void BM_ParseActivityUnterminatedNearTop(benchmark::State& state) { run(state, true); }

}  // namespace

// Budget: 1,000 statements within 5 ms; 10,000 within twelve times that.
BENCHMARK(BM_ParseActivity)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ParseActivityUnterminatedNearTop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
