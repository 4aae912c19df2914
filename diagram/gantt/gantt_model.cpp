/*
 * Finds and edits the tasks of a Gantt model, whose sections hold them in order, and translates
 * column visibility and names. Each edit looks its task up by id and returns false if there is
 * none; renaming and moving also return false when nothing would change. Dates set by an edit are
 * stored as text or as a dependency, not resolved into a schedule here.
 */
#include "diagram/gantt/gantt_model.hpp"

#include <algorithm>
#include <array>

namespace diagram::gantt {

using layout::gantt::puml::TaskColumn;

bool GanttTask::has_end_constraint() const noexcept {
    return std::any_of(dependencies.begin(), dependencies.end(),
                       [](const GanttDependency& d) { return d.constrains == ConstrainedEnd::End; });
}

// If ids repeat, the first in section order wins. The pointer refers into a section's task list,
// so inserting or erasing tasks there can invalidate it.
GanttTask* GanttDiagramModel::find_task(std::string_view id) noexcept {
    for (GanttSection& section : sections) {
        for (GanttTask& task : section.tasks) {
            if (task.id == id) return &task;
        }
    }
    return nullptr;
}

// The other overload modifies nothing, so casting const away leaves the model unchanged.
const GanttTask* GanttDiagramModel::find_task(std::string_view id) const noexcept {
    return const_cast<GanttDiagramModel*>(this)->find_task(id);
}

bool GanttDiagramModel::rename_task(std::string_view id, std::string_view label) {
    GanttTask* task = find_task(id);
    if (task == nullptr || task->label == label) return false;
    task->label = std::string(label);
    return true;
}

bool GanttDiagramModel::set_task_duration_days(std::string_view id, std::int32_t days) {
    GanttTask* task = find_task(id);
    if (task == nullptr) return false;
    task->end_kind = TaskEndKind::Length;
    task->end_text.clear();
    // Replaces all earlier duration parts with a single one; zero or negative lengths become one
    // day.
    task->duration = {GanttDurationPart{DurationUnit::Day, static_cast<double>(std::max(days, 1))}};
    return true;
}

bool GanttDiagramModel::set_task_start(std::string_view id, std::string_view date) {
    GanttTask* task = find_task(id);
    if (task == nullptr) return false;
    auto constrains_start = [](const GanttDependency& d) { return d.constrains == ConstrainedEnd::Start; };
    // Carries over the highest ordinal of the start dependencies, which must happen before they
    // are erased below.
    if (task->start_kind != TaskStartKind::Date) {
        for (const GanttDependency& d : task->dependencies) {
            if (constrains_start(d)) task->start_ordinal = std::max(task->start_ordinal, d.ordinal);
        }
    }
    std::erase_if(task->dependencies, constrains_start);
    // The date is stored directly unless this is a PlantUML model without a project start. There
    // it becomes a dependency counted in days from 1970-01-01, so "1970-01-11" is stored as 10.
    if (!is_plantuml() || !project_start.empty()) {
        task->start_kind = TaskStartKind::Date;
        task->start_text = std::string(date);
        return true;
    }
    GanttDependency from_day_zero;
    from_day_zero.at_end = true;
    from_day_zero.constrains = ConstrainedEnd::Start;
    from_day_zero.days = days_between_iso_dates("1970-01-01", date);
    from_day_zero.happens = task->milestone();
    from_day_zero.ordinal = task->start_ordinal;
    task->dependencies.push_back(std::move(from_day_zero));
    task->start_kind = TaskStartKind::AfterTasks;
    task->start_text.clear();
    return true;
}

// Section and position are limited to what exists, so large values mean the last section or the
// end. The position refers to the target list as it was before the task is taken out.
bool GanttDiagramModel::move_task(std::string_view id, std::uint64_t section, std::uint64_t position) {
    if (sections.empty()) return false;
    std::size_t s = 0;
    std::size_t i = 0;
    bool found = false;
    for (; s < sections.size() && !found; ++s) {
        for (i = 0; i < sections[s].tasks.size(); ++i) {
            if (sections[s].tasks[i].id == id) {
                found = true;
                break;
            }
        }
    }
    if (!found) return false;
    // The loop steps s once more after the match before it tests found, so this returns to the
    // matching section.
    --s;
    const std::size_t t = static_cast<std::size_t>(std::min<std::uint64_t>(section, sections.size() - 1));
    std::size_t p = static_cast<std::size_t>(std::min<std::uint64_t>(position, sections[t].tasks.size()));
    // Inserting before itself or right after itself leaves the task where it is.
    if (t == s && (p == i || p == i + 1)) return false;
    GanttTask moved = std::move(sections[s].tasks[i]);
    sections[s].tasks.erase(sections[s].tasks.begin() + static_cast<std::ptrdiff_t>(i));
    // Erasing shifts later positions down by one: moving A to position 2 in A, B, C inserts it at
    // 1 and gives B, A, C.
    if (t == s && i < p) --p;
    p = std::min(p, sections[t].tasks.size());
    sections[t].tasks.insert(sections[t].tasks.begin() + static_cast<std::ptrdiff_t>(p), std::move(moved));
    return true;
}

// Sets the bits of the given day and the one after it, wrapping at the week's end: day 6 sets bits
// 6 and 0, which is 65. Negative days are first brought into 0 to 6.
std::uint8_t weekend_mask(std::int32_t first_day) noexcept {
    const int day = ((first_day % 7) + 7) % 7;
    return static_cast<std::uint8_t>((1u << day) | (1u << ((day + 1) % 7)));
}

// By default all columns but the first are shown. Later visibility entries override earlier ones,
// and the result follows the numeric order of the columns, not that of the entries.
std::vector<TaskColumn> visible_task_columns(const GanttDiagramModel& model) {
    std::vector<TaskColumn> out;
    if (!model.is_plantuml()) return out;
    std::array<bool, 4> shown{false, true, true, true};
    for (const GanttColumnVisibility& entry : model.column_visibility) {
        const auto index = static_cast<std::size_t>(entry.column);
        if (index < shown.size()) shown[index] = entry.shown;
    }
    for (std::size_t c = 0; c < shown.size(); ++c) {
        if (shown[c]) out.push_back(static_cast<TaskColumn>(c));
    }
    return out;
}

namespace {
// Indexed by the numeric value of TaskColumn, so the order must follow the enumeration;
// parse_column_name casts the position back.
constexpr std::array<std::string_view, 4> kColumnNames{"task", "start", "end", "duration"};
}  // namespace

std::string_view column_name(TaskColumn column) noexcept {
    const auto index = static_cast<std::size_t>(column);
    return index < kColumnNames.size() ? kColumnNames[index] : std::string_view();
}

std::optional<TaskColumn> parse_column_name(std::string_view text) noexcept {
    for (std::size_t c = 0; c < kColumnNames.size(); ++c) {
        if (text == kColumnNames[c]) return static_cast<TaskColumn>(c);
    }
    return std::nullopt;
}

GanttTask::GanttTask(const GanttTask&) = default;
GanttTask::GanttTask(GanttTask&&) noexcept = default;
GanttTask& GanttTask::operator=(const GanttTask&) = default;
GanttTask& GanttTask::operator=(GanttTask&&) noexcept = default;
GanttTask::~GanttTask() = default;

GanttDiagramModel::GanttDiagramModel(const GanttDiagramModel&) = default;
GanttDiagramModel::GanttDiagramModel(GanttDiagramModel&&) noexcept = default;
GanttDiagramModel& GanttDiagramModel::operator=(const GanttDiagramModel&) = default;
GanttDiagramModel& GanttDiagramModel::operator=(GanttDiagramModel&&) noexcept = default;
GanttDiagramModel::~GanttDiagramModel() = default;

}  // namespace diagram::gantt
