#pragma once

// Drawing a laid-out gantt chart: background bands and grid, the time scale,
// markers, separators and resource lanes, the tasks with their dependencies
// and notes, then the title and the page decorations. Positions come from
// the layout; every pass takes the base layer L and draws on L + offset.

#include <glm/vec4.hpp>
#include <optional>

#include "diagram/gantt/gantt_model.hpp"
#include "diagram/layout/gantt_layout.hpp"
#include "diagram/render/gantt_style.hpp"
#include "diagram/render/interaction.hpp"
#include "diagram/render/viewport.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

// The today marker's own stroke, each part when the chart gives it.
struct GanttTodayMarkerStyle {
    std::optional<glm::vec4> color;
    std::optional<float> width;
    std::optional<float> opacity;  // multiplies the colour's alpha
};

GanttTodayMarkerStyle today_marker_style_of(const gantt::GanttDiagramModel& model);

// Nothing when the model has no sections and the layout none either.
void render_gantt_chart(ui2::IUIRenderContext& context, const gantt::GanttDiagramModel& model,
                        const layout::gantt::GanttLayoutResult& layout, const GanttRenderStyle& style,
                        const RenderViewport& transform, int base_layer, const VisibleArea& visible);

// Background passes.
void draw_gantt_section_bands(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                              const GanttRenderStyle& style, const RenderViewport& transform, int base_layer,
                              const VisibleArea& visible);
void draw_gantt_day_bands(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                          const GanttRenderStyle& style, const RenderViewport& transform, int base_layer,
                          const VisibleArea& visible);
void draw_gantt_marked_ranges(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                              const GanttRenderStyle& style, const RenderViewport& transform, int base_layer,
                              const VisibleArea& visible);
void draw_gantt_grid_lines(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                           const GanttRenderStyle& style, const RenderViewport& transform, int base_layer);
void draw_gantt_section_labels(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                               const GanttRenderStyle& style, const RenderViewport& transform, int base_layer);

// Time scale and chart-wide marks; none of them culls.
void draw_gantt_axis(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                     const GanttRenderStyle& style, const RenderViewport& transform, int base_layer);
void draw_gantt_scale_header(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                             const GanttRenderStyle& style, const RenderViewport& transform, int base_layer);
void draw_gantt_period_rows(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                            const GanttRenderStyle& style, const RenderViewport& transform, int base_layer);
void draw_gantt_vertical_markers(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                                 const GanttRenderStyle& style, const RenderViewport& transform, int base_layer);
void draw_gantt_today_marker(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                             const GanttRenderStyle& style, const GanttTodayMarkerStyle& marker,
                             const RenderViewport& transform, int base_layer);
void draw_gantt_separators(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                           const GanttRenderStyle& style, const RenderViewport& transform, int base_layer);
void draw_gantt_resources(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                          const GanttRenderStyle& style, const RenderViewport& transform, int base_layer);

// Tasks, dependency arrows and task notes.
void draw_gantt_tasks(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                      const GanttRenderStyle& style, const RenderViewport& transform, int base_layer,
                      const VisibleArea& visible);
void draw_gantt_dependencies(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                             const GanttRenderStyle& style, const RenderViewport& transform, int base_layer);
void draw_gantt_notes(ui2::IUIRenderContext& context, const layout::gantt::GanttLayoutResult& layout,
                      const GanttRenderStyle& style, const RenderViewport& transform, int base_layer,
                      const VisibleArea& visible);

}  // namespace diagram::render
