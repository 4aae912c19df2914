/*
 * Answers every glyph request with the same constant bitmap description and keeps no state, so
 * evicting and clearing have nothing to do and the generation numbers never change.
 */
#pragma once

// A glyph provider for benchmarks that rasterises nothing.

#include <cstddef>
#include <cstdint>

#include "ui2/text/glyph_provider.hpp"

namespace ui2_bench {

// Every glyph an 8x10 bitmap on one atlas page.
class StaticGlyphs : public ui2::text::IGlyphProvider {
public:
    ui2::text::RasterGlyph get_glyph(ui2::FontHandle, uint32_t, int) override {
        ui2::text::RasterGlyph g;
        g.valid = true;
        g.has_bitmap = true;
        g.texture = ui2::TextureHandle{1, 1};
        g.width = 8;
        g.height = 10;
        g.bearing_y = 10;
        g.advance = 8.0f;
        return g;
    }
    void evict_font(ui2::FontHandle) override {}
    void clear() override {}
    const char* name() const override { return "StaticGlyphs"; }
    uint32_t generation() const override { return 1; }
    uint32_t page_generation(int) const override { return 1; }
    // Index 1 is the one in the handle that get_glyph returns, so it maps to page 0, the single
    // page reported; other textures give -1.
    int page_index_of(ui2::TextureHandle t) const override { return t.index == 1 ? 0 : -1; }
    std::size_t page_count() const override { return 1; }
    std::size_t cached_glyph_count() const override { return 0; }
};

}  // namespace ui2_bench
