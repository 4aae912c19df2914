#pragma once

// The canvas transform handed to the scene renderers, and the pixel size at
// which text is rasterised for it.

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>

namespace ui2 {
class IUIRenderContext;
}

namespace diagram::render {

struct RenderViewport {
    glm::vec2 offset{0.0f, 0.0f};  // screen = canvas x zoom + offset
    float zoom = 1.0f;
    std::int32_t text_cap = 200;  // largest text pixel size to rasterise
    bool export_mode = false;     // text is always drawn

    void assign(glm::vec2 offset_, float zoom_, float display_scale);
};

RenderViewport make_viewport(const ui2::IUIRenderContext& context, glm::vec2 offset, float zoom);
RenderViewport make_export_viewport(const ui2::IUIRenderContext& context, glm::vec2 offset, float zoom);

std::int32_t max_text_pixel_size(float display_scale) noexcept;
std::int32_t quantize_text_pixel_size(std::int32_t base, std::int32_t cap, float zoom) noexcept;
std::int32_t text_pixel_size(std::int32_t base, const RenderViewport& viewport) noexcept;
// As text_pixel_size with the cap of the context the text is drawn into.
std::int32_t text_pixel_size_for(const ui2::IUIRenderContext& context, std::int32_t base,
                                 const RenderViewport& viewport);
float text_scale_ratio(std::int32_t pixel_size, std::int32_t base) noexcept;
bool text_is_drawn(std::int32_t pixel_size, const RenderViewport& viewport) noexcept;

// End markers at a tip, with the unit direction pointing into the tip, the
// width across the line and the length along it.
struct Triangle {
    glm::vec2 first{0.0f};
    glm::vec2 second{0.0f};
    glm::vec2 tip{0.0f};
};
struct Segment {
    glm::vec2 from{0.0f};
    glm::vec2 to{0.0f};
};
struct MarkerCircle {
    glm::vec2 centre{0.0f};
    float radius = 0.0f;
};

Triangle arrowhead_triangle(glm::vec2 tip, glm::vec2 direction, float width, float length) noexcept;
// The base corners in the opposite order to arrowhead_triangle.
std::array<glm::vec2, 2> arrowhead_base(glm::vec2 tip, glm::vec2 direction, float width, float length) noexcept;
// Two strokes of the width crossing halfway along the length at 45 degrees to the line.
std::array<Segment, 2> cross_marker(glm::vec2 tip, glm::vec2 direction, float size, float length) noexcept;
MarkerCircle circle_marker(glm::vec2 tip, glm::vec2 direction, float width, float length) noexcept;

}  // namespace diagram::render
