#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/assets/asset_provider.hpp"
#include "ui2/assets/image_data.hpp"

namespace ui2::assets {

// Largest decoded image: width * height * 4 bytes (8192 x 8192). For GIF the
// limit covers all frames together.
inline constexpr uint64_t kMaxDecodedImageBytes = 268435456;

struct AnimatedDecodeResult {
    bool ok = false;
    std::vector<ImageData> frames;          // full canvases of one size
    std::vector<int32_t> frame_durations;  // milliseconds, one per frame
    std::string error;
};

// Header only: no pixels are decoded and no size limit applies.
ImageInfo probe_image_info(const uint8_t* data, std::size_t size);
ImageInfo probe_image_size(std::span<const uint8_t> bytes);

// Any raster format the decoder knows, expanded to RGBA. The header is
// checked against kMaxDecodedImageBytes before any pixel is decoded.
DecodeResult decode_raster_image(const uint8_t* data, std::size_t size);

// SVG (by a ".svg"/".SVG" name or by content) goes to rasterize_svg, all
// else to decode_raster_image.
DecodeResult decode_image(const uint8_t* data, std::size_t size, std::string_view name,
                          SvgRasterOptions options);

// Reads through the provider, then decode_image with the path as the name.
DecodeResult load_image_asset(const IAssetProvider& provider, std::string_view path, SvgRasterOptions options);

// A raster image file.
DecodeResult decode_image_file(std::string_view path);

// Every frame of a GIF; a delay of 0 becomes 100 ms.
AnimatedDecodeResult decode_animated_gif(const uint8_t* data, std::size_t size);

// True when decode_image would send these bytes to the SVG rasterizer.
bool looks_like_svg(const uint8_t* data, std::size_t size, std::string_view name);

}  // namespace ui2::assets
