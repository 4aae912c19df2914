#pragma once

// Group opacity for OpenGL ES targets: each layer is recorded, measured,
// replayed into a texture of its own and blended onto its parent once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/app_state.hpp"
#include "diagram/render/group_layers.hpp"
#include "ui2/element_renderer/text_glyphs.hpp"
#include "ui2/render_context/icon_provider.hpp"
#include "ui2/render_context/render_context.hpp"

namespace ui2::infra::gles2 {
class GLES2TextureRegistry;
}

namespace app::export_utils {

// UI thread only, with the GL context current. Calls run begin_pass, then
// any number of open_layer calls (also on contexts open_layer returned),
// then composite_layers. Textures handed to parents stay valid until the
// next begin_pass.
class RasterOpacityLayers final : public diagram::render::OpacityLayerTarget {
public:
    // icons may be null. Text is drawn with the application's fonts as the
    // font resolver.
    RasterOpacityLayers(ui2::infra::gles2::GLES2TextureRegistry& registry, const ui2::TextServices& text,
                        AppState& app, ui2::IIconProvider* icons);
    ~RasterOpacityLayers() override;
    RasterOpacityLayers(const RasterOpacityLayers&) = delete;
    RasterOpacityLayers& operator=(const RasterOpacityLayers&) = delete;

    // What is drawn into the result before the pass ends belongs to the layer.
    ui2::IUIRenderContext* open_layer(ui2::IUIRenderContext* parent, std::int32_t layer, float opacity) override;

    // canvas origin and size in canvas units; scale in pixels per unit.
    void begin_pass(glm::vec2 origin, glm::vec2 size, float scale);
    // Draws every layer of the pass into its parent, deepest first.
    void composite_layers();

    // One pass around paint through a cached canvas picture drawn into target;
    // rect is (x, y, width, height) in canvas units.
    void draw_canvas(ui2::IUIRenderContext& target, const glm::vec4& rect, float scale, std::int32_t z,
                     std::optional<std::uint64_t> key, const std::function<void(ui2::IUIRenderContext&)>& paint);

    // Layers opened in the current pass (tests and diagnostics).
    std::size_t layer_count() const noexcept;
    // Layer textures composited by the last pass.
    std::size_t composited_count() const noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app::export_utils
