/*
 * Records the quads of a cached text draw while drawing them, and notes which atlas pages they
 * used and at what generation. The sink writes into a slot whose dependency list is emptied before
 * a rebuild.
 */
#include "ui2/element_renderer/glyph_cache.hpp"

#include "ui2/core/log.hpp"
#include "ui2/text/glyph_provider.hpp"

namespace ui2 {

void PageDeps::add(int32_t page, int32_t generation) {
    for (int32_t i = 0; i < count; ++i) {
        if (pages[static_cast<std::size_t>(i)] == page) return;
    }
    if (count < kMaxPages) {
        pages[static_cast<std::size_t>(count)] = page;
        generations[static_cast<std::size_t>(count)] = generation;
        ++count;
        return;
    }
    // The flag is set below, so the warning is logged on the first overflow and not again until
    // reset().
    if (!invalid && log::enabled(log::Level::Warn)) {
        log::write_line(log::Level::Warn, "PageDeps::add: exceeded kMaxPages={} — cache entry invalidated", kMaxPages);
    }
    invalid = true;
}

void PageDeps::reset() noexcept {
    count = 0;
    atlas_generation = 0;
    invalid = false;
}

void GlyphQuadSlot::clear_for_rebuild() noexcept {
    quads.clear();
    deps.reset();
}

RenderCacheEntry::RenderCacheEntry() : widths(1) { widths.max_load_factor(1.0f); }

void GlyphQuadSink::append(const GlyphQuad& quad) {
    slot_.quads.push_back(quad);
    backend_.draw_textured_quad(quad.texture, quad.centre, quad.size, quad.uv, quad.color, quad.z);
    if (glyphs_ == nullptr) return;
    const int page = glyphs_->page_index_of(quad.texture);
    // A quad whose texture belongs to no atlas page is still drawn and stored, without a
    // dependency.
    if (page < 0) return;
    slot_.deps.add(page, static_cast<int32_t>(glyphs_->page_generation(page)));
}

}  // namespace ui2
