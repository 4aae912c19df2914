#pragma once

#include <cstdint>
#include <string_view>

#include <glm/vec4.hpp>

#include "ui2/render_context/types.hpp"

namespace ui2 {

// What an icon image holds: nothing to draw, a texture of its own, or a
// region of a shared texture page.
enum class IconState : uint8_t { None = 0, Image = 1, AtlasRegion = 2 };

constexpr bool is_drawable(IconState state) noexcept {
    return state == IconState::Image || state == IconState::AtlasRegion;
}

// A rasterised icon as the provider hands it out.
struct IconImage {
    IconState state = IconState::None;
    float size = 0.0f;        // above 0 when the image has pixels
    TextureHandle texture{};
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};
};

// Source of named icons for render contexts.
class IIconProvider {
public:
    virtual ~IIconProvider() = default;
    virtual uint32_t find_icon(std::string_view name) = 0;
    virtual IconImage icon_image(uint32_t icon_id, int pixel_size) = 0;
};

}  // namespace ui2
