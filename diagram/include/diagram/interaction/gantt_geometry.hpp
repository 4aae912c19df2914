#pragma once

// Bar geometry of gantt drags: the bars by task id, the end grip, the slot a
// reordered bar drops into and the drag mode a pointer move turns into.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "diagram/interaction/gantt_drag_mode.hpp"
#include "diagram/interaction/hit_test.hpp"
#include "diagram/layout/gantt_layout.hpp"

namespace diagram::interaction {

// Where a reordered bar goes: before the task at the index, or at the end
// of the section when the index is its task count.
struct GanttSlot {
    std::int32_t section = 0;
    std::int32_t task = 0;

    bool operator==(const GanttSlot&) const = default;
};

// Every bar with a task id by that id; the first of a repeated id wins.
RectMap gantt_bar_bounds(const layout::gantt::GanttLayoutResult& chart);
// The last min(w / 2, 6) of a bar that is no milestone. Only x is tested.
bool on_bar_end_grip(glm::vec2 point, const ui2::Rect& bar, bool milestone) noexcept;
GanttSlot gantt_slot_at(const layout::gantt::GanttLayoutResult& chart, float y) noexcept;
// -1 for a section out of range or without tasks.
float gantt_slot_y(const layout::gantt::GanttLayoutResult& chart, GanttSlot slot) noexcept;
// The slot's place in the model's section.
std::int32_t gantt_model_index(const gantt::GanttDiagramModel& model, const layout::gantt::GanttLayoutResult& chart,
                               GanttSlot slot) noexcept;
// Moves turn into a reorder when mostly vertical, unless the mode is kept.
GanttDragMode gantt_drag_mode(GanttDragMode mode, glm::vec2 delta, bool keep_mode) noexcept;
bool is_mostly_vertical(glm::vec2 v) noexcept;
// The first link kept with the task.
std::optional<std::string> gantt_task_first_ref(const gantt::GanttDiagramModel& model, std::string_view task_id);

}  // namespace diagram::interaction
