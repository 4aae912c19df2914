/*
 * Rasterises glyphs through FreeType on demand, stores their pixels in an atlas and remembers
 * where each one landed. get_glyph looks in the glyphs_ table first and falls back to rasterize on
 * a miss; rasterize may hand over to notdef, which draws glyph 0 of the same font. The atlas
 * reports evicted keys through a callback, so the table drops placements that no longer exist.
 * generation_ rises after evictions and clears, when texture coordinates handed out earlier may be
 * stale.
 */
#include "ui2/text/glyph_provider.hpp"

#include <algorithm>
#include <cstdlib>

#include "ui2/core/log.hpp"
#include "ui2/text/font_manager.hpp"

namespace ui2::text {

int RasterFlags::load_flags() const noexcept {
    int flags = 0;
    if (hinting == GlyphHinting::None) {
        flags = FT_LOAD_NO_HINTING;
    } else if (hinting == GlyphHinting::Light) {
        flags = FT_LOAD_TARGET_LIGHT;
    }
    if (force_autohint) flags |= FT_LOAD_FORCE_AUTOHINT;
    return flags;
}

int RasterFlags::render_mode() const noexcept {
    if (monochrome) return FT_RENDER_MODE_MONO;
    if (hinting == GlyphHinting::Light) return FT_RENDER_MODE_LIGHT;
    return FT_RENDER_MODE_NORMAL;
}

// The result is white in the colour channels with the glyph's coverage in alpha. The pitch is the
// source row's byte length and may exceed the width; a negative one makes the rows read last to
// first, so with 3 rows output row 0 comes from source row 2.
std::vector<uint8_t> expand_bitmap_rgba(const uint8_t* buffer, int width, int rows, int pitch, bool mono) {
    std::vector<uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows) * 4, 255);
    if (pitch < 0) {
        log::write_line(log::Level::Warn, "BitmapGlyphProvider: negative bitmap pitch ({}), converting bottom-up",
                    pitch);
    }
    const std::size_t step = static_cast<std::size_t>(std::abs(pitch));
    for (int r = 0; r < rows; ++r) {
        const int src_row = pitch >= 0 ? r : rows - 1 - r;
        const uint8_t* src = buffer + step * static_cast<std::size_t>(src_row);
        uint8_t* dst = out.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            uint8_t alpha;
            if (mono) {
                // Pixels are packed eight to a byte, highest bit first: x = 10 reads byte 1 with
                // mask 0x80 >> 2 = 0x20.
                alpha = (src[x / 8] & (0x80u >> (x % 8))) != 0 ? 255 : 0;
            } else {
                alpha = src[x];
            }
            dst[static_cast<std::size_t>(x) * 4 + 3] = alpha;
        }
    }
    return out;
}

BitmapGlyphProvider::BitmapGlyphProvider(FontManager& fonts, GlyphAtlas& atlas, const RasterFlags& flags)
    : fonts_(fonts), atlas_(atlas), flags_(flags) {
    glyphs_.reserve(4096);
    atlas_.set_eviction_callback([this](std::span<const uint64_t> keys) { on_atlas_evict(keys); });
}

// The callback captures this, so it has to be removed before the object goes away.
BitmapGlyphProvider::~BitmapGlyphProvider() { atlas_.set_eviction_callback({}); }

void BitmapGlyphProvider::on_atlas_evict(std::span<const uint64_t> keys) {
    for (uint64_t key : keys) glyphs_.erase(key);
    ++generation_;
}

namespace {

RasterGlyph from_cached(const BitmapGlyphProvider::CachedGlyph& c) {
    RasterGlyph g;
    g.texture = c.texture;
    g.uv = c.uv;
    g.width = c.width;
    g.height = c.height;
    g.bearing_x = c.bearing_x;
    g.bearing_y = c.bearing_y;
    g.advance = c.advance;
    g.valid = true;
    g.has_bitmap = c.has_bitmap;
    return g;
}

}  // namespace

RasterGlyph BitmapGlyphProvider::get_glyph(FontHandle font, uint32_t glyph_index, int size_px) {
    if (!fonts_.is_valid(font)) return {};
    const int q = quantize_pixel_size(size_px);
    const GlyphKey key = make_glyph_key(font.index, glyph_index, q);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) {
        // The entry stores a redirect, not a copy of the .notdef placement, so a .notdef that was
        // evicted in the meantime is found missing and rasterised again.
        if (it->second.use_notdef) return notdef(font, q);
        return from_cached(it->second);
    }
    return rasterize(font, glyph_index, q);
}

// Cannot recurse endlessly: rasterize returns without calling back here when the glyph index is 0.
RasterGlyph BitmapGlyphProvider::notdef(FontHandle font, int q) {
    const GlyphKey key = make_glyph_key(font.index, 0, q);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return from_cached(it->second);
    return rasterize(font, 0, q);
}

// Remembers a glyph that has an advance but no pixels, such as a space, so later requests skip
// FreeType. The result is valid with has_bitmap unset.
RasterGlyph BitmapGlyphProvider::cache_empty(GlyphKey key, float advance) {
    CachedGlyph c;
    c.advance = advance;
    glyphs_[key] = c;
    return from_cached(c);
}

RasterGlyph BitmapGlyphProvider::rasterize(FontHandle font, uint32_t glyph_index, int q) {
    // A face carries one current pixel size, so it must be set before the glyph is loaded.
    fonts_.set_pixel_size(font, q);
    FT_Face face = fonts_.face(font);
    if (face == nullptr) return {};
    const GlyphKey key = make_glyph_key(font.index, glyph_index, q);
    // A failed load leaves no table entry, so the next request tries again and logs again.
    if (const FT_Error err = FT_Load_Glyph(face, glyph_index, flags_.load_flags()); err != 0) {
        log::write_line(log::Level::Warn, "BitmapGlyphProvider: FT_Load_Glyph failed for glyph {} size {}: {}",
                    glyph_index, q, static_cast<int>(err));
        return {};
    }
    FT_GlyphSlot slot = face->glyph;
    // FreeType gives advances in 1/64 pixel: 640 becomes 10.0.
    const float advance = static_cast<float>(slot->advance.x) / 64.0f;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, static_cast<FT_Render_Mode>(flags_.render_mode())) != 0) {
        return cache_empty(key, advance);
    }
    const FT_Bitmap& bm = slot->bitmap;
    const int width = static_cast<int>(bm.width);
    const int rows = static_cast<int>(bm.rows);
    if (width == 0 || rows == 0) return cache_empty(key, advance);
    if (std::max(width, rows) > atlas_.config().max_glyph_px) {
        if (glyph_index == 0) return cache_empty(key, advance);
        log::write_line(log::Level::Warn, "BitmapGlyphProvider: glyph {} at {} px {} -- drawing .notdef", glyph_index,
                    q, "is larger than the atlas ceiling");
        CachedGlyph c;
        c.use_notdef = true;
        glyphs_[key] = c;
        return notdef(font, q);
    }
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO && bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
        log::write_line(log::Level::Warn, "BitmapGlyphProvider: unsupported pixel_mode {}",
                    static_cast<int>(bm.pixel_mode));
        return cache_empty(key, advance);
    }
    const int bearing_x = slot->bitmap_left;
    const int bearing_y = slot->bitmap_top;
    rgba_ = expand_bitmap_rgba(bm.buffer, width, rows, bm.pitch, bm.pixel_mode == FT_PIXEL_MODE_MONO);
    const AtlasEntry entry = atlas_.insert(key, width, rows, rgba_.data());
    if (entry.page >= 0) {
        // Forgetting the key lets the warning appear again if the glyph fails to fit at a later
        // time.
        warned_.erase(key);
        CachedGlyph c;
        c.bearing_x = bearing_x;
        c.bearing_y = bearing_y;
        c.advance = advance;
        c.has_bitmap = true;
        c.texture = atlas_.page_texture(entry.page);
        c.uv = atlas_.uv_rect(entry);
        c.width = entry.width;
        c.height = entry.height;
        glyphs_[key] = c;
        return from_cached(c);
    }
    // The failure to fit is not cached, since room may appear after an eviction; the next request
    // tries the atlas again.
    if (glyph_index == 0) {
        RasterGlyph g;
        g.valid = true;
        g.advance = advance;
        return g;
    }
    if (warned_.insert(key).second) {
        log::write_line(log::Level::Warn, "BitmapGlyphProvider: glyph {} at {} px {} -- drawing .notdef", glyph_index,
                    q, "did not fit any atlas page");
    }
    return notdef(font, q);
}

void BitmapGlyphProvider::evict_font(FontHandle font) {
    atlas_.remove_font(font.index);
    // Glyph keys hold just the low 16 bits of the font index, so the comparison uses the same
    // bits.
    const uint32_t field = font.index & 0xFFFFu;
    std::erase_if(glyphs_, [&](const auto& item) { return glyph_key_font(item.first) == field; });
    std::erase_if(warned_, [&](GlyphKey key) { return glyph_key_font(key) == field; });
    ++generation_;
}

void BitmapGlyphProvider::clear() {
    atlas_.clear();
    glyphs_.clear();
    warned_.clear();
    ++generation_;
}

}  // namespace ui2::text
