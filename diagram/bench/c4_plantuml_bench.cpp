/*
 * Times parse_c4_plantuml on text generated before the timed loop, so only the parsing counts. One
 * generator builds mixed statements, the other a uniform list of systems and relations; both
 * benchmarks pass their text to run, which parses the same string in every iteration and reports
 * line count and throughput. Each benchmark runs at two sizes, ten times apart, to show how the
 * cost grows.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "diagram/c4/c4_plantuml_reader.hpp"

// The C4-PlantUML reader on generated diagrams: boundaries holding
// elements of several kinds, relationship macros and arrows, properties,
// tags and comments; then a flat diagram of n elements and n relations.
namespace {

std::string statements(std::int64_t count) {
    std::string out = "@startuml\n!include <C4/C4_Container>\nAddElementTag(\"hot\", $bgColor=\"#ff0000\")\n";
    std::int64_t made = 0;
    // A round writes ten lines and adds ten to made, so 1,000 gives 100 rounds; a count that is no
    // multiple of ten is rounded up to a whole round.
    for (std::int64_t c = 0; made < count; ++c) {
        const std::string n = std::to_string(c);
        out += "System_Boundary(b" + n + ", \"Group " + n + "\") {\n";
        out += "  Container(api" + n + ", \"API " + n + "\", \"Go\", \"Serves\", $tags=\"hot\")\n";
        out += "  ContainerDb(db" + n + ", \"Orders " + n + "\", \"SQL\")\n";
        out += "}\n";
        out += "' group " + n + "\n";
        out += "AddProperty(\"owner\", \"team " + n + "\")\n";
        out += "Person(u" + n + ", \"User " + n + "\")\n";
        out += "Rel(u" + n + ", api" + n + ", \"Uses\", \"HTTPS\")\n";
        out += "api" + n + " --> db" + n + " : stores\n";
        // The target is declared in the following round, so the name is used before its
        // declaration; in the last round it stays undeclared.
        out += "Rel_R(api" + n + ", db" + std::to_string(c + 1) + ", \"Copies\")\n";
        made += 10;
    }
    out += "@enduml\n";
    return out;
}

std::string flat(std::int64_t count) {
    std::string out = "@startuml\n!include <C4/C4_Context>\n";
    for (std::int64_t i = 0; i < count; ++i) out += "System(s" + std::to_string(i) + ", \"System\")\n";
    for (std::int64_t i = 0; i < count; ++i) {
        // Spreads the targets over the whole list: with 200 elements, number 199 points to 1394 %
        // 200 = 194. As 7 shares no factor with 200 or 2,000, every element is a target exactly
        // once.
        out += "Rel(s" + std::to_string(i) + ", s" + std::to_string((i * 7 + 1) % count) + ", \"Calls\")\n";
    }
    out += "@enduml\n";
    return out;
}

void run(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(diagram::parser::plantuml::parse_c4_plantuml(text));
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_C4PlantumlRead(benchmark::State& state) { run(state, statements(state.range(0))); }
void BM_C4PlantumlReadFlat(benchmark::State& state) { run(state, flat(state.range(0))); }

}  // namespace

BENCHMARK(BM_C4PlantumlRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_C4PlantumlReadFlat)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);
