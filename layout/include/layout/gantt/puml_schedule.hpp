#pragma once
// PlantUML gantt scheduling: statements replayed in reading order, tasks
// placed on the work calendar, and the summary the layout draws from.

#include "diagram/gantt/gantt_model.hpp"
#include "layout/gantt/work_calendar.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram::layout::gantt {

enum class ConstraintKind : std::uint8_t { Start = 0, End = 1, Duration = 2 };

struct TaskConstraint {
    ConstraintKind kind = ConstraintKind::Start;
    std::int64_t value = 0;  // a moment, or seconds for Duration
};

struct TaskSpan {
    std::int64_t start = 0;
    std::int64_t end = 0;  // exclusive

    friend bool operator==(const TaskSpan&, const TaskSpan&) = default;
};

// The two most recently given constraints, oldest first, and the placed span.
struct TaskSchedule {
    std::vector<TaskConstraint> constraints;
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool resolved = false;
};

struct ResourceLoad {
    std::string name;
    std::unordered_map<std::int64_t, std::int32_t> load_by_day;
};

struct PumlSchedule {
    std::int64_t first_day = 0;
    std::int64_t last_day = 0;
    bool has_project_start = false;
    std::vector<TaskSpan> task_spans;  // by task index over all sections
    std::vector<bool> hidden_tasks;
    std::vector<ResourceLoad> resource_loads;
    std::vector<std::int64_t> separator_days;
    std::int64_t today = 0;
    bool has_today = false;
};

PumlSchedule schedule_plantuml_gantt(const diagram::gantt::GanttDiagramModel& model);
// The day of project_start, else 1970-01-01.
std::int64_t project_start_day(const diagram::gantt::GanttDiagramModel& model);
ResourceLoad& find_or_add_resource_load(std::vector<ResourceLoad>& loads, std::string_view name);

namespace puml {

// ASCII letters lowered; every other byte kept.
std::string lowercase_copy(std::string_view text);

}  // namespace puml

}  // namespace diagram::layout::gantt
