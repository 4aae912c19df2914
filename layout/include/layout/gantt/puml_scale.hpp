#pragma once
// The calendar scale of PlantUML gantt charts: header and footer rows, grid
// lines, coloured, closed and named days, and resource load rows.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/layout/gantt_layout.hpp"
#include "layout/gantt/puml_schedule.hpp"
#include "layout/gantt/work_calendar.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::layout::gantt {

struct PumlTimeAxis {
    std::int64_t first_day = 0;
    std::int64_t last_day = 0;  // inclusive
    float x0 = 0.0f;
    float px_per_day = 16.0f;

    float x_of(std::int64_t moment) const noexcept {
        return static_cast<float>(static_cast<double>(moment - first_day) / kDayMs) * px_per_day + x0;
    }
    float days_from_start(std::int64_t moment) const noexcept {
        return static_cast<float>(static_cast<double>(moment - first_day) / kDayMs);
    }
    float right_x() const noexcept { return x_of(last_day + kDayMs); }
};

namespace puml {

struct ScaleInput {
    const diagram::gantt::GanttDiagramModel* model = nullptr;
    const PumlSchedule* schedule = nullptr;
    const WorkCalendar* calendar = nullptr;
    const PumlTimeAxis* axis = nullptr;
    const ITextMetrics* metrics = nullptr;

    // Coloured day runs, today's colour and closed days.
    void add_day_colours(std::string_view today, GanttLayoutResult& result) const;
};

// 16 px a day at zoom 1, divided down for the coarser print scales.
float day_width(const diagram::gantt::GanttDiagramModel& model);
float scale_rows_bottom(const std::vector<ScaleRow>& rows, float fallback);
float named_days_band_height(const diagram::gantt::GanttDiagramModel& model);

std::vector<ScaleRow> header_rows(const ScaleInput& input, float y);
std::vector<ScaleRow> footer_rows(const ScaleInput& input, float y);
std::vector<float> scale_grid_xs(const ScaleInput& input);
// The week of the year counted within the calendar year of the day.
int week_of_year(std::int64_t day, int week_start, int first_week_min_days);
std::vector<NamedDayLabel> named_day_labels(const ScaleInput& input, float y);
// Stacked from y, which moves below them.
std::vector<ResourceLoadRow> resource_load_rows(const ScaleInput& input, float& y);
// "Build {Alice} {Bob:50%}" unless resource names are hidden.
std::string task_label_with_resources(const diagram::gantt::GanttDiagramModel& model,
                                      const diagram::gantt::GanttTask& task);

}  // namespace puml
}  // namespace diagram::layout::gantt
