/*
 * Resolves font roles through an optional resolver and falls back to an empty family, with a
 * single warning, when none is set.
 */
#include <atomic>

#include "ui2/core/log.hpp"
#include "ui2/render_context/render_context.hpp"
#include "ui2/text/text_measure.hpp"

namespace ui2 {

void warn_missing_font_resolver() {
    static std::atomic<bool> warned{false};
    if (!log::enabled(log::Level::Warn)) return;
    // Tested after the level, so a call made while warnings are off does not use up the one
    // message. The atomic exchange lets just one thread through.
    if (warned.exchange(true)) return;
    log::write_line(log::Level::Warn,
                    "render context: no font resolver wired -- every font role resolves to an empty family "
                    "(see UIRenderer::set_font_resolver)");
}

const text::FontFamily& RenderContextPrimitivesBase::resolve_font_role(uint8_t role) {
    if (font_resolver_ == nullptr) {
        warn_missing_font_resolver();
        return text::empty_font_family();
    }
    return font_resolver_->resolve(static_cast<text::FontRole>(role));
}

}  // namespace ui2
