/*
 * Times render_gantt_chart on a layout filled in by hand, so no layout engine takes part. chart()
 * fills the layout and adds matching sections and a title to the model; the benchmark then draws
 * both into a recording that is cleared before each pass. The chart is set up once, outside the
 * timed loop.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "diagram/render/gantt_render.hpp"
#include "../tests/support/recorded_drawing.hpp"

namespace {

using namespace diagram;

std::string named(std::string_view prefix, std::uint64_t n) {
    std::string out(prefix);
    out += std::to_string(n);
    return out;
}

// 1,000 tasks in 50 sections over a year, each depending on the one before.
layout::gantt::GanttLayoutResult chart(gantt::GanttDiagramModel& model) {
    layout::gantt::GanttLayoutResult l;
    l.origin_x = 150;
    l.px_per_day = 4;
    l.chart_right = 150 + 365 * 4;
    l.grid_top = 60;
    l.milestone_half_size = 10;
    l.tick_label_width = 60;
    l.axis_label_y = 40;
    l.title_box = {0, 0, l.chart_right, 30};
    // Ticks lie 28 units apart, seven days at 4 units each. The last is at 150 + 51 * 28 = 1578,
    // left of chart_right at 1610.
    for (int week = 0; week < 52; ++week) l.axis_ticks.push_back({150.0f + week * 28.0f, named("W", week)});
    float y = 60;
    std::uint64_t index = 0;
    for (int s = 0; s < 50; ++s) {
        model.sections.emplace_back();
        layout::gantt::GanttSectionLayout section;
        section.name = named("Section ", s);
        section.label_box = {0, y, 140, 20 * 24.0f};
        section.band_box = {0, y, l.chart_right, 20 * 24.0f};
        for (int t = 0; t < 20; ++t, ++index) {
            layout::gantt::GanttBarLayout bar;
            bar.task_id = named("t", index);
            bar.display_label = named("Task ", index);
            bar.label_width = 50;
            // Start positions repeat after 300 tasks, which keeps the bars inside the chart: the
            // furthest starts at 150 + 299 * 4 = 1346 and ends at 1386.
            const float x = 150.0f + static_cast<float>(index % 300) * 4.0f;
            bar.box = {x, y + 2, 40, 20};
            bar.progress_x = x + 20;
            bar.milestone = t == 19;
            // Cycles through 0 to 7, each combination of the lowest three bits.
            bar.flags = static_cast<std::uint8_t>(index % 8);
            section.bars.push_back(bar);
            // The first task has no predecessor, and index is unsigned, so index - 1 would wrap
            // round there.
            if (index > 0) l.links.push_back({index - 1, index, glm::vec4(0.0f), false, true, false});
            y += 24;
        }
        l.sections.push_back(section);
    }
    l.grid_bottom_lines = y;
    l.grid_bottom = y + 20;
    model.title = "Plan";
    return l;
}

void BM_RenderGanttChart(benchmark::State& state) {
    gantt::GanttDiagramModel model;
    const layout::gantt::GanttLayoutResult layout = chart(model);
    render::GanttRenderStyle style;
    // style keeps the address of this vector, so it must live as long as the loop.
    std::vector<const layout::gantt::GanttBarLayout*> task_index;
    style.task_index = &task_index;
    diagram_test::Recording r;
    render::RenderViewport view;
    view.export_mode = true;
    for (auto _ : state) {
        r.clear();
        render::render_gantt_chart(r.context, model, layout, style, view, 0, render::VisibleArea{});
        benchmark::DoNotOptimize(r.list.commands.data());
    }
}
BENCHMARK(BM_RenderGanttChart)->Unit(benchmark::kMillisecond);

}  // namespace
