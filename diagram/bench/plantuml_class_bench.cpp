#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "diagram/plantuml/class_grammar.hpp"

// The PlantUML class grammar on generated diagrams of n statements: classes
// in packages with bodies and inheritance, members by colon, relations that
// name classes of other packages by their simple names, together blocks,
// settings and comments.
namespace {

std::string statements(std::int64_t count) {
    std::string out = "@startuml\nskinparam shadowing false\nleft to right direction\n";
    std::int64_t made = 2;
    for (std::int64_t c = 0; made < count; ++c) {
        const std::string n = std::to_string(c);
        out += "package app.mod" + n + " {\n";
        out += "  class Shape" + n + "<T> <<Entity>> #pink {\n    +area() : double\n    -- more --\n  }\n";
        out += "  class Square" + n + " extends Shape" + n + " implements Api" + n + "\n";
        out += "  Square" + n + " \"1\" *-- \"many\" Side" + n + " : has\n";
        out += "  Side" + n + " ..> Shape" + (c > 0 ? std::to_string(c - 1) : n) + "\n";
        out += "}\n";
        out += "app.mod" + n + ".Square" + n + " : +grow(factor) Square\n";
        out += "together {\n  class Free" + n + "\n}\n";
        out += "' shape " + n + "\n";
        made += 14;
    }
    out += "@enduml\n";
    return out;
}

void BM_PlantumlClassGrammar(benchmark::State& state) {
    const std::string text = statements(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(diagram::parser::plantuml::parse_class_diagram(text));
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

}  // namespace

BENCHMARK(BM_PlantumlClassGrammar)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
