/*
 * Sets up a backend render context with a fixed scale of 1.0 and pixel snapping on, independent of
 * the screen's scale.
 */
#include "ui2/element_renderer/offscreen_render_context.hpp"

namespace ui2 {

OffscreenRenderContext::OffscreenRenderContext(IUIRenderBackend& backend, const TextServices& text,
                                               IIconProvider* icons, text::IFontResolver* fonts)
    : BackendRenderContext(backend, text, icons, fonts, 1.0f, true,
                           BackendRenderContext::initial_signature(1.0f, true), nullptr, nullptr) {}

}  // namespace ui2
