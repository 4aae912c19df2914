#pragma once

// The canvas transform handed to the scene renderers, and the pixel size at
// which text is rasterised for it.

#include <glm/vec2.hpp>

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
float text_scale_ratio(std::int32_t pixel_size, std::int32_t base) noexcept;
bool text_is_drawn(std::int32_t pixel_size, const RenderViewport& viewport) noexcept;

}  // namespace diagram::render
