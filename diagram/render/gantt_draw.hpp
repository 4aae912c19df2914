#pragma once

// Mapping and drawing helpers shared by the gantt passes.

#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/render/label_text.hpp"
#include "diagram/render/viewport.hpp"
#include "view_map.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render::gantt_draw {

// Ends in diagram units; width in screen pixels.
void line(ui2::IUIRenderContext& context, glm::vec2 from, glm::vec2 to, const glm::vec4& color, float width, int layer,
          const RenderViewport& view);
// A square-cornered fill of a box in diagram units.
void fill(ui2::IUIRenderContext& context, const ui2::Rect& box, const glm::vec4& color, int layer,
          const RenderViewport& view);
// Vertically centred in a box in diagram units.
void text(ui2::IUIRenderContext& context, const TextCarrier& carrier, std::int32_t font_size, std::string_view text,
          const ui2::Rect& box, ui2::TextAlign align, const glm::vec4& color, int layer, const RenderViewport& view);

}  // namespace diagram::render::gantt_draw
