#pragma once

// Page decorations around a diagram's content (header, title, legend,
// caption, footer) and the captions of the parts of a mixed view.

#include <cstdint>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/diagram_type.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/text_carrier.hpp"
#include "diagram/render/viewport.hpp"
#include "diagram/text/keyword_tables.hpp"
#include "ui2/render_context/types.hpp"

namespace diagram::render {

struct Decorations {
    std::string header;
    std::string footer;
    std::string caption;
    std::string legend;
    LegendPosition legend_placement;
};

BoxStyle default_legend_box() noexcept;

struct DecorationStyle {
    glm::vec4 header_color{0.53f, 0.53f, 0.53f, 1.0f};  // header and footer
    glm::vec4 title_color{0.1f, 0.15f, 0.2f, 1.0f};
    glm::vec4 caption_color{0.1f, 0.15f, 0.2f, 1.0f};
    std::int32_t header_font_size = 11;
    std::int32_t title_font_size = 18;
    std::int32_t caption_font_size = 14;
    float header_line_height = 16.0f;
    float title_line_height = 26.0f;
    float caption_line_height = 20.0f;
    float gap = 12.0f;
    glm::vec4 legend_color{0.1f, 0.15f, 0.2f, 1.0f};
    std::int32_t legend_font_size = 13;
    float legend_line_height = 18.0f;
    float legend_padding = 6.0f;
    BoxStyle legend_box = default_legend_box();
};

// Diagram units; rows of zero height are absent.
struct DecorationLayout {
    ui2::Rect header;
    ui2::Rect title;
    ui2::Rect legend;
    ui2::Rect caption;
    ui2::Rect footer;
    ui2::Rect bounds;  // content and decorations
};

struct DecorationTraits {
    std::uint8_t no_part_caption = 0;
    std::uint8_t bridge = 0;
    std::uint8_t extra = 0;
};

struct TextBlockStyle {
    std::int32_t font_size = 13;
    float line_height = 18.0f;
    float padding = 0.0f;
};

// (0, 0) for an empty text.
glm::vec2 measure_text_block(std::string_view text, const TextBlockStyle& style);
bool has_decorations(const Decorations& decorations, std::string_view title) noexcept;
DecorationLayout layout_decorations(const Decorations& decorations, std::string_view title, const ui2::Rect& content,
                                    const DecorationStyle& style);
void draw_decorations(ui2::IUIRenderContext& context, const Decorations& decorations, std::string_view title,
                      const DecorationLayout& layout, const DecorationStyle& style, const TextCarrier& carrier,
                      const RenderViewport& transform, int text_layer, int box_layer);
DecorationTraits decoration_traits_of_kind(DiagramType kind) noexcept;

// The diagram's own title above its drawing: 18 high text, centred, at
// least as wide as the drawing, ending 24 above it.
void draw_diagram_title(ui2::IUIRenderContext& context, std::string_view title, const geometry::Bounds& drawing,
                        const TextCarrier& carrier, const RenderViewport& transform, int layer);
// The drawing's bounds grown to hold its title; unchanged for no title.
geometry::Bounds extend_by_title(const geometry::Bounds& drawing, std::string_view title);

float part_caption_line_height();
// Centred over the part, 24 above it, at least as wide as the part.
ui2::Rect part_caption_rect(std::string_view text, const geometry::Bounds& bounds);
void draw_part_caption(ui2::IUIRenderContext& context, std::string_view text, const geometry::Bounds& bounds,
                       const TextCarrier& carrier, const RenderViewport& transform, int layer);
void extend_bounds_by_caption(std::string_view text, geometry::Bounds& bounds);

}  // namespace diagram::render
