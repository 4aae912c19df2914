#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ui2::assets {

// A decoded image: 8-bit RGBA, straight alpha, rows tightly packed, top row
// first. A valid image holds width * height * 4 bytes. The logical size is
// the size in layout units (0 when the image has none).
struct ImageData {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
    int32_t logical_width = 0;
    int32_t logical_height = 0;

    int32_t display_width() const noexcept { return logical_width > 0 ? logical_width : width; }
    int32_t display_height() const noexcept { return logical_height > 0 ? logical_height : height; }
};

// On failure `image` is empty and zero and `error` holds the message.
struct DecodeResult {
    bool ok = false;
    ImageData image;
    std::string error;
};

// A header probe; both sizes are 0 unless `ok`.
struct ImageInfo {
    bool ok = false;
    int32_t width = 0;
    int32_t height = 0;
};

struct SvgRasterOptions {
    float scale = 2.0f;     // output pixels per SVG user unit
    int32_t max_width = 4096;  // 0: no limit
};

}  // namespace ui2::assets
