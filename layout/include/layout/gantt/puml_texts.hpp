#pragma once
// Calendar, duration and task-table texts of PlantUML gantt charts in eight
// built-in languages; an unknown code reads as English.

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/layout/gantt_task_column.hpp"
#include "layout/gantt/puml_schedule.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace diagram::layout::gantt::puml {

std::string duration_text(std::string_view language, std::int64_t seconds);
std::string day_number_text(std::string_view language, std::int32_t day);
std::string month_day_text(std::string_view language, std::int32_t month, std::int32_t day);
std::string two_digit_text(std::int64_t value);
// A calendar date with a project start, else the day number from it.
std::string date_label_text(const diagram::gantt::GanttDiagramModel& model, const PumlSchedule& schedule,
                            std::int64_t moment, bool with_time);
std::string column_cell_text(const diagram::gantt::GanttDiagramModel& model, const PumlSchedule& schedule,
                             TaskColumn column, const diagram::gantt::GanttTask& task, const TaskSpan& span);
std::string column_header_text(const diagram::gantt::GanttDiagramModel& model, TaskColumn column);
std::string month_abbrev_text(std::string_view language, std::int32_t month);
std::string month_name_text(std::string_view language, std::int32_t month);
// weekday: 0 Sunday .. 6 Saturday.
std::string weekday_abbrev_text(std::string_view language, std::int32_t weekday);

// Column titles Task..Duration (0-3), day prefix, day suffix, no-duration
// text and list separator (4-7).
enum class CalendarLabel : std::uint8_t {
    Task = 0, Start = 1, End = 2, Duration = 3, DayPrefix = 4, DaySuffix = 5, NoDuration = 6, ListSeparator = 7,
};
std::string calendar_label_text(std::string_view language, CalendarLabel label);

}  // namespace diagram::layout::gantt::puml
