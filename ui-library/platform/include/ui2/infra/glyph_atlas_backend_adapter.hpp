#pragma once

#include "ui2/text/glyph_atlas.hpp"

namespace ui2::infra {

// Glyph atlas pages as textures of a registry, with its handles. The
// registry must outlive the adapter; destroying the adapter frees no texture.
template <class Registry>
class GlyphAtlasBackendAdapter : public text::IGlyphAtlasBackend {
public:
    explicit GlyphAtlasBackendAdapter(Registry& registry) : registry_(&registry) {}

    TextureHandle create_page_texture(int width, int height) override {
        return registry_->create_texture(width, height, nullptr);
    }
    void destroy_texture(TextureHandle texture) override { registry_->destroy(texture); }
    bool has_texture(TextureHandle texture) const override { return registry_->find(texture) != nullptr; }
    bool upload_region(TextureHandle texture, int x, int y, int width, int height, const void* rgba) override {
        return registry_->update_region(texture, x, y, width, height, rgba);
    }

private:
    Registry* registry_;
};

}  // namespace ui2::infra
