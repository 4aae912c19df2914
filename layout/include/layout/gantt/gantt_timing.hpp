#pragma once
// Mermaid gantt timing: the anchor date, the calendar of excluded days and
// every task's start and end in days from the anchor.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/parser/parse_error.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::layout::gantt {

struct GanttCalendar {
    std::uint8_t weekday_mask = 0;  // bit n: weekday n excluded (0 Sunday)
    std::vector<std::string> excluded_dates;  // "YYYY-MM-DD"
    std::vector<std::string> included_dates;  // never excluded
};

struct GanttTaskTiming {
    float start_day = 0.0f;
    float end_day = 0.0f;
    bool start_known = false;
    bool end_known = false;
};

// PlantUML: the print range's start, else the project start, else
// 1970-01-01. Mermaid: the earliest readable start date, else 2024-01-01.
std::string gantt_anchor_date(const diagram::gantt::GanttDiagramModel& model);
// Fractional days when both read as dates and times; else whole days.
float days_between_dates(std::string_view from, std::string_view to);
GanttCalendar build_gantt_calendar(const diagram::gantt::GanttDiagramModel& model);
bool is_excluded_day(std::int64_t moment, const GanttCalendar& calendar);
// Excluded days inside the span push the end later. The walk gives up after
// a long run of excluded days (a calendar that excludes every day) and
// after a bounded number of days in all.
float task_duration_days(const diagram::gantt::GanttTask& task, std::string_view anchor, const GanttCalendar& calendar,
                         bool inclusive_end, float start_day);
// One timing per task in the order of all tasks of all sections. Tasks
// whose constraints never resolve (a cycle, an unknown task) fall back to
// day 0 and their duration, with a warning naming them in `diagnostics`.
std::vector<GanttTaskTiming> resolve_task_timings(const diagram::gantt::GanttDiagramModel& model,
                                                  std::string_view anchor, const GanttCalendar& calendar,
                                                  std::vector<parser::ParseError>* diagnostics = nullptr);

}  // namespace diagram::layout::gantt
