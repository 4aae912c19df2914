#pragma once

// Drawing and measuring label texts with the carrier's faces: plain texts
// through the layout text metrics, rich formats through the markup layout,
// so that what layout measures is what is drawn.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/label_text_format.hpp"
#include "diagram/node_shape.hpp"
#include "diagram/render/text_carrier.hpp"
#include "diagram/render/viewport.hpp"
#include "diagram/style/font_spec.hpp"
#include "diagram/style/rich_layout.hpp"
#include "ui2/render_context/types.hpp"

namespace diagram::render {

// The head of every render configuration.
struct LabelSettings {
    const LabelImageRenderer* image_renderer = nullptr;
    LabelTextFormat format = LabelTextFormat::Plain;
    RenderCache* layout_cache = nullptr;
};

struct TextPlacement {
    ui2::Rect rect;
    bool screen_space = false;  // else diagram units, mapped through the viewport
    ui2::TextAlign block_align = ui2::TextAlign::Start;
    ui2::TextAlign line_align = ui2::TextAlign::Start;
    bool has_line_align = false;
    ui2::TextAlign vertical_align = ui2::TextAlign::Start;
    std::int32_t layout_option = 0;   // line limit handed to the metrics
    float range_x0 = 0.0f;  // rich lines align within [x0, x1] when x0 < x1
    float range_x1 = 0.0f;
};

struct FontOverride {
    ui2::text::FontRole role = ui2::text::FontRole::ui;
    bool has_role = false;
    ui2::text::FontWeight weight = ui2::text::FontWeight::Regular;
    bool has_weight = false;
    ui2::text::FontSlant italic = ui2::text::FontSlant::Upright;
    bool has_italic = false;
};

// Lines measured beforehand, at pixel_size, with their vertical metrics.
struct MeasuredLines {
    std::span<const std::string> lines;
    std::int32_t pixel_size = 0;
    ui2::TextLineBox line_box;
};

TextCarrier make_text_carrier(ui2::IUIRenderContext& context, const LabelSettings& settings);
TextCarrier make_text_carrier_with_format(ui2::IUIRenderContext& context, const LabelSettings& settings,
                                          LabelTextFormat format);
// The members a label's font settings set.
FontOverride font_override_of(const FontSpec& font) noexcept;
// The face falls back through the faces the family has.
TextCarrier apply_font_override(ui2::IUIRenderContext& context, const FontOverride& font, const TextCarrier& carrier);
TextCarrier make_bold_text_carrier(ui2::IUIRenderContext& context, const TextCarrier& carrier);

RenderCache* config_layout_cache(const LabelSettings& settings) noexcept;
RenderCache* carrier_layout_cache(const TextCarrier& carrier) noexcept;
const ui2::text::FontFamily& label_font_family(ui2::IUIRenderContext& context, const TextCarrier& carrier);
ui2::FontHandle default_font_face(ui2::IUIRenderContext& context);

// The layout, or the plain text to draw instead (is_plain). scratch holds the
// layout when there is no cache.
const RichTextLayout& lay_out_label_markup(const TextCarrier& carrier, std::string_view text, std::int32_t font_size,
                                           RichTextLayout& scratch, float wrap_width);
// Null for a plain carrier, unless the text names icons: then its layout,
// made in scratch.
const RichTextLayout* try_markup_layout(const TextCarrier& carrier, std::int32_t font_size, std::string_view text,
                                        RichTextLayout& scratch, float wrap_width);

// Text too small to read on screen (4 px or less) is drawn only in export.
void draw_label_text(ui2::IUIRenderContext& context, const TextCarrier& carrier, std::int32_t font_size,
                     std::string_view text, const TextPlacement& placement, const glm::vec4& color, int layer,
                     const RenderViewport& transform);
// One row in diagram units, centred vertically; nothing for an empty row.
void draw_text_row(ui2::IUIRenderContext& context, std::string_view text, const ui2::Rect& row,
                   const TextCarrier& carrier, std::int32_t font_size, ui2::TextAlign block_align,
                   const glm::vec4& color, const RenderViewport& transform, int layer);
// In the shape's text rectangle less 6 on every side.
void draw_fitted_label(ui2::IUIRenderContext& context, const TextCarrier& carrier, std::int32_t font_size,
                       std::string_view text, const NodeShapeGeometry& shape, const glm::vec4& color, int layer,
                       const RenderViewport& transform);
void draw_text_lines(ui2::IUIRenderContext& context, ui2::FontHandle face, const MeasuredLines& lines,
                     std::int32_t font_size, const ui2::Rect& rect, ui2::TextAlign h_align, ui2::TextAlign v_align,
                     const glm::vec4& color, int layer, const RenderViewport& transform);

// Width and height as drawn, in diagram units; spans: a styled text.
glm::vec2 measure_label(ui2::IUIRenderContext& context, const TextCarrier& carrier,
                        const ui2::text::FontFamily& family, std::int32_t font_size, std::string_view text,
                        std::span<const ui2::text::RichTextSpan> spans = {});

// The context's pixel size for a text of size base under the transform.
std::int32_t context_text_pixel_size(const ui2::IUIRenderContext& context, std::int32_t base,
                                     const RenderViewport& transform) noexcept;

}  // namespace diagram::render
