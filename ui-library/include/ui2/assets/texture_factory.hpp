#pragma once

#include "ui2/assets/image_data.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {

// Makes and releases GPU textures; used on the thread that owns the GL context.
class ITextureFactory {
public:
    virtual ~ITextureFactory() = default;
    // The none handle when the image is empty or its pixel count is wrong.
    virtual TextureHandle create_texture(const assets::ImageData& image) = 0;
    virtual void destroy_texture(TextureHandle handle) = 0;
};

}  // namespace ui2
