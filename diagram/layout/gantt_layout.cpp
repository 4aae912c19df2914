#include "diagram/layout/gantt_layout.hpp"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace diagram::layout::gantt {

using diagram::gantt::GanttDiagramModel;
using diagram::gantt::GanttSection;
using diagram::gantt::GanttTask;

const GanttBarLayout* GanttLayoutResult::find_bar(std::string_view task_id) const noexcept {
    for (const GanttSectionLayout& section : sections) {
        for (const GanttBarLayout& bar : section.bars) {
            if (bar.task_id == task_id) return &bar;
        }
    }
    return nullptr;
}

GanttBarLayout* GanttLayoutResult::find_bar(std::string_view task_id) noexcept {
    return const_cast<GanttBarLayout*>(std::as_const(*this).find_bar(task_id));
}

ui2::Rect GanttLayoutResult::bar_box(const GanttBarLayout& bar) const noexcept {
    if (!bar.milestone) return bar.box;
    const float side = 2 * milestone_half_size;
    return {bar.box.x - milestone_half_size, bar.box.y + bar.box.height / 2 - milestone_half_size, side, side};
}

ContentBounds GanttLayoutResult::content_bounds() const noexcept {
    float left = min_x;
    float right = chart_right;
    for (const GanttSectionLayout& section : sections) {
        for (const GanttBarLayout& bar : section.bars) {
            const ui2::Rect& b = bar.box;
            float extent = b.x + b.width;
            if (bar.label_right) {
                extent = b.x + milestone_half_size + 4 + bar.label_width + 8;
            } else if (!bar.milestone && b.width < bar.label_width + 8) {
                extent = b.x + b.width + 4 + bar.label_width + 8;
            }
            if (!bar.note.empty()) {
                const float note_right = bar.note_below ? b.x + bar.note_size.x : b.x + b.width + 10 + bar.note_size.x;
                extent = std::max(extent, note_right);
            }
            right = std::max(right, extent);
        }
    }
    if (!axis_ticks.empty()) {
        right = std::max(right, axis_ticks.back().x + tick_label_width / 2);
        left = std::min(left, axis_ticks.front().x - tick_label_width / 2);
    }
    return {left, 0.0f, right - left, grid_bottom};
}

std::vector<GanttRowGroup> group_gantt_rows(const GanttDiagramModel& model, bool group_by_resource,
                                            const GanttKeepTask& keep) {
    std::vector<GanttRowGroup> groups;
    std::uint64_t index = 0;
    if (!group_by_resource) {
        for (const GanttSection& section : model.sections) {
            GanttRowGroup& group = groups.emplace_back();
            group.name = section.name;
            for (const GanttTask& task : section.tasks) {
                if (keep(task, index)) group.tasks.push_back({&task, index});
                ++index;
            }
        }
        return groups;
    }
    GanttRowGroup unassigned{"(no resource)", {}};
    std::unordered_map<std::string_view, std::size_t> group_of;
    for (const GanttSection& section : model.sections) {
        for (const GanttTask& task : section.tasks) {
            const std::uint64_t global = index++;
            if (!keep(task, global)) continue;
            if (task.resources.empty()) {
                unassigned.tasks.push_back({&task, global});
                continue;
            }
            const std::string& name = task.resources.front().resource;
            const auto [it, added] = group_of.try_emplace(name, groups.size());
            if (added) groups.push_back(GanttRowGroup{name, {}});
            groups[it->second].tasks.push_back({&task, global});
        }
    }
    if (!unassigned.tasks.empty()) groups.push_back(std::move(unassigned));
    return groups;
}

float bar_anchor_day(bool milestone, float start_day, float end_day) noexcept {
    return milestone ? (start_day + end_day) / 2 : start_day;
}

}  // namespace diagram::layout::gantt
