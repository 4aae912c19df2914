/*
 * Creates and destroys textures through a registry, refusing images whose pixel data does not
 * match their size.
 */
#include "app/export/texture_registry_factory.hpp"

#include "ui2/infra/gles2/texture_registry.hpp"

namespace app {

ui2::TextureHandle TextureRegistryFactory::create_texture(const ui2::assets::ImageData& image) {
    // Four bytes per pixel are required, so 2 by 3 needs 24; widening first avoids int overflow.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u) {
        return {};
    }
    return registry_.create_texture(image.width, image.height, image.pixels.data());
}

void TextureRegistryFactory::destroy_texture(ui2::TextureHandle handle) { registry_.destroy(handle); }

}  // namespace app
