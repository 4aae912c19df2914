#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <glm/vec3.hpp>

#include "ui2/element_renderer/backend_render_context.hpp"
#include "ui2/infra/gles2/render_backend.hpp"
#include "ui2/infra/gles2/texture_registry.hpp"

namespace ui2::infra::gles2 {

// Paints a drawing function into a render target at device resolution,
// keeps it while its key and inputs stay the same, and composites it as one
// textured quad. UI thread only, with the GL context current.
class CanvasLayer {
public:
    // Receives the layer's context and its device pixel scale.
    using Painter = std::function<void(IUIRenderContext&, float)>;

    CanvasLayer(GLES2TextureRegistry& registry, const TextServices& text, IIconProvider* icons,
                text::IFontResolver* fonts);
    ~CanvasLayer();
    CanvasLayer(const CanvasLayer&) = delete;
    CanvasLayer& operator=(const CanvasLayer&) = delete;

    // True when the layer was drawn into context.
    bool paint(IUIRenderContext& context, const Rect& rect, float scale, int z, const glm::vec3& background,
               const Painter& painter, std::optional<unsigned long> cache_key);

    // The scale of the target against device pixels (below 1 when reduced).
    float render_scale() const noexcept;
    const GLES2RenderTarget& target() const noexcept;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace ui2::infra::gles2
