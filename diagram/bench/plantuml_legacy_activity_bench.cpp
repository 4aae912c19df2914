/*
 * Times three steps on one generated legacy activity text: reading it, writing its graph back, and
 * applying style statements to the graph. The reader's result feeds the other two, and it is made
 * before their timing loops. The writer gets both the graph and the statements that were read,
 * while the style step changes a graph in place and so needs a fresh copy in each iteration.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "diagram/plantuml/activity_styles.hpp"
#include "diagram/plantuml/legacy_activity.hpp"

// The legacy activity reader and writer on generated documents of conditions,
// guards, notes, partitions and two-line quoted texts; then the activity
// style statements over a large graph with stereotypes.
namespace {

// A round counts as 10 statements but fills 11 lines, because the quoted "wait" text spans two.
// For a count of 1,000 there are 100 rounds, which bring made to 1,001.
std::string legacy_document(std::int64_t count) {
    std::string out = "@startuml\ntitle Generated\n(*) --> \"step 0\"\n";
    std::int64_t made = 1;
    for (std::int64_t c = 0; made < count; ++c) {
        const std::string n = std::to_string(c);
        out += "partition Part" + n + " {\n";
        out += "\"step " + n + "\" --> if \"ready " + n + "\" then\n";
        out += "-->[yes] \"go " + n + "\"\n";
        out += "note right: going " + n + "\n";
        out += "else\n";
        out += "-->[no] \"wait\n" + n + "\" <<slow>>\n";
        out += "endif\n";
        // Names the step that the next round starts from, so the rounds join into one long flow.
        out += "--> \"step " + std::to_string(c + 1) + "\"\n";
        out += "}\n";
        out += "' comment " + n + "\n";
        made += 10;
    }
    out += "\"step last\" --> (*)\n@enduml\n";
    return out;
}

void BM_LegacyActivityRead(benchmark::State& state) {
    const std::string text = legacy_document(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(diagram::parser::plantuml::read_legacy_activity(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_LegacyActivityWrite(benchmark::State& state) {
    const std::string text = legacy_document(state.range(0));
    diagram::parser::plantuml::LegacyActivityReading reading = diagram::parser::plantuml::read_legacy_activity(text);
    // One changed label makes the graph differ from the statements passed beside it, so the writer
    // cannot be timed on an untouched graph. The index needs at least two nodes, which the opening
    // link from (*) to "step 0" is there to supply.
    reading.result.graph.nodes[1].label = "renamed";
    for (auto _ : state) {
        benchmark::DoNotOptimize(diagram::plantuml::write_legacy_activity_text(reading.result.graph, reading.statements));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_ActivityStyleStatements(benchmark::State& state) {
    const std::string text = legacy_document(state.range(0));
    const diagram::DiagramGraph graph = diagram::parser::plantuml::read_legacy_activity(text).result.graph;
    std::vector<std::string> statements = {
        "skinparam activity {\nStartColor green\nBackgroundColor #EEEEFF\nFontSize 12\n}",
        "skinparam conditionStyle InsideDiamond",
        "<style>\nactivityDiagram {\n  arrow { LineColor #333333 }\n  partition { BackgroundColor #FAFAFA }\n}\n</style>",
    };
    // None of the stereotypes tag0 to tag199 occurs in the document, so these 200 statements add
    // matching work without a node to colour. The one pushed after them names <<slow>>, which the
    // "wait" steps carry.
    for (int i = 0; i < 200; ++i) {
        statements.push_back("skinparam activityBackgroundColor<<tag" + std::to_string(i) + ">> red");
    }
    statements.push_back("skinparam activityBorderColor<<slow>> blue");
    for (auto _ : state) {
        // Copying the graph is kept off the clock. Without a new copy, later iterations would
        // style a graph that already has its styles.
        state.PauseTiming();
        diagram::DiagramGraph copy = graph;
        state.ResumeTiming();
        diagram::plantuml::apply_activity_style_statements(copy, statements);
        benchmark::DoNotOptimize(copy);
    }
    state.counters["nodes"] = static_cast<double>(graph.nodes.size());
}

}  // namespace

BENCHMARK(BM_LegacyActivityRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LegacyActivityWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivityStyleStatements)->Arg(10000)->Unit(benchmark::kMillisecond);
