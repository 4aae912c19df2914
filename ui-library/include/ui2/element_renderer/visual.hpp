#pragma once

// What the renderer draws behind an element's content: its fill visual,
// corner radii, border and shadow, after animation overrides.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/core/element.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/image_config.hpp"
#include "ui2/render_context/render_backend.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {

class UIContext;

// A fill: flat colour, texture, nine-slice image, material or gradient.
struct RenderVisual {
    VisualKind kind = VisualKind::None;
    TextureHandle texture{};
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, w, h in texture units
    uint32_t material = 0;
    glm::vec4 color{1.0f};  // fill, tint, gradient start or inner colour
    bool nine_slice = false;
    glm::vec4 color2{0.0f};            // gradient end or outer colour
    glm::vec2 point0{0.0f, 0.0f};      // gradient start or centre, 0..1 in the rect
    glm::vec2 point1{0.0f, 1.0f};      // gradient end; x is the radial radius
};

// The element tree's fill record as the renderer reads it: params carry the
// second colour, extra the two gradient points (all zero: top to bottom).
RenderVisual render_visual_of(const Visual& visual);

// True when drawing the visual shows something.
bool visual_visible(const RenderVisual& visual) noexcept;

struct ResolvedStyle {
    RenderVisual visual;
    CornerRadii radii;
    float border_width = 0.0f;
    glm::vec4 border_color{0.0f};
    uint8_t border_sides = 15;  // 1 top, 2 right, 4 bottom, 8 left
    glm::vec4 shadow{0.0f};     // offset x, offset y, blur, spread
    glm::vec4 shadow_color{0.0f};
};

// The element's panel style with its running animation channels applied.
// A null context applies no animations.
ResolvedStyle resolve_element_style(const UIContext* context, const Element& element);

CornerRadii corner_radii_of(const Element& element) noexcept;

// What image elements add to their panel fill.
struct ImageDrawState {
    int32_t image_width = 0;
    int32_t image_height = 0;
    ImageFit fit_mode = ImageFit::Stretch;
    glm::vec4 tint{1.0f};
    ImageLoadStatus load_state = ImageLoadStatus::Ready;
    TextureHandle loading_texture{};
    TextureHandle failed_texture{};
    bool shimmer = false;
    float fade_alpha = 1.0f;  // below 1 dims the image
};

// The visual an image element shows: placeholder textures, crop, tint, fade.
RenderVisual substitute_image_visual(const RenderVisual& visual, const ImageDrawState& image, const Rect& rect);

// Alpha of the loading shimmer at time t (seconds) for a rect starting at x.
float shimmer_alpha(float t, float x, float opacity) noexcept;

}  // namespace ui2
