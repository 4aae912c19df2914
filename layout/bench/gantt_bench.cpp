/*
 * Times compute_gantt_layout on two generated models: one parsed from Mermaid text, the other
 * filled in directly as a PlantUML model. Generating and parsing happen before the loop, so the
 * result covers the layout alone. Both pass the same fixed time string, so the outcome does not
 * depend on the day of the run.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "diagram/mermaid/gantt_reader.hpp"
#include "layout/gantt/gantt_layout_entry.hpp"

namespace {

using namespace diagram::layout::gantt;

// Sections of 20 tasks; each task follows the one before, every fifth is
// dated, every seventh is a milestone; weekends and a holiday are excluded.
std::string generated_mermaid_gantt(int tasks) {
    std::string text = "gantt\ndateFormat YYYY-MM-DD\nexcludes weekends 2024-12-25\n";
    for (int i = 0; i < tasks; ++i) {
        if (i % 20 == 0) text += "section Phase " + std::to_string(i / 20) + "\n";
        text += "Task " + std::to_string(i) + " :t" + std::to_string(i);
        if (i % 7 == 6) text += ", milestone";
        // Task 0 has no predecessor to follow and gets the fixed date that starts the chain; the
        // other multiples of five are dated in the branch below.
        if (i == 0 || i % 5 != 0) {
            text += i == 0 ? ", 2024-01-01" : ", after t" + std::to_string(i - 1);
        } else {
            // The month stays within 1 to 9, so the written zero always gives two digits, and the
            // day falls on 10 or 15 because i is a multiple of five. Task 25 gets 2024-08-15 and
            // lasts two days.
            text += ", 2024-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10);
        }
        text += ", " + std::to_string(1 + i % 4) + "d\n";
    }
    return text;
}

void BM_MermaidGanttLayout(benchmark::State& state) {
    const auto parsed = diagram::parser::gantt::parse_gantt(generated_mermaid_gantt(static_cast<int>(state.range(0))));
    const GanttLayoutConfig config;
    for (auto _ : state) {
        GanttLayoutResult result = compute_gantt_layout(parsed.model, config, "2024-03-01T12:00:00");
        benchmark::DoNotOptimize(result.sections);
    }
}
BENCHMARK(BM_MermaidGanttLayout)->Arg(1000)->Unit(benchmark::kMillisecond);

// Weekends closed; each task follows the one before, with one of five
// resources at 50 or 100 %, every tenth pausing on Wednesdays.
diagram::gantt::GanttDiagramModel generated_plantuml_gantt(int tasks) {
    using namespace diagram::gantt;
    GanttDiagramModel m;
    m.notation = GanttNotation::PlantUml;
    m.project_start = "2024-01-01";
    // One counter runs through the whole model, so each statement gets a higher number than those
    // before it: the two closed days take 1 and 2, task 0 takes 3 to 5 for duration, resource and
    // pause, and task 1 goes on from 6.
    std::int32_t ordinal = 0;
    for (int w : {0, 6}) m.day_states.push_back({"", "", w, false, "", ++ordinal});
    for (int i = 0; i < tasks; ++i) {
        // Task 0 opens the first section, so back() below has one to add to.
        if (i % 20 == 0) m.sections.push_back({"Phase " + std::to_string(i / 20), "s" + std::to_string(i / 20), {}});
        GanttTask t;
        t.id = "t" + std::to_string(i);
        t.label = "Task " + std::to_string(i);
        t.duration = {{DurationUnit::Day, static_cast<double>(1 + i % 4)}};
        t.duration_ordinal = ++ordinal;
        if (i > 0) {
            GanttDependency after;
            after.task = "t" + std::to_string(i - 1);
            after.at_end = true;
            after.ordinal = ++ordinal;
            t.dependencies.push_back(after);
        }
        // Every third task, from task 0 on, takes its resource at 50, the others at 100.
        t.resources.push_back({"R" + std::to_string(i % 5), i % 3 == 0 ? 50 : 100, ++ordinal});
        if (i % 10 == 0) t.pauses.push_back({"wednesday", ++ordinal});
        m.sections.back().tasks.push_back(std::move(t));
    }
    return m;
}

void BM_PlantUmlGanttLayout(benchmark::State& state) {
    const diagram::gantt::GanttDiagramModel model = generated_plantuml_gantt(static_cast<int>(state.range(0)));
    const GanttLayoutConfig config;
    for (auto _ : state) {
        GanttLayoutResult result = compute_gantt_layout(model, config, "2024-03-01T12:00:00");
        benchmark::DoNotOptimize(result.sections);
    }
}
BENCHMARK(BM_PlantUmlGanttLayout)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
