#pragma once

// Painting a laid-out rich label: text runs, list markers, separators,
// tables, inline icons and images, and link areas.

#include "diagram/render/text_carrier.hpp"
#include "diagram/render/viewport.hpp"
#include "diagram/style/rich_layout.hpp"
#include "ui2/render_context/types.hpp"

#include <glm/vec4.hpp>

#include <cstdint>

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

struct RichTextPlacement {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // screen units
    ui2::TextAlign align = ui2::TextAlign::Start;       // layout in the box
    ui2::TextAlign line_align = ui2::TextAlign::Start;  // each line in the layout width
    ui2::TextAlign vertical_align = ui2::TextAlign::Start;
    float rule_x0 = 0.0f, rule_x1 = 0.0f;  // separator extent when rule_x1 > rule_x0
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    int z = 0;
};

void draw_rich_text(ui2::IUIRenderContext& context, const RichTextLayout& layout, const TextCarrier& style,
                    int font_size, const RichTextPlacement& placement, const RenderViewport& transform);

}  // namespace diagram::render
