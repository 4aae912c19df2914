#pragma once

#include "ui2/assets/texture_factory.hpp"

namespace ui2::infra::gles2 {
class GLES2TextureRegistry;
}

namespace app {

// Textures of images and icons made in a window's texture registry, which
// must outlive the factory and every texture it made.
class TextureRegistryFactory final : public ui2::ITextureFactory {
public:
    explicit TextureRegistryFactory(ui2::infra::gles2::GLES2TextureRegistry& registry) : registry_(registry) {}

    ui2::TextureHandle create_texture(const ui2::assets::ImageData& image) override;
    void destroy_texture(ui2::TextureHandle handle) override;

private:
    ui2::infra::gles2::GLES2TextureRegistry& registry_;
};

}  // namespace app
