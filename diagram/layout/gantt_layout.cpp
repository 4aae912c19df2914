/*
 * Answers geometry questions about a Gantt chart: which bar belongs to a task, how far the drawing
 * reaches, how tasks are grouped into rows and which way a dependency arrow runs. The queries on
 * GanttLayoutResult read its stored sections, bars and ticks, while the free functions work on
 * their arguments alone. Grouped rows point into the model, which must therefore outlive them.
 */
#include "diagram/layout/gantt_layout.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace diagram::layout::gantt {

using diagram::gantt::GanttDiagramModel;
using diagram::gantt::GanttSection;
using diagram::gantt::GanttTask;

// Searches linearly and returns the first match, or null. The pointer is into the section's bars
// and is lost when they are reallocated.
const GanttBarLayout* GanttLayoutResult::find_bar(std::string_view task_id) const noexcept {
    for (const GanttSectionLayout& section : sections) {
        for (const GanttBarLayout& bar : section.bars) {
            if (bar.task_id == task_id) return &bar;
        }
    }
    return nullptr;
}

GanttBarLayout* GanttLayoutResult::find_bar(std::string_view task_id) noexcept {
    // Casting const away is allowed here because this overload runs on a non-const result.
    return const_cast<GanttBarLayout*>(std::as_const(*this).find_bar(task_id));
}

ui2::Rect GanttLayoutResult::bar_box(const GanttBarLayout& bar) const noexcept {
    if (!bar.milestone) return bar.box;
    // A milestone's box.x is its centre, not its left edge. With x 100, y 20, height 20 and a half
    // size of 8, the square starts at (92, 22) and is 16 wide.
    const float side = 2 * milestone_half_size;
    return {bar.box.x - milestone_half_size, bar.box.y + bar.box.height / 2 - milestone_half_size, side, side};
}

ui2::Rect GanttLayoutResult::content_bounds() const noexcept {
    float left = min_x;
    float right = chart_right;
    for (const GanttSectionLayout& section : sections) {
        for (const GanttBarLayout& bar : section.bars) {
            const ui2::Rect& b = bar.box;
            float extent = b.x + b.width;
            if (bar.label_right) {
                extent = b.x + milestone_half_size + 4 + bar.label_width + 8;
            } else if (!bar.milestone && b.width < bar.label_width + 8) {
                // A label that does not fit its bar sits to the right of it. A bar at x 50, 30
                // wide, with a label of 60 is narrower than 68 and so reaches to 50 + 30 + 4 + 60
                // + 8 = 152.
                extent = b.x + b.width + 4 + bar.label_width + 8;
            }
            if (!bar.note.empty()) {
                const float note_right = bar.note_below ? b.x + bar.note_size.x : b.x + b.width + 10 + bar.note_size.x;
                extent = std::max(extent, note_right);
            }
            right = std::max(right, extent);
        }
    }
    // Tick labels are centred on their ticks, so half a label sticks out at both ends. Taking
    // front and back relies on the ticks being in ascending order of x.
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
                // Tasks that are filtered out are counted too, so a task has the same index under
                // either grouping and whatever `keep` rejects.
                ++index;
            }
        }
        return groups;
    }
    // Collected apart and added last, and left out when empty. Sections without kept tasks, by
    // contrast, still give a group in the other mode.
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
            // The keys view names in the model, not in `groups`, whose strings may move as the
            // vector grows. groups.size() is the index the new group gets in the push below.
            const auto [it, added] = group_of.try_emplace(name, groups.size());
            if (added) groups.push_back(GanttRowGroup{name, {}});
            groups[it->second].tasks.push_back({&task, global});
        }
    }
    if (!unassigned.tasks.empty()) groups.push_back(std::move(unassigned));
    return groups;
}

// Drops out of the top or bottom of the source bar where possible, else leaves from its side and
// goes round. With from at (0,0) sized 100 by 20, to at (120,40) with height 20, from_end set and
// to_end not, o is 80 and w is 114, so the route is (80,20), (80,50), (120,50).
ArrowRoute dependency_route(const ui2::Rect& from, const ui2::Rect& to, bool from_end, bool to_end) {
    const float px = from.x;
    const float pr = from.x + from.width;
    const float pcx = from.x + from.width / 2;
    const float pcy = from.y + from.height / 2;
    const float qcy = to.y + to.height / 2;
    // The preferred drop is 20 inside the chosen end, but not beyond the middle of a short bar.
    const float o = from_end ? std::max(pcx, pr - 20) : std::min(pcx, px + 20);
    const float m = from_end ? pr : px;
    const float e = to_end ? to.x + to.width : to.x;
    // The arrow needs 6 units of straight run before the target edge, so a drop must not lie
    // nearer to it than w.
    const float w = to_end ? e + 6 : e - 6;
    ArrowRoute route;
    route.dir_x = to_end ? -1.0f : 1.0f;
    auto within = [&](float v) { return px <= v && v <= pr; };
    std::optional<float> drop;
    if (to_end) {
        if (w > o && within(w)) drop = w;
        if (w <= o && within(o)) drop = o;
    } else {
        if (w < o && within(w)) drop = w;
        if (w >= o && within(o)) drop = o;
    }
    if (drop) {
        const float y0 = qcy >= pcy ? from.y + from.height : from.y;
        // The last point is filler; count tells how many are valid.
        route.points = {glm::vec2{*drop, y0}, glm::vec2{*drop, qcy}, glm::vec2{e, qcy}, glm::vec2{0, 0}};
        route.count = 3;
        return route;
    }
    // Reached when w lies outside the source bar on the approach side. The vertical run then goes
    // 10 beyond both edges, so the last segment still points into the target.
    const float v = to_end ? std::max(e, m) + 10 : std::min(e, m) - 10;
    route.points = {glm::vec2{m, pcy}, glm::vec2{v, pcy}, glm::vec2{v, qcy}, glm::vec2{e, qcy}};
    route.count = 4;
    return route;
}

// A milestone is anchored at the middle of its span, so days 3 to 5 give 4, while a bar is
// anchored at its start.
float bar_anchor_day(bool milestone, float start_day, float end_day) noexcept {
    return milestone ? (start_day + end_day) / 2 : start_day;
}

}  // namespace diagram::layout::gantt
