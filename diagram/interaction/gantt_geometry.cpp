/*
 * Maps between pointer positions on a Gantt chart, slots between its bars and task positions in
 * the model. A drop goes from gantt_slot_at, which finds the slot for a height, to gantt_slot_y
 * for the height of that slot and gantt_model_index for the index in the model's section. A slot
 * counts bars of the layout, which need not match the model's tasks one to one.
 */
#include "diagram/interaction/gantt_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace diagram::interaction {

RectMap gantt_bar_bounds(const layout::gantt::GanttLayoutResult& chart) {
    RectMap out;
    for (const layout::gantt::GanttSectionLayout& section : chart.sections) {
        for (const layout::gantt::GanttBarLayout& bar : section.bars) {
            // Bars without a task id cannot be looked up by name; for a repeated id the first bar
            // is kept.
            if (bar.task_id.empty()) continue;
            const ui2::Rect box = chart.bar_box(bar);
            out.try_emplace(bar.task_id, box.x, box.y, box.width, box.height);
        }
    }
    return out;
}

// The grip is the last 6 units of the bar, or its right half when the bar is narrower than 12: a
// bar at x 100 grips from 134 when 40 wide, from 104 when 8 wide. Only the left limit is tested,
// so the point must already be known to lie on the bar.
bool on_bar_end_grip(glm::vec2 point, const ui2::Rect& bar, bool milestone) noexcept {
    if (milestone) return false;
    return point.x >= bar.x + bar.width - std::min(bar.width / 2.0f, 6.0f);
}

// Returns the first bar whose middle lies below y, so sections and bars must be stored from top to
// bottom. With bars 20 high at 0 and 30, y 5 gives task 0, y 15 gives task 1 and y 45 gives task
// 2, one past the end.
GanttSlot gantt_slot_at(const layout::gantt::GanttLayoutResult& chart, float y) noexcept {
    std::optional<GanttSlot> append;
    for (std::size_t s = 0; s < chart.sections.size(); ++s) {
        const auto& bars = chart.sections[s].bars;
        for (std::size_t t = 0; t < bars.size(); ++t) {
            const ui2::Rect& box = bars[t].box;
            if (y < box.y + box.height / 2.0f) return {static_cast<std::int32_t>(s), static_cast<std::int32_t>(t)};
        }
        // Remembers the end of the last section that has bars, the result when y is below every
        // middle.
        if (!bars.empty()) append = GanttSlot{static_cast<std::int32_t>(s), static_cast<std::int32_t>(bars.size())};
    }
    return append.value_or(GanttSlot{});
}

// Gives the top of the slot's bar, or the bottom of the last bar for a task index outside the
// list; -1 means there is no place to show.
float gantt_slot_y(const layout::gantt::GanttLayoutResult& chart, GanttSlot slot) noexcept {
    if (slot.section < 0 || static_cast<std::size_t>(slot.section) >= chart.sections.size()) return -1.0f;
    const auto& bars = chart.sections[static_cast<std::size_t>(slot.section)].bars;
    if (bars.empty()) return -1.0f;
    if (slot.task >= 0 && static_cast<std::size_t>(slot.task) < bars.size()) {
        return bars[static_cast<std::size_t>(slot.task)].box.y;
    }
    return bars.back().box.y + bars.back().box.height;
}

// Finds the bar's task by id, not by position: with tasks a, b, c and bars b, c, slot task 0
// becomes index 1. A slot past the bars, or an id the model lacks, gives the end of the section.
std::int32_t gantt_model_index(const gantt::GanttDiagramModel& model, const layout::gantt::GanttLayoutResult& chart,
                               GanttSlot slot) noexcept {
    if (slot.section < 0 || static_cast<std::size_t>(slot.section) >= model.sections.size()) return 0;
    const auto& tasks = model.sections[static_cast<std::size_t>(slot.section)].tasks;
    const auto count = static_cast<std::int32_t>(tasks.size());
    if (static_cast<std::size_t>(slot.section) >= chart.sections.size()) return count;
    const auto& bars = chart.sections[static_cast<std::size_t>(slot.section)].bars;
    if (slot.task < 0 || static_cast<std::size_t>(slot.task) >= bars.size()) return count;
    const std::string& id = bars[static_cast<std::size_t>(slot.task)].task_id;
    const auto found = std::find_if(tasks.begin(), tasks.end(), [&id](const gantt::GanttTask& t) { return t.id == id; });
    return found == tasks.end() ? count : static_cast<std::int32_t>(found - tasks.begin());
}

bool is_mostly_vertical(glm::vec2 v) noexcept { return std::abs(v.y) > std::abs(v.x); }

// Only the two moving modes can turn into reordering, and only while keep_mode is false. A delta
// of (3,-8) reorders; equal amounts on both axes do not.
GanttDragMode gantt_drag_mode(GanttDragMode mode, glm::vec2 delta, bool keep_mode) noexcept {
    const bool moves = mode == GanttDragMode::move || mode == GanttDragMode::move_milestone;
    if (moves && !keep_mode && is_mostly_vertical(delta)) return GanttDragMode::reorder;
    return mode;
}

std::optional<std::string> gantt_task_first_ref(const gantt::GanttDiagramModel& model, std::string_view task_id) {
    for (const gantt::GanttSection& section : model.sections) {
        for (const gantt::GanttTask& task : section.tasks) {
            if (task.id != task_id) continue;
            // The first task with the id decides: if it has no links, the search stops there.
            if (task.links.empty()) return std::nullopt;
            return task.links.front().url;
        }
    }
    return std::nullopt;
}

}  // namespace diagram::interaction
