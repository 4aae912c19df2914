#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "diagram/gantt/gantt_text_writer.hpp"
#include "diagram/plantuml/gantt_reader.hpp"
#include "diagram/text/dialect.hpp"

// The PlantUML gantt reader on generated charts of n tasks: sections of
// tasks with durations, starts after other tasks, resources, completion and
// colours; and the same number of tasks written as "->" successor chains,
// where every line adds a clause to a task that the line does not begin with.
namespace {

std::string chart(std::int64_t tasks) {
    std::string out = "@startgantt\nproject starts 2024-01-01\nsaturday are closed\nsunday are closed\n";
    for (std::int64_t i = 0; i < tasks; ++i) {
        const std::string n = std::to_string(i);
        if (i % 50 == 0) out += "-- Phase " + n + " --\n";
        out += "[Task " + n + "] as [T" + n + "] lasts " + std::to_string(1 + i % 9) + " days";
        if (i > 0) out += " and starts 2 days after [T" + std::to_string(i - 1) + "]'s end";
        out += "\n";
        if (i % 3 == 0) out += "[T" + n + "] on {Alice:50%} {Bob} and is " + std::to_string(i % 100) + "% completed\n";
        if (i % 7 == 0) out += "[T" + n + "] is colored in LightBlue/Blue\n";
    }
    out += "@endgantt\n";
    return out;
}

// Chains of ten: the head of each chain names its successor, which then
// names the next one ("[C0] -> [C1]", "[C1] -> [C2]", ...).
std::string successor_chains(std::int64_t tasks) {
    std::string out = "@startgantt\n";
    out += "[C0] lasts 1 day\n";
    for (std::int64_t i = 1; i < tasks; ++i) {
        const std::string n = std::to_string(i);
        out += i % 10 == 0 ? "[C" + n + "] lasts 2 days\n"
                           : "[C" + std::to_string(i - 1) + "] -> [C" + n + "]\n";
    }
    out += "@endgantt\n";
    return out;
}

void run(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(diagram::parser::plantuml::parse_plantuml_gantt(text));
    state.counters["lines"] = static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void BM_PlantumlGanttRead(benchmark::State& state) { run(state, chart(state.range(0))); }

// The chart written back as PlantUML text, the kept lines in place.
std::string written(const std::string& text) {
    const auto read = diagram::parser::plantuml::parse_plantuml_gantt(text);
    const diagram::text::Dialect dialect = diagram::text::Dialect::plantuml;
    return diagram::text::render_document_text(diagram::gantt::write_gantt_text(read.model, dialect),
                                               diagram::text::dialect_profile(dialect), read.model.trivia)
        .text;
}

void write(benchmark::State& state, const std::string& text) {
    const auto read = diagram::parser::plantuml::parse_plantuml_gantt(text);
    const diagram::text::Dialect dialect = diagram::text::Dialect::plantuml;
    for (auto _ : state) {
        benchmark::DoNotOptimize(diagram::text::render_document_text(
            diagram::gantt::write_gantt_text(read.model, dialect), diagram::text::dialect_profile(dialect),
            read.model.trivia));
    }
}

void BM_PlantumlGanttWrite(benchmark::State& state) { write(state, chart(state.range(0))); }
void BM_PlantumlGanttWriteSuccessorChains(benchmark::State& state) { write(state, successor_chains(state.range(0))); }
void BM_PlantumlGanttReread(benchmark::State& state) { run(state, written(chart(state.range(0)))); }
void BM_PlantumlGanttRereadSuccessorChains(benchmark::State& state) {
    run(state, written(successor_chains(state.range(0))));
}

void BM_PlantumlGanttReadSuccessorChains(benchmark::State& state) { run(state, successor_chains(state.range(0))); }

}  // namespace

BENCHMARK(BM_PlantumlGanttRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlantumlGanttReadSuccessorChains)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlantumlGanttWrite)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlantumlGanttWriteSuccessorChains)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlantumlGanttReread)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlantumlGanttRereadSuccessorChains)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
