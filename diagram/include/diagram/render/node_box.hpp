#pragma once

// Titled boxes (groups, packages, frames, legends): a rounded rectangle, a
// frame label or a folder tab, an optional title band with a divider, and
// the outline that selection and hover rings follow.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/node_shape.hpp"
#include "diagram/render/interaction.hpp"
#include "diagram/render/shape_style.hpp"
#include "diagram/render/text_carrier.hpp"
#include "diagram/render/viewport.hpp"
#include "ui2/render_context/types.hpp"

namespace diagram::render {

// How a box shows its title: plainly in the band, as a frame label, or on a
// folder tab.
enum class BoxTitleStyle : std::uint8_t { Plain = 0, FrameLabel = 1, FolderTab = 2 };
// The divider under the title band: none, under the tab only, or across.
enum class HeaderBand : std::uint8_t { None = 0, UnderTab = 1, FullWidth = 2 };

struct BoxStyle {
    glm::vec4 fill{1.0f};
    glm::vec4 stroke{0.0f, 0.0f, 0.0f, 1.0f};
    float stroke_width = 1.0f;
    float corner_radius = 0.0f;
    float title_band = 0.0f;  // 0: no band
    float padding = 4.0f;
    std::int32_t title_font_size = 12;
    glm::vec4 title_color{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 selection_ring{0.4f, 0.55f, 0.8f, 1.0f};
    glm::vec4 focus_ring{0.15f, 0.55f, 0.3f, 1.0f};
    glm::vec4 focus_fill{0.2f, 0.7f, 0.4f, 0.16f};
    BoxTitleStyle title_style = BoxTitleStyle::Plain;
    HeaderBand header_band = HeaderBand::None;
    ui2::TextAlign title_align = ui2::TextAlign::Start;
    model::StrokePattern border_style = model::StrokePattern::Solid;
    std::span<const float> dash_pattern;  // not owned
    float opacity = 1.0f;
};

enum class BoxOutlineKind : std::uint8_t { RoundedRect = 0, Polygon = 1, LaneBand = 2 };

// Screen pixels.
struct BoxOutline {
    BoxOutlineKind kind = BoxOutlineKind::RoundedRect;
    ui2::Rect rect;
    float corner_radius = 0.0f;
    std::array<glm::vec2, 6> points{};
    std::uint8_t point_count = 0;
};

// Ring widths in screen pixels.
struct BoxRingPaint {
    glm::vec4 selection_ring{0.0f};
    glm::vec4 focus_ring{0.0f};
    glm::vec4 focus_fill{0.0f};
    glm::vec4 search_ring{0.0f};
    float ring_width = 0.0f;
    float search_ring_width = 0.0f;
};

float title_tab_width(const BoxStyle& style, float text_width, float box_width) noexcept;
void apply_box_title_style(int code, BoxStyle& style) noexcept;
// The code when below 3, else the paint's own dash kind; dashes 7 long.
ShapeStyle apply_border_style(model::StrokePattern pattern, float scale, ShapeStyle paint) noexcept;
BoxRingPaint make_box_paint(const BoxStyle& style, const SearchHighlight& search, float scale) noexcept;

// rect in diagram units. Fill on L, border and divider on L + 1, title on L + 2.
BoxOutline draw_node_box(ui2::IUIRenderContext& context, std::string_view title, const ui2::Rect& rect,
                         const BoxStyle& style, const TextCarrier& carrier, const RenderViewport& transform,
                         int layer);

// Rings over an outline, by its kind; a lane band gets only its two
// vertical sides.
void draw_highlight_outline(ui2::IUIRenderContext& context, const BoxOutline& outline, const ShapeStyle& style,
                            ShapeLayers layers);
// Focus, else selection, on the state layer; search on its own layer.
void draw_interaction_outlines(ui2::IUIRenderContext& context, std::string_view name, const BoxOutline& outline,
                               bool focused, const InteractionState& state, const SearchHighlight& search,
                               const BoxRingPaint& paint, int state_layer, int search_layer);

// The colour and width a configuration highlights the highlighted name with.
struct HighlightRing {
    glm::vec4 color{0.0f};
    float width = 0.0f;
};

struct RingPaint {
    glm::vec4 highlight_fill{0.0f};
    glm::vec4 highlight_stroke{0.0f};  // the highlight colour at alpha 0.8
    glm::vec4 selection{0.0f};
    glm::vec4 search{0.0f};
    float ring_width = 0.0f;  // screen pixels
};

// Highlight fill and stroke, selection, search.
struct RingLayers {
    int highlight_fill = 0;
    int highlight_stroke = 0;
    int selection = 0;
    int search = 0;
};

RingPaint make_ring_paint(const HighlightRing& highlight, const SearchHighlight& search,
                          const InteractionState& state, float ring_width) noexcept;
// shape in screen pixels: highlighted, selected and searched rings, each
// when it applies, in that order.
void draw_node_rings(ui2::IUIRenderContext& context, std::string_view name, const NodeShapeGeometry& shape,
                     const HighlightRing& highlight, const InteractionState& state, const SearchHighlight& search,
                     RingLayers layers, const RenderViewport& transform);
void draw_node_rings_rounded(ui2::IUIRenderContext& context, std::string_view name, const ui2::Rect& rect,
                             const HighlightRing& highlight, const InteractionState& state, float corner_radius,
                             const SearchHighlight& search, RingLayers layers, const RenderViewport& transform);

}  // namespace diagram::render
