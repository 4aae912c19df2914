#include "app/canvas/canvas_view.hpp"

#include <algorithm>
#include <variant>

#include "diagram/render/decorations.hpp"
#include "diagram/render/flowchart_renderer.hpp"
#include "diagram/render/gantt_render.hpp"

namespace app {

namespace {

// The laid-out extent of a flowchart; none when it is empty.
std::optional<diagram::geometry::Bounds> drawing_bounds_of(const FlowchartState& flowchart) {
    const diagram::geometry::Bounds bounds = flowchart.layout.content_bounds();
    if (bounds.is_empty()) return std::nullopt;
    return bounds;
}

}  // namespace

bool draws_generic_title(diagram::DiagramType kind, std::string_view title) noexcept {
    switch (kind) {
        case diagram::DiagramType::Sequence:
        case diagram::DiagramType::Class:
        case diagram::DiagramType::Gantt:
        case diagram::DiagramType::PlantumlSequence:
        case diagram::DiagramType::PlantumlClass:
        case diagram::DiagramType::PlantumlGantt: return false;
        default: return !title.empty();
    }
}

ui2::Rect fit_aspect_rect(const ui2::Rect& target, glm::vec2 size) {
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) return target;
    const float scale = std::min(target.height / size.y, target.width / size.x);
    const float width = size.x * scale;
    const float height = size.y * scale;
    return {target.x + (target.width - width) * 0.5f, target.y + (target.height - height) * 0.5f, width, height};
}

void render_active_diagram(const AppState& app, ui2::IUIRenderContext& context,
                           const diagram::render::RenderViewport& viewport, int z, const RenderOptions& options) {
    const diagram::render::LabelImageRenderer* images = options.draw_image ? &options.draw_image : nullptr;
    if (const auto* flowchart = graph_state_part(app.diagram_state)) {
        diagram::render::RenderCache cache;
        diagram::render::FlowchartRenderConfig config;
        config.image_drawer = images;
        config.label_layout_cache = &cache;
        config.group_toggles = !options.suppress_controls;
        const diagram::render::RenderArgs args{context, flowchart->layout, viewport, z, {}, nullptr, nullptr};
        diagram::render::render_flowchart(args, flowchart->graph, config, cache, nullptr, options.opacity_layers);
        const std::optional<diagram::geometry::Bounds> drawing = drawing_bounds_of(*flowchart);
        if (drawing && draws_generic_title(flowchart->kind, app.active_view_title)) {
            const diagram::render::TextCarrier carrier = diagram::render::make_text_carrier(context, config.label_settings());
            diagram::render::draw_diagram_title(context, app.active_view_title, *drawing, carrier, viewport, z);
        }
    } else if (const auto* gantt = std::get_if<GanttState>(&app.diagram_state)) {
        diagram::render::RenderCache cache;
        diagram::render::GanttRenderStyle style;
        style.image_drawer = images;
        style.label_layout_cache = &cache;
        diagram::render::render_gantt_chart(context, gantt->model, gantt->layout, style, viewport, z, {});
    }
}

void paint_canvas_view(const AppState& app, ui2::IUIRenderContext& context,
                       const diagram::render::RenderViewport& viewport, const ui2::Rect& area, int z,
                       glm::vec2 pointer, const RenderOptions& options) {
    (void)area;
    (void)pointer;
    render_active_diagram(app, context, viewport, z, options);
}

}  // namespace app
