#pragma once

// The render context for drawing outside the window's UI pass: into an
// export's framebuffer, a layer's recording or a measuring backend. Text is
// drawn immediately at one pixel per unit, snapped to whole pixels; sizes
// are clamped to 2..200.

#include "ui2/element_renderer/backend_render_context.hpp"

namespace ui2 {

class OffscreenRenderContext : public BackendRenderContext {
public:
    // None of the arguments is owned; text services without a renderer draw
    // no text, and a null icon provider draws no icons.
    OffscreenRenderContext(IUIRenderBackend& backend, const TextServices& text, IIconProvider* icons,
                           text::IFontResolver* fonts);
    ~OffscreenRenderContext() override = default;
};

}  // namespace ui2
