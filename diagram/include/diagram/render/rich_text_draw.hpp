#pragma once

// Painting a laid-out rich label: text runs, list markers, separators,
// tables, inline icons and images, and link areas.

#include "diagram/render/text_carrier.hpp"
#include "diagram/render/viewport.hpp"
#include "diagram/style/rich_layout.hpp"

#include <glm/vec4.hpp>

#include <cstdint>

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

struct RichTextPlacement {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // screen units
    std::uint8_t align = 0;           // layout in the box: 0 left, 1 centre, 2 right
    std::uint8_t line_align = 0;      // each line in the layout width
    std::uint8_t vertical_align = 0;  // 0 top, 1 middle, 2 bottom
    float rule_x0 = 0.0f, rule_x1 = 0.0f;  // separator extent when rule_x1 > rule_x0
    glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
    int z = 0;
};

void draw_rich_text(ui2::IUIRenderContext& context, const RichTextLayout& layout, const TextCarrier& style,
                    int font_size, const RichTextPlacement& placement, const RenderViewport& transform);

}  // namespace diagram::render
