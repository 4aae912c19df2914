#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui2/assets/image_data.hpp"

namespace ui2::assets {

// Largest output width, height and area in pixels.
inline constexpr uint64_t kMaxSvgOutputPixels = 16777216;

// Renders an SVG document into straight-alpha RGBA at `scale` pixels per
// user unit, narrowed to `max_width` pixels when that is above 0. The
// document is outside input: it is read without a base file, so it can
// reach no file or network resource. The logical size is the document's.
DecodeResult rasterize_svg(const uint8_t* data, std::size_t size, int32_t max_width, float scale);

// The document's intrinsic size, rounded; parses only.
ImageInfo svg_intrinsic_size(const uint8_t* data, std::size_t size);

DecodeResult rasterize_svg_file(std::string_view path, int32_t max_width, float scale);

}  // namespace ui2::assets
