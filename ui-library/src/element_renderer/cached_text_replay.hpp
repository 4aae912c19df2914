/*
 * Picks between redrawing a slot's stored quads and filling it anew. slot_needs_rebuild makes the
 * choice and replay_or_rebuild acts on it, handing the caller's emit a sink bound to the cleared
 * slot.
 */
#pragma once

// Reuse of recorded glyph quads: replayed while the key holds and the atlas
// pages they sample kept their generations, else emitted again.

#include <cstdint>

#include "ui2/element_renderer/ui_renderer.hpp"
#include "ui2/text/glyph_provider.hpp"

namespace ui2 {

inline bool slot_needs_rebuild(const GlyphQuadSlot& slot, uint64_t key, const text::IGlyphProvider* glyphs,
                               int32_t atlas_generation) {
    // Empty quads count as stale, so text that yields none is emitted again on the next call.
    if (slot.deps.invalid || key != slot.key || slot.quads.empty()) return true;
    // The page scan below is needed just when the atlas generation has moved since the slot was
    // last used.
    if (glyphs == nullptr || atlas_generation == slot.deps.atlas_generation) return false;
    for (int32_t i = 0; i < slot.deps.count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (static_cast<int32_t>(glyphs->page_generation(slot.deps.pages[at])) != slot.deps.generations[at]) {
            return true;
        }
    }
    return false;
}

template <class Emit>
void UIRenderer::replay_or_rebuild(GlyphQuadSlot& slot, uint64_t key, Emit&& emit) {
    const text::IGlyphProvider* glyphs = text_.glyphs;
    const auto g = glyphs != nullptr ? static_cast<int32_t>(glyphs->generation()) : 0;
    if (!slot_needs_rebuild(slot, key, glyphs, g)) {
        slot.deps.atlas_generation = g;
        backend_.draw_quads(slot.quads.data(), slot.quads.size());
        return;
    }
    slot.clear_for_rebuild();
    GlyphQuadSink sink(slot, backend_, glyphs);
    emit(sink);
    // The value stored was read before emit, so a generation raised during emit makes the next
    // call check the pages.
    slot.deps.atlas_generation = g;
    slot.key = key;
}

}  // namespace ui2
