#pragma once

#include <glm/vec4.hpp>

#include "diagram/layout/layout_debug_report.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/render_context/render_context.hpp"

// The layout debug view drawn over the diagram: every route with its bends,
// and of the last debug report the dummy nodes as markers on their routes,
// proxy nodes highlighted and one "L<layer>" label per layer and component.
namespace diagram::render {

struct LayoutDebugStyle {
    glm::vec4 marker_color{1.0f, 0.5f, 0.0f, 0.85f};
    glm::vec4 highlight_color{0.2f, 0.8f, 0.2f, 0.4f};
    glm::vec4 label_color{0.5f, 0.5f, 0.5f, 0.8f};
    glm::vec4 route_color{0.2f, 0.6f, 1.0f, 0.8f};
    glm::vec4 bend_color{1.0f, 0.9f, 0.2f, 0.9f};
    float marker_half_size = 5.0f;
    float highlight_stroke_width = 2.0f;
    float route_line_width = 1.5f;
    float bend_radius = 3.5f;
    int label_font_size = 10;
};

// Draws on layers base + 100 to base + 104.
void draw_layout_debug_overlay(ui2::IUIRenderContext& context, const layout::LayoutResult& layout,
                               const layout::LayoutDebugReport& report, const LayoutDebugStyle& style,
                               const RenderViewport& viewport, int base_layer);

}  // namespace diagram::render
