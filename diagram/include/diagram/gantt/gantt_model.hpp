#pragma once
// One gantt chart, read from Mermaid or PlantUML text: settings, calendar
// statements, sections and tasks, and the canvas edits on them. A plain
// value: tasks refer to each other by id text.

#include "diagram/gantt/gantt_dates.hpp"
#include "diagram/gantt/gantt_text.hpp"
#include "diagram/layout/gantt_task_column.hpp"
#include "diagram/text/body_plan_tables.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "diagram/text/keyword_tables.hpp"

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram::gantt {

enum class GanttNotation : std::uint8_t { Mermaid = 0, PlantUml = 1 };

enum class PrintScale : std::uint8_t { Daily = 0, Weekly = 1, Monthly = 2, Quarterly = 3, Yearly = 4 };

enum class WeekNumbering : std::uint8_t { Default = 0, WithCalendarDate = 1, NumberedFrom = 2 };

// How a task's end is given; other values use the length parts too.
enum class TaskEndKind : std::int32_t {
    Length = 0,  // the length parts
    Date = 1,    // end_text
};

// How a task's start is given.
enum class TaskStartKind : std::int32_t {
    Date = 0,         // start_text
    AfterTasks = 1,   // the start-constraining dependencies
    Fresh = 2,        // none set by the reader: day 0
    AfterPrevious = 3,
};

inline constexpr std::uint8_t kTaskDone = 1;
inline constexpr std::uint8_t kTaskActive = 2;
inline constexpr std::uint8_t kTaskCritical = 4;
inline constexpr std::uint8_t kTaskMilestone = 8;

struct GanttDurationPart {
    DurationUnit unit = DurationUnit::Day;
    double amount = 0;

    friend bool operator==(const GanttDurationPart&, const GanttDurationPart&) = default;
};

enum class ConstrainedEnd : std::uint8_t { Start = 0, End = 1 };

// A moment relative to another task's start or end, or to day 0 when `task`
// is empty, and which end of this task it constrains.
struct GanttDependency {
    std::string task;
    bool at_end = false;
    ConstrainedEnd constrains = ConstrainedEnd::Start;
    std::int32_t days = 0;
    std::int32_t weeks = 0;
    bool working_days = false;
    std::string link_style;
    bool happens = false;
    std::int32_t ordinal = 0;

    friend bool operator==(const GanttDependency&, const GanttDependency&) = default;
};

struct GanttResourceAssignment {
    std::string resource;
    std::int32_t load_percent = 100;
    std::int32_t ordinal = 0;

    friend bool operator==(const GanttResourceAssignment&, const GanttResourceAssignment&) = default;
};

struct GanttTaskLink {
    std::string url;
    std::int32_t ordinal = 0;

    friend bool operator==(const GanttTaskLink&, const GanttTaskLink&) = default;
};

struct GanttPause {
    std::string day;  // a weekday name or a date
    std::int32_t ordinal = 0;

    friend bool operator==(const GanttPause&, const GanttPause&) = default;
};

// Days given as a date range (`to` empty for one day) or, with `weekday`
// 0..6, as a weekday; `weekday` is negative for the date form.
struct GanttDayState {
    std::string from;
    std::string to;
    std::int32_t weekday = -1;
    bool open = false;
    std::string task;  // empty: all tasks
    std::int32_t ordinal = 0;

    friend bool operator==(const GanttDayState&, const GanttDayState&) = default;
};

struct GanttColouredDays {
    std::string from;
    std::string to;
    std::int32_t weekday = -1;
    std::string colour;

    friend bool operator==(const GanttColouredDays&, const GanttColouredDays&) = default;
};

struct GanttNamedDays {
    std::string from;
    std::string to;
    std::string name;

    friend bool operator==(const GanttNamedDays&, const GanttNamedDays&) = default;
};

struct GanttResourceOff {
    std::string resource;
    std::string from;
    std::string to;
    std::int32_t ordinal = 0;

    friend bool operator==(const GanttResourceOff&, const GanttResourceOff&) = default;
};

struct GanttColumnVisibility {
    layout::gantt::puml::TaskColumn column = layout::gantt::puml::TaskColumn::Task;
    bool shown = false;

    friend bool operator==(const GanttColumnVisibility&, const GanttColumnVisibility&) = default;
};

struct GanttTask {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    GanttTask() = default;
    GanttTask(const GanttTask&);
    GanttTask(GanttTask&&) noexcept;
    GanttTask& operator=(const GanttTask&);
    GanttTask& operator=(GanttTask&&) noexcept;
    ~GanttTask();

    std::string id;
    std::string key;
    std::string label;
    std::uint8_t tags = 0;
    bool vert = false;
    TaskStartKind start_kind = TaskStartKind::Fresh;
    std::string start_text;
    std::int32_t start_ordinal = 0;
    TaskEndKind end_kind = TaskEndKind::Length;
    std::vector<GanttDurationPart> duration;
    std::string end_text;
    std::int32_t duration_ordinal = 0;
    std::int32_t end_ordinal = 0;
    std::vector<GanttDependency> dependencies;
    std::int32_t completion = -1;
    std::string colour;
    std::vector<GanttResourceAssignment> resources;
    std::vector<GanttTaskLink> links;
    std::string click_callback;
    std::vector<GanttPause> pauses;
    std::string note;
    bool deleted = false;
    std::string same_row_as;
    std::int32_t completion_ordinal = 0;
    std::int32_t colour_ordinal = 0;
    std::int32_t deleted_ordinal = 0;
    std::int32_t same_row_ordinal = 0;
    std::int32_t note_ordinal = 0;

    // Whether the tags share a bit with the mask.
    bool has_flag(std::uint8_t mask) const noexcept { return (tags & mask) != 0; }
    bool milestone() const noexcept { return (tags & kTaskMilestone) != 0; }
    bool has_end_constraint() const noexcept;

    friend bool operator==(const GanttTask&, const GanttTask&) = default;
};

struct GanttSection {
    std::string name;  // empty: the implicit section before the first "section"
    std::string key;
    std::vector<GanttTask> tasks;

    friend bool operator==(const GanttSection&, const GanttSection&) = default;
};

struct GanttDiagramModel {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    GanttDiagramModel() = default;
    GanttDiagramModel(const GanttDiagramModel&);
    GanttDiagramModel(GanttDiagramModel&&) noexcept;
    GanttDiagramModel& operator=(const GanttDiagramModel&);
    GanttDiagramModel& operator=(GanttDiagramModel&&) noexcept;
    ~GanttDiagramModel();

    GanttNotation notation = GanttNotation::Mermaid;
    std::string title;
    std::string acc_title;
    std::string acc_descr;
    std::string date_format;  // empty: "YYYY-MM-DD"
    std::string axis_format;
    std::string tick_interval;
    std::int32_t week_start = 0;  // 0 Sunday .. 6 Saturday
    std::int32_t weekend_start = 6;
    bool inclusive_end_dates = false;
    bool top_axis = false;
    std::vector<GanttExclusion> excludes;
    std::vector<std::string> includes;
    std::string project_start;
    std::string today;
    bool today_marker_visible = true;
    std::string today_marker_style;
    std::string today_colour;
    PrintScale print_scale = PrintScale::Daily;
    WeekNumbering week_numbering = WeekNumbering::Default;
    std::int32_t week_numbering_from = 1;
    std::int32_t first_week_min_days = 4;
    std::int32_t zoom = 1;  // below 1 counts as 1
    std::string print_from;
    std::string print_to;
    std::vector<GanttDayState> day_states;
    std::vector<GanttColouredDays> coloured_days;
    std::vector<GanttNamedDays> named_days;
    std::vector<GanttResourceOff> resource_off_days;
    std::vector<GanttDependency> separators;
    std::string language;
    bool hide_footbox = false;
    bool hide_resource_names = false;
    bool hide_resource_footbox = false;
    std::vector<GanttColumnVisibility> column_visibility;
    plantuml::DiagramDecorations decorations;
    std::vector<std::string> style_lines;
    std::string front_matter;
    std::vector<GanttSection> sections;
    std::vector<parser::DirectiveRecord> directives;
    // Where the reading found statements that a rewrite would move: the
    // writers put them back there.
    std::vector<text::StatementPlace> statement_places;
    // The comments and blank lines of the text, tied to statement keys.
    text::Trivia trivia;
    // The name after "@startgantt"; empty when none.
    std::string diagram_name;
    // The today marker's stroke pieces of its style text, when given.
    std::optional<glm::vec4> today_marker_stroke;
    std::optional<float> today_marker_stroke_width;
    std::optional<float> today_marker_opacity;

    bool is_plantuml() const noexcept { return notation == GanttNotation::PlantUml; }

    // First match in section order, then task order; "" matches the first
    // task without an id.
    GanttTask* find_task(std::string_view id) noexcept;
    const GanttTask* find_task(std::string_view id) const noexcept;

    // Each returns whether the model changed.
    bool rename_task(std::string_view id, std::string_view label);
    // Below 1 stores one day; the end follows from the start again.
    bool set_task_duration_days(std::string_view id, std::int32_t days);
    // date: "YYYY-MM-DD", optionally with a time. A PlantUML model without a
    // project start gets a day offset from 1970-01-01 instead.
    bool set_task_start(std::string_view id, std::string_view date);
    // position: the task in front of which it lands, counted before the move.
    bool move_task(std::string_view id, std::uint64_t section, std::uint64_t position);
};

// The notation byte of a PlantUML chart.
constexpr bool is_plantuml_notation(std::uint8_t notation) noexcept {
    return notation == static_cast<std::uint8_t>(GanttNotation::PlantUml);
}

// Bits of first_day and the day after it (bit 0 Sunday); taken modulo 7.
std::uint8_t weekend_mask(std::int32_t first_day) noexcept;
// PlantUML models only: Start, End and Duration unless hidden, Task when shown.
std::vector<layout::gantt::puml::TaskColumn> visible_task_columns(const GanttDiagramModel& model);
// "task", "start", "end", "duration"; empty for a value outside the table.
std::string_view column_name(layout::gantt::puml::TaskColumn column) noexcept;
// The column whose name equals the text exactly (lower case only).
std::optional<layout::gantt::puml::TaskColumn> parse_column_name(std::string_view text) noexcept;

}  // namespace diagram::gantt
