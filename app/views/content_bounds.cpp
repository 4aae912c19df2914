/*
 * Works out how much canvas space a diagram takes, as a size, a centre and a top-left corner, or
 * nothing when there is nothing to measure. Small helpers turn one kind of diagram state into a
 * raw box; content_bounds_of picks the helper, adds the title and the legend that the layout box
 * lacks, and converts the result. drawing_bounds_of stops at the raw box and covers graph and
 * mixed diagrams. The active-diagram entry point asks the view behaviour, which for graph diagrams
 * comes back to content_bounds_of.
 */
#include "app/views/content_bounds.hpp"

#include <algorithm>
#include <variant>

#include "app/app_state.hpp"
#include "app/canvas/canvas_view.hpp"
#include "app/views/view_factory.hpp"
#include "diagram/render/c4_render.hpp"
#include "diagram/render/decorations.hpp"

namespace app {

namespace {

// Refuses a box without area: one 50 wide and 0 high gives no bounds. The comparisons are negated
// so that a NaN extent is refused as well, which a plain test for <= 0 would let through.
std::optional<diagram::geometry::Bounds> positive(const diagram::geometry::Bounds& bounds) {
    if (bounds.is_empty() || !(bounds.max_x - bounds.min_x > 0.0f) || !(bounds.max_y - bounds.min_y > 0.0f))
        return std::nullopt;
    return bounds;
}

std::optional<diagram::geometry::Bounds> layout_extent(const FlowchartState& flowchart) {
    return positive(flowchart.layout.content_bounds());
}

// Joins the boxes of the parts that hold a graph with the group frames. Parts of another kind add
// nothing of their own, so they count just as far as a group frame covers them.
std::optional<diagram::geometry::Bounds> mixed_extent(const MixedState& mixed) {
    diagram::geometry::Bounds bounds;
    bool any = false;
    for (const MixedPart& part : mixed.parts) {
        const FlowchartState* flowchart = graph_state_part(part.state);
        if (flowchart == nullptr) continue;
        const diagram::geometry::Bounds extent = flowchart->layout.content_bounds();
        if (extent.is_empty()) continue;
        // Two opposite corners are enough to grow the union over the whole part.
        bounds.include_point({extent.min_x, extent.min_y});
        bounds.include_point({extent.max_x, extent.max_y});
        any = true;
    }
    for (const MixedGroup& group : mixed.groups) {
        if (!(group.frame.width > 0.0f) || !(group.frame.height > 0.0f)) continue;
        bounds.include_rect({group.frame.x, group.frame.y}, {group.frame.width, group.frame.height});
        any = true;
    }
    if (!any) return std::nullopt;
    return positive(bounds);
}

std::optional<diagram::geometry::Bounds> sequence_extent(const SequenceState& sequence) {
    const auto& layout = sequence.layout;
    if (layout.participant_boxes.empty()) return std::nullopt;
    // Everything drawn: boxes, frames and texts above the row and below it.
    diagram::geometry::Bounds bounds;
    bounds.include_rect({layout.min_x, layout.min_y}, {layout.max_x - layout.min_x, layout.bottom - layout.min_y});
    return positive(bounds);
}

// Always spans the origin: the left edge is 0 or less and the top is 0. With min_x 12, chart_right
// 800 and grid_bottom 300 the box runs from 0 to 800 and from 0 to 300. The result skips
// positive(), so a box without area is kept here.
std::optional<diagram::geometry::Bounds> gantt_extent(const GanttState& gantt) {
    // A chart without sections lays out empty: its bounds are empty too.
    const diagram::layout::gantt::GanttLayoutResult& layout = gantt.layout;
    // An empty chart is still exported, as an empty picture.
    const float min_x = std::min(layout.min_x, 0.0f);
    return diagram::geometry::Bounds{min_x, 0.0f, layout.chart_right, std::max(layout.grid_bottom, 0.0f)};
}

// A box from (10, 20) to (110, 80) becomes size 100 by 60, centre (60, 50) and corner (10, 20).
ContentBounds to_content_bounds(const diagram::geometry::Bounds& bounds) {
    const glm::vec2 min{bounds.min_x, bounds.min_y};
    const glm::vec2 size{bounds.max_x - bounds.min_x, bounds.max_y - bounds.min_y};
    return ContentBounds{size, min + size * 0.5f, min};
}

}  // namespace

std::optional<diagram::geometry::Bounds> drawing_bounds_of(const DiagramState& state) {
    if (const FlowchartState* flowchart = graph_state_part(state)) return layout_extent(*flowchart);
    if (const auto* mixed = std::get_if<MixedState>(&state)) return mixed_extent(*mixed);
    return std::nullopt;
}

// Title and legend are added for graph states alone; mixed and sequence extents are returned as
// measured. A state that matches no branch gives no bounds.
std::optional<ContentBounds> content_bounds_of(const DiagramState& state, std::string_view title) {
    std::optional<diagram::geometry::Bounds> bounds;
    if (const FlowchartState* flowchart = graph_state_part(state)) {
        bounds = layout_extent(*flowchart);
        if (bounds && draws_generic_title(flowchart->kind, title))
            bounds = positive(diagram::render::extend_by_title(*bounds, title));
        // The bounds may hold the title by now, so the legend is placed from the layout content
        // read afresh. Including its rectangle can grow the bounds but not shrink them.
        if (const auto* c4 = std::get_if<C4State>(&state); bounds && c4 != nullptr && c4->model) {
            // The legend stands below the drawing, placed from the layout's
            // content the way the renderer places it.
            diagram::geometry::Bounds content = flowchart->layout.content_bounds();
            if (content.is_empty()) content = {0, 0, 0, 0};
            const ui2::Rect with_legend =
                diagram::render::c4_bounds_with_legend(*c4->model, diagram::geometry::rect_of(content));
            bounds->include_rect({with_legend.x, with_legend.y}, {with_legend.width, with_legend.height});
        }
    } else if (const auto* mixed = std::get_if<MixedState>(&state)) {
        bounds = mixed_extent(*mixed);
    } else if (const auto* sequence = std::get_if<SequenceState>(&state)) {
        bounds = sequence_extent(*sequence);
    } else if (const auto* gantt = std::get_if<GanttState>(&state)) {
        bounds = gantt_extent(*gantt);
        if (bounds) return to_content_bounds(*bounds);
    }
    if (!bounds) return std::nullopt;
    return to_content_bounds(*bounds);
}

std::optional<ContentBounds> active_diagram_content_bounds(const AppState& app) {
    // The state's members are references: the behaviour reads through them
    // and content_bounds changes nothing.
    AnyViewBehavior behavior = make_view_behavior_for(const_cast<AppState&>(app), true);
    const IDiagramViewBehavior* held = behavior.get_const();
    if (held == nullptr) return std::nullopt;
    return held->content_bounds();
}

}  // namespace app
