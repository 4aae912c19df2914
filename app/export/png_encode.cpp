/*
 * Encodes an image with four bytes per pixel as PNG bytes in memory, returning an empty vector
 * when the input does not fit or the encoding fails. stb's writer is compiled in with internal
 * linkage.
 */
#include "app/export/png_encode.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace app::export_utils {

std::vector<std::uint8_t> encode_png(const ui2::assets::ImageData& image) {
    std::vector<std::uint8_t> out;
    // The buffer must match exactly: 2 by 3 pixels need 24 bytes. The product is taken in size_t,
    // where int could overflow.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u) {
        return out;
    }
    const auto append = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    if (stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.pixels.data(), image.width * 4) == 0) {
        out.clear();
    }
    return out;
}

}  // namespace app::export_utils
