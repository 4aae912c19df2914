#pragma once

// The record that makes an element an image: the texture it shows, its
// natural size once known, how it sizes itself and which part of the
// texture it shows, its load state and placeholders. Kept per element id in
// the context's component registry; layout and renderer read it.

#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "ui2/render_context/types.hpp"

namespace ui2 {

// How an image element is sized and cropped.
enum class ImageFit : uint8_t {
    Stretch = 0,      // fills its parent, the whole texture stretched
    Constrained = 1,  // natural size kept in aspect within the maximum size and the width offered
    Cover = 2,        // fills its parent, a centred crop on the axis that overflows
    Natural = 3,      // exactly the natural size
    FitWidth = 4,     // fills its parent, the full texture width
    FitHeight = 5,    // fills its parent, the full texture height
};

// Stretch, Cover, FitWidth and FitHeight take their parent's size; the
// others fit their content.
constexpr bool image_fills_parent(ImageFit fit) noexcept {
    return fit == ImageFit::Stretch || fit == ImageFit::Cover || fit == ImageFit::FitWidth ||
           fit == ImageFit::FitHeight;
}

enum class ImageLoadStatus : uint8_t { Ready = 0, Loading = 1, Failed = 2 };

struct ImageConfig {
    TextureHandle texture{};     // the image, or a placeholder
    int32_t natural_width = 0;   // pixels; 0 until known
    int32_t natural_height = 0;
    ImageFit fit = ImageFit::Constrained;
    glm::vec4 tint{1.0f};
    ImageLoadStatus status = ImageLoadStatus::Ready;
    TextureHandle loading_texture{};  // drawn while Loading, when valid
    TextureHandle error_texture{};    // drawn while Failed, when valid
    std::string source;               // the path loaded from; a load of another path is not applied
    std::string error;                // of the last applied load
    float fade_in_seconds = 0.0f;     // a load that finishes fades in over this time when positive
    bool pulse_while_loading = false;
};

}  // namespace ui2
