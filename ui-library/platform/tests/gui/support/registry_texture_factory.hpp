/*
 * Lets asset code create and destroy textures through the registry it is given, turning away
 * images whose pixel data does not match their size.
 */
#pragma once

// The texture factory over one window's registry.

#include <cstddef>

#include "ui2/assets/texture_factory.hpp"
#include "ui2/infra/gles2/texture_registry.hpp"

namespace gl_test {

class RegistryFactory : public ui2::ITextureFactory {
public:
    explicit RegistryFactory(ui2::infra::gles2::GLES2TextureRegistry& registry) : registry_(registry) {}
    ui2::TextureHandle create_texture(const ui2::assets::ImageData& image) override {
        // Sizes are checked for sign before the cast to an unsigned type. A 2 x 2 image must bring
        // exactly 16 bytes; otherwise the caller gets a default handle.
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
            return {};
        }
        return registry_.create_texture(image.width, image.height, image.pixels.data());
    }
    void destroy_texture(ui2::TextureHandle handle) override { registry_.destroy(handle); }

private:
    // Not owned: the registry has to outlive the factory.
    ui2::infra::gles2::GLES2TextureRegistry& registry_;
};

}  // namespace gl_test
