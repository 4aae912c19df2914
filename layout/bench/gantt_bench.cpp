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
        if (i == 0 || i % 5 != 0) {
            text += i == 0 ? ", 2024-01-01" : ", after t" + std::to_string(i - 1);
        } else {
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

}  // namespace
