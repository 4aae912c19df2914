#pragma once

// Edge labels: a text in a rounded box on a point of its edge, coloured by
// the edge's interaction state.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "diagram/render/edge_path.hpp"
#include "diagram/render/interaction.hpp"
#include "diagram/render/text_carrier.hpp"
#include "diagram/render/viewport.hpp"

namespace diagram::render {

struct EdgeLabelStyle {
    std::int32_t font_size = 12;
    glm::vec4 text_color{0.2f, 0.2f, 0.2f, 1.0f};
    glm::vec4 background{1.0f, 1.0f, 1.0f, 0.9f};
    float padding = 4.0f;
    float corner_radius = 4.0f;
    glm::vec4 hovered_background{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 hovered_text_color{0.1f, 0.1f, 0.1f, 1.0f};
    float hovered_border_width = 1.0f;  // screen pixels
    glm::vec4 selected_background{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 selected_text_color{0.1f, 0.1f, 0.1f, 1.0f};
    float selected_border_width = 1.5f;  // screen pixels
};

struct EdgeLabelRequest {
    std::string_view text;
    std::span<const ui2::text::RichTextSpan> spans;  // non-empty: a styled text
    std::uint32_t edge_id = 0;  // 0: none
    glm::vec2 fixed_point{0.0f};
    bool has_fixed_point = false;
    const glm::vec2* route = nullptr;
    std::size_t route_count = 0;
    float start_margin = 0.0f;
    float end_margin = 0.0f;
    bool self_loop = false;
    AnchorPlacement placement = AnchorPlacement::Middle;
};

struct LabelStatePaint {
    glm::vec4 fill{0.0f};
    glm::vec4 text_color{0.0f};
    bool has_border = false;
    glm::vec4 border_color{0.0f};
    float border_width = 0.0f;
};

// Hovered first, then selected, then the normal colours without a border.
LabelStatePaint select_state_paint(const EdgeLabelStyle& style, const EdgeInteraction& interaction) noexcept;
void fill_and_stroke_rounded(ui2::IUIRenderContext& context, const ui2::Rect& rect, const LabelStatePaint& paint,
                             int layer, float radius);

// The placed position from the cache, else the fixed point, else a point on
// the route; self-loops never use the cache.
std::optional<glm::vec2> edge_label_position(const EdgeLabelRequest& request, const RenderCache* cache);

// The box on the layer, its text on the layer above.
void draw_edge_label(ui2::IUIRenderContext& context, const EdgeLabelRequest& request, const TextCarrier& carrier,
                     const EdgeLabelStyle& style, const EdgeInteraction& interaction, const RenderCache* cache,
                     const RenderViewport& transform, int layer);
// centre in screen pixels.
void draw_label_box(ui2::IUIRenderContext& context, std::string_view text, const TextCarrier& carrier,
                    const ui2::text::FontFamily& family, const EdgeLabelStyle& style, glm::vec2 centre,
                    const RenderViewport& transform, int layer, const EdgeInteraction& interaction,
                    std::span<const ui2::text::RichTextSpan> spans = {});

// Half the label's size plus the padding, for the label placer.
using LabelMeasureFn = std::function<glm::vec2(std::uint64_t edge_index, std::string_view text)>;
LabelMeasureFn make_label_measure_fn(ui2::IUIRenderContext& context, const TextCarrier& carrier,
                                     const EdgeLabelStyle& style);

}  // namespace diagram::render
