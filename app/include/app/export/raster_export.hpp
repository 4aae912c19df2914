#pragma once

// The active diagram rendered off-screen on the window's GL context and
// encoded as PNG.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "app/app_state.hpp"
#include "ui2/element_renderer/text_glyphs.hpp"

namespace ui2::infra::gles2 {
class GLES2RenderBackend;
class GLES2TextureRegistry;
}  // namespace ui2::infra::gles2

namespace app::export_utils {

// RGBA with straight alpha, top row first; empty and 0 x 0 when nothing
// was rendered.
struct RasterImage {
    std::vector<std::uint8_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Pixel size of an export: 2 pixels per unit with a margin of 20 units,
// reduced to fit max_texture_size when that is above 0.
struct RasterSize {
    std::int32_t width = 0;  // 0: nothing to render
    std::int32_t height = 0;
    float scale = 0.0f;   // pixels per diagram unit
    std::string error;    // why the content cannot be rendered; empty otherwise
};

// Rendered images above this many bytes are refused.
inline constexpr std::uint64_t kMaxRasterBytes = std::uint64_t{1} << 30;

// Empty content gives 0 x 0 without an error; non-finite content, or an
// image too large to hold, an error.
RasterSize raster_export_size(glm::vec2 content_size, std::int32_t max_texture_size);

// Read-back pixels (premultiplied, bottom row first) made straight and top
// row first, in place.
void unpremultiply_and_flip(std::vector<std::uint8_t>& rgba, std::int32_t width, std::int32_t height);

// The PNG bytes of the active diagram; empty when there is nothing to
// export or it cannot be rendered or encoded (the reason is logged). text
// must draw with the font manager of app.fonts; drawable_size is the
// window's, restored as the viewport when rendering ends.
std::vector<std::uint8_t> render_diagram_png(AppState& app, ui2::infra::gles2::GLES2RenderBackend& backend,
                                             ui2::infra::gles2::GLES2TextureRegistry& registry,
                                             const ui2::TextServices& text, glm::ivec2 drawable_size);

}  // namespace app::export_utils
