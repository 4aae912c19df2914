#pragma once

// Small furniture shared by the renderers: sticky notes and their
// connectors, header bands, letter and text badges, icons in a box and the
// collapse toggle of groups. Layers are the caller's.

#include <cstdint>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/node_shape.hpp"
#include "diagram/render/note_paint.hpp"
#include "diagram/render/text_carrier.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/render_context/types.hpp"

namespace diagram::render {

struct HeaderBandStyle {
    glm::vec4 body_fill{1.0f};
    glm::vec4 band_fill{0.9f, 0.9f, 0.9f, 1.0f};
    glm::vec4 stroke_color{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 title_color{0.0f, 0.0f, 0.0f, 1.0f};
    float stroke_width = 1.0f;
    float band_height = 24.0f;
    std::int32_t title_font_size = 13;
    model::StrokePattern dash_kind = model::StrokePattern::Solid;
};

struct TextBadgeStyle {
    glm::vec4 fill{0.2f, 0.4f, 0.8f, 1.0f};
    glm::vec4 text_color{1.0f};
    std::int32_t font_size = 10;
    float height = 16.0f;
    float padding = 6.0f;  // each side of the text
    float corner_radius = 8.0f;
};

struct HeaderBandLayers {
    int body = 0;
    int band = 0;
    int outline = 0;
    int title = 0;
    int separator = 0;
};

// The rectangle in diagram units; the text one layer pair above the box.
void draw_note(ui2::IUIRenderContext& context, const ui2::Rect& rect, std::string_view text,
               const TextCarrier& carrier, const NotePaint& paint, const RenderViewport& transform, int box_layer,
               int text_layer);
// Dashed, from the note's nearest point to the target's point nearest the
// note's centre; nearest_border keeps both ends on the borders.
void draw_note_connector(ui2::IUIRenderContext& context, const ui2::Rect& note, const ui2::Rect& target,
                         const glm::vec4& color, bool nearest_border, const RenderViewport& transform,
                         float line_width, float dash_length, int layer);
glm::vec2 clamp_point_to_rect(glm::vec2 point, const ui2::Rect& rect) noexcept;
// Ties go to the left, right, top and bottom side in that order.
glm::vec2 nearest_point_on_rect_border(glm::vec2 point, const ui2::Rect& rect) noexcept;

// Returns the y of the band's bottom edge, in diagram units.
float draw_header_band(ui2::IUIRenderContext& context, const NodeShapeGeometry& shape, std::string_view title,
                       const TextCarrier& carrier, bool separator, const HeaderBandStyle& style,
                       const HeaderBandLayers& layers, const RenderViewport& transform);
// centre in screen pixels.
void draw_letter_badge(ui2::IUIRenderContext& context, const TextCarrier& carrier, std::string_view text,
                       glm::vec2 centre, const glm::vec4& fill, const glm::vec4& stroke,
                       const RenderViewport& transform, int circle_layer, int text_layer);
// A pill straddling the node's top edge from its left; drawn on L + 15/16.
void draw_node_badge(ui2::IUIRenderContext& context, const TextBadgeStyle& style, const TextCarrier& carrier,
                     std::string_view text, const ui2::Rect& node_rect, const RenderViewport& transform, int layer);
// box in screen pixels; the icon square of side size sits at the box's top.
void draw_icon_in_rect(ui2::IUIRenderContext& context, const ui2::Rect& box, std::string_view icon,
                       const glm::vec4& color, int layer, float size);

struct ToggleButtonStyle {
    glm::vec4 fill{1.0f};
    glm::vec4 border{0.4f, 0.4f, 0.4f, 1.0f};
    glm::vec4 sign{0.2f, 0.2f, 0.2f, 1.0f};
    float border_width = 1.0f;
    float corner_radius = 2.0f;
    float sign_fraction = 0.25f;  // half the sign's length, of the width
    float sign_width = 1.5f;
};
// square in screen pixels: a minus, and a plus when collapsed.
void draw_toggle_button(ui2::IUIRenderContext& context, const ui2::Rect& square, bool collapsed,
                        const ToggleButtonStyle& style, int layer);

std::int32_t pixel_font_size(const ui2::IUIRenderContext& context, std::int32_t font_size,
                             const RenderViewport& transform) noexcept;

}  // namespace diagram::render
