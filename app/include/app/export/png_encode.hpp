#pragma once

#include <cstdint>
#include <vector>

#include "ui2/assets/image_data.hpp"

namespace app::export_utils {

// The RGBA image as PNG bytes; empty when it cannot be encoded.
std::vector<std::uint8_t> encode_png(const ui2::assets::ImageData& image);

}  // namespace app::export_utils
