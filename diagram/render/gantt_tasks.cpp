/*
 * Paints the task bars, milestones, dependency arrows and notes of a gantt chart from its finished
 * layout. Tasks and notes are walked section by section and skipped when their rectangle is
 * outside the visible area, whereas dependency links are not tested for visibility. A task's shape
 * is converted to view space once, and that same geometry serves for its fill and its rings. Links
 * name their bars by position in the flat run of all sections, so the dependency pass rebuilds
 * that run before it routes anything.
 */
#include <cstddef>
#include <vector>

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/render/edge_draw.hpp"
#include "gantt_draw.hpp"
#include "diagram/render/gantt_render.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/notes.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {

using layout::gantt::GanttBarLayout;
using layout::gantt::GanttLayoutResult;
using layout::gantt::GanttSectionLayout;

namespace {

// Builds the outline in layout units; the caller converts it with shape_to_view. Milestones become
// diamonds and get a zero corner radius whatever the style says.
NodeShapeGeometry bar_shape(const GanttBarLayout& bar, const ui2::Rect& box, float radius) {
    NodeShapeGeometry shape;
    shape.outline = bar.milestone ? ShapeOutline::Diamond : ShapeOutline::RoundedRectangle;
    shape.box = box;
    shape.corner_radius = bar.milestone ? 0.0f : radius;
    return shape;
}

// Own colour first, then critical, done, active.
glm::vec4 bar_fill(const GanttBarLayout& bar, const GanttRenderStyle& style) {
    // The first match wins, so a task flagged both critical and done gets critical_fill, and a
    // colour set on the bar hides all the flags.
    if (bar.fill_colour) return *bar.fill_colour;
    if ((bar.flags & gantt::kTaskCritical) != 0) return style.critical_fill;
    if ((bar.flags & gantt::kTaskDone) != 0) return style.done_fill;
    if ((bar.flags & gantt::kTaskActive) != 0) return style.active_fill;
    return style.task_fill;
}

// Draws the label beside the diamond, then the diamond itself. The x position comes from the
// diamond, while the label's top and height come from the bar's own box.
void draw_milestone(ui2::IUIRenderContext& context, const TextCarrier& carrier, const GanttBarLayout& bar,
                    const ui2::Rect& diamond, const NodeShapeGeometry& view_shape, const GanttLayoutResult& layout,
                    const GanttRenderStyle& style, const RenderViewport& transform, int base_layer) {
    const float gap = style.label_gap;
    const float width = bar.label_width + 2 * gap;
    // With the diamond at 100, a half size of 10, a gap of 4 and a label 50 wide, the box is 58
    // wide. On the right it starts at 124; on the left it runs from 38 to 96, and end alignment
    // keeps the text next to the diamond.
    const float x = bar.label_right ? diamond.x + 2 * layout.milestone_half_size + gap : diamond.x - width - gap;
    gantt_draw::text(context, carrier, style.label_font_size, bar.display_label, {x, bar.box.y, width, bar.box.height},
                     bar.label_right ? ui2::TextAlign::Start : ui2::TextAlign::End, style.text,
                     gantt_layer(base_layer, GanttLayer::Text), transform);
    ShapeStyle paint;
    paint.fill_color = style.milestone_fill;
    // A clear stroke of zero width leaves the diamond without an outline.
    paint.stroke_color = glm::vec4(0.0f);
    paint.stroke_width = 0.0f;
    const int layer = gantt_layer(base_layer, GanttLayer::Milestone);
    paint_node_shape(context, view_shape, false, paint, {layer, layer});
}

// Paints the bar, then its progress on a layer of its own, then the label inside the bar or to the
// right of it.
void draw_bar(ui2::IUIRenderContext& context, const TextCarrier& carrier, const GanttBarLayout& bar,
              const NodeShapeGeometry& view_shape, const GanttRenderStyle& style, const RenderViewport& transform,
              int base_layer) {
    const ui2::Rect& box = bar.box;
    ShapeStyle paint;
    paint.fill_color = bar_fill(bar, style);
    paint.stroke_color = bar.stroke_colour.value_or(style.task_stroke);
    paint.stroke_width = style.line_width * transform.zoom;
    const int layer = gantt_layer(base_layer, GanttLayer::TaskBar);
    paint_node_shape(context, view_shape, false, paint, {layer, layer});

    // progress_x is a position, not a length: a bar starting at 50 with progress_x at 80 gets a
    // fill 30 wide. A value at or before the bar's start draws nothing, so the width is never zero
    // or negative.
    if (bar.progress_x > box.x) {
        // The radius is read from view_shape because the rectangle below is in view units as well;
        // style.task_radius is in layout units.
        const float r = view_shape.corner_radius;
        context.fill_rounded_rect(to_view({box.x, box.y, bar.progress_x - box.x, box.height}, transform),
                                  style.progress, gantt_layer(base_layer, GanttLayer::Progress),
                                  ui2::CornerRadii{r, r, r, r});
    }

    const float gap = style.label_gap;
    // The label needs a gap on both sides. A label 60 wide with a gap of 4 needs 68, so a bar of
    // 68 holds it and a bar of 67 sends it outside, past the right end by outside_label_gap.
    const float needed = bar.label_width + 2 * gap;
    const int text_layer = gantt_layer(base_layer, GanttLayer::Text);
    if (box.width < needed) {
        gantt_draw::text(context, carrier, style.label_font_size, bar.display_label,
                         {box.x + box.width + style.outside_label_gap, box.y, needed,
                          box.height}, ui2::TextAlign::Start, style.text,
                         text_layer, transform);
    } else {
        gantt_draw::text(context, carrier, style.label_font_size, bar.display_label,
                         {box.x + gap, box.y, box.width - 2 * gap,
                          box.height}, ui2::TextAlign::Centre, style.text, text_layer, transform);
    }
}

}  // namespace

// Draws the visible tasks, each followed by its interaction rings. One text carrier and one set of
// ring layers serve the whole pass.
void draw_gantt_tasks(ui2::IUIRenderContext& context, const GanttLayoutResult& layout, const GanttRenderStyle& style,
                      const RenderViewport& transform, int base_layer, const VisibleArea& visible) {
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    const RingLayers rings{
        gantt_layer(base_layer, GanttLayer::RingHighlight), gantt_layer(base_layer, GanttLayer::RingSelection),
        gantt_layer(base_layer, GanttLayer::RingSelection), gantt_layer(base_layer, GanttLayer::RingSearch)};
    for (const GanttSectionLayout& section : layout.sections) {
        for (const GanttBarLayout& bar : section.bars) {
            const ui2::Rect box = layout.bar_box(bar);
            // The test is made in view space, on the same box the shape is built from. A task that
            // fails it gets neither a label nor rings.
            if (!is_visible_in_viewport(to_view(box, transform), visible)) continue;
            const NodeShapeGeometry view_shape = shape_to_view(bar_shape(bar, box, style.task_radius), transform);
            if (bar.milestone) {
                draw_milestone(context, carrier, bar, box, view_shape, layout, style, transform, base_layer);
            } else {
                draw_bar(context, carrier, bar, view_shape, style, transform, base_layer);
            }
            draw_node_rings(context, bar.task_id, view_shape, style.second_highlight, style.interaction,
                            style.search_highlight, rings, transform);
        }
    }
}

// Draws each dependency as a routed line with a filled triangle at its end. The route is worked
// out here, on each call, from the boxes of the two bars.
void draw_gantt_dependencies(ui2::IUIRenderContext& context, const GanttLayoutResult& layout,
                             const GanttRenderStyle& style, const RenderViewport& transform, int base_layer) {
    if (layout.links.empty()) return;
    std::vector<const GanttBarLayout*> local;
    // Uses the vector lent by the style when there is one, so its storage can be reused between
    // calls, and a local one otherwise. It may hold old entries, hence the clear before filling.
    std::vector<const GanttBarLayout*>& index = style.task_index != nullptr ? *style.task_index : local;
    index.clear();
    for (const GanttSectionLayout& section : layout.sections) {
        // All bars go in, visible or not, because a link's number counts across sections. If the
        // first section has 3 bars, the first bar of the second section is number 3.
        for (const GanttBarLayout& bar : section.bars) index.push_back(&bar);
    }
    const float s = transform.zoom;
    const int layer = gantt_layer(base_layer, GanttLayer::Dependency);
    for (const layout::gantt::GanttDependencyLink& link : layout.links) {
        // A link to a bar that is not in the layout is dropped instead of reading past the end of
        // the index.
        if (link.from_bar >= index.size() || link.to_bar >= index.size()) continue;
        const layout::gantt::ArrowRoute route = layout::gantt::dependency_route(
            layout.bar_box(*index[link.from_bar]), layout.bar_box(*index[link.to_bar]), link.from_end, link.to_end);
        // One point makes no line, and a count above the size of the points array would read
        // beyond it. The check also makes points[count - 1] below valid.
        if (route.count < 2 || route.count > route.points.size()) continue;
        // An alpha of zero means that the link has no colour of its own.
        const glm::vec4 color = link.colour.a != 0.0f ? link.colour : style.dependency;
        stroke_dashed_polyline(context, route.points.data(), route.count, link.dashed, color, transform, 4 * s,
                               style.line_width * s, layer);
        // The arrow tip sits on the route's last point and follows the direction the route
        // reports.
        const glm::vec2 tip = to_view(route.points[route.count - 1], transform);
        draw_marker(context, tip, {route.dir_x, route.dir_y}, MarkerKind::FilledTriangle, color, color,
                    style.arrow_size * s, style.arrow_size * s, style.line_width * s, layer);
    }
    // The entries point into this layout, and a lent vector can outlive it, so no pointers are
    // left behind.
    index.clear();
}

// Draws the notes attached to bars, either below the bar or to its right.
void draw_gantt_notes(ui2::IUIRenderContext& context, const GanttLayoutResult& layout, const GanttRenderStyle& style,
                      const RenderViewport& transform, int base_layer, const VisibleArea& visible) {
    const TextCarrier carrier = make_text_carrier(context, style.label_settings());
    for (const GanttSectionLayout& section : layout.sections) {
        for (const GanttBarLayout& bar : section.bars) {
            if (bar.note.empty()) continue;
            const ui2::Rect& b = bar.box;
            // A note below keeps half the offset used at the side. With an offset of 12, a bar at
            // x = 100, y = 40, 80 wide and 20 high puts its note at y = 66 below or at x = 192
            // beside.
            const ui2::Rect note =
                bar.note_below
                    ? ui2::Rect{b.x, b.y + b.height + style.note_offset * 0.5f, bar.note_size.x, bar.note_size.y}
                    : ui2::Rect{b.x + b.width + style.note_offset, b.y, bar.note_size.x, bar.note_size.y};
            // The note's own rectangle is tested, so a note can still be drawn when its bar is out
            // of view.
            if (!is_visible_in_viewport(to_view(note, transform), visible)) continue;
            draw_note(context, note, bar.note, carrier, style.note_paint, transform,
                      gantt_layer(base_layer, GanttLayer::Note), gantt_layer(base_layer, GanttLayer::NoteText));
        }
    }
}

}  // namespace diagram::render
