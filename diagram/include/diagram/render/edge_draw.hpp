#pragma once

// Drawing an edge: its stroke (solid, dashed, dotted or a dash pattern that
// can be animated by an offset) and its markers at the ends, in the middle
// and as a ball-and-socket connector.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/render/edge_markers.hpp"
#include "diagram/render/edge_path.hpp"
#include "diagram/render/viewport.hpp"

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

// How one edge is drawn; lengths in diagram units.
struct EdgeDrawStyle {
    glm::vec4 stroke_color{0.0f, 0.0f, 0.0f, 1.0f};  // also marker outlines
    float line_width = 1.0f;
    bool dashed = false;
    bool dotted = false;
    bool hidden = false;
    float dash_length = 5.0f;
    MarkerSpec end_marker;
    MarkerSpec start_marker;
    bool socket_behind = false;
    bool socket_ahead = false;
    bool middle_connector = false;
    MarkerSpec middle_marker;
    glm::vec4 marker_fill{1.0f, 1.0f, 1.0f, 1.0f};  // inside of hollow markers
    float marker_stroke_width = 1.0f;
    std::string_view curve;
    std::span<const float> dash_pattern{};  // not owned
    bool has_dash_pattern = false;
    double dash_offset = 0.0;
};

// A link, arrow or transition style of the model.
struct EdgeStyleDeclaration {
    std::string color;
    bool dashed = false;
    bool dotted = false;
    bool thick = false;
    float width = 0.0f;  // 0 or less: not given
};

// A route of fewer than two points, a hidden style, a route whose points
// all coincide or any non-finite point or scale draws nothing.
void draw_edge(ui2::IUIRenderContext& context, const glm::vec2* route, std::size_t count, const EdgeDrawStyle& style,
               const RenderViewport& transform, int path_layer, int marker_layer,
               EdgePathScratch* scratch = nullptr);
// The rendered path stroked without markers; it stays in scratch.path.
void stroke_edge_path(ui2::IUIRenderContext& context, const glm::vec2* route, std::size_t count,
                      const EdgeDrawStyle& style, const RenderViewport& transform, int layer,
                      EdgePathScratch& scratch);
// Points in diagram units; dash length and width in screen pixels. Dashes
// and gaps are equally long and the first dash starts at the first point.
void stroke_dashed_polyline(ui2::IUIRenderContext& context, const glm::vec2* points, std::size_t count, bool dashed,
                            const glm::vec4& color, const RenderViewport& transform, float dash_length,
                            float line_width, int layer);

// Screen pixels; direction points into the tip. Kinds above HalfArrowRight
// draw nothing.
void draw_marker(ui2::IUIRenderContext& context, glm::vec2 tip, glm::vec2 direction, MarkerKind kind,
                 const glm::vec4& stroke, const glm::vec4& fill, float width, float length, float stroke_width,
                 int layer);
// The crow's-foot kinds only; variant 1 is the wide geometry.
void draw_er_marker(ui2::IUIRenderContext& context, glm::vec2 tip, glm::vec2 direction, MarkerKind kind,
                    std::uint8_t variant, const glm::vec4& color, float width, float stroke_width, int layer);
// A 17-point polyline arc of the given sweep, centred on the axis.
void stroke_arc(ui2::IUIRenderContext& context, const glm::vec4& color, int layer, glm::vec2 centre, glm::vec2 axis,
                float radius, float sweep, float width);

// Dashed and dotted add to the edge's flags; with keep_state (a hovered or
// selected edge) the colour and width stay as they are.
void apply_edge_style(EdgeDrawStyle& style, const EdgeStyleDeclaration& declaration, bool keep_state);

}  // namespace diagram::render
