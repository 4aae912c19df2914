/*
 * Turns a font, a glyph index and a pixel size into a texture region plus the numbers needed to
 * place it. Callers go through an abstract interface; the FreeType provider behind it keeps its
 * own record per glyph beside an atlas it borrows. The atlas owns the page textures and may drop a
 * whole page, so handles and uv values given out earlier can go stale. Page queries are therefore
 * answered by the atlas itself.
 */
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ui2/render_context/types.hpp"
#include "ui2/text/glyph_atlas.hpp"

namespace ui2::text {

class FontManager;

// How glyph outlines are fitted to the pixel grid; values other than None
// and Light take the font's own hinting.
enum class GlyphHinting : uint8_t { None = 0, Light = 1, Normal = 2 };

struct RasterFlags {
    GlyphHinting hinting = GlyphHinting::Light;
    bool force_autohint = false;
    bool monochrome = false;

    int load_flags() const noexcept;
    int render_mode() const noexcept;
    // The factor 31 keeps the two parts apart while render modes stay within 0 to 30: load flags 2
    // with mode 1 give 63. Settings that map to the same flags and mode hash alike.
    int hash() const noexcept { return load_flags() * 31 + render_mode(); }
};

// Two flags are needed because a glyph such as a space still has an advance to apply but no pixels
// to draw.
struct RasterGlyph {
    TextureHandle texture;
    std::array<float, 4> uv{0, 0, 0, 0};
    int32_t width = 0;
    int32_t height = 0;
    int32_t bearing_x = 0;
    int32_t bearing_y = 0;
    float advance = 0.0f;
    bool valid = false;
    bool has_bitmap = false;
};

class IGlyphProvider {
public:
    virtual ~IGlyphProvider() = default;
    virtual RasterGlyph get_glyph(FontHandle font, uint32_t glyph_index, int size_px) = 0;
    virtual void evict_font(FontHandle font) = 0;
    virtual void clear() = 0;
    virtual const char* name() const = 0;
    // Zero is FreeType's FT_LOAD_DEFAULT, so a provider that does not override this reports
    // default loading.
    virtual int load_flags() const { return 0; }
    virtual uint32_t generation() const = 0;
    virtual uint32_t page_generation(int page) const = 0;
    virtual int page_index_of(TextureHandle texture) const = 0;
    virtual std::size_t page_count() const = 0;
    virtual std::size_t cached_glyph_count() const = 0;
};

// Rasterises glyphs with FreeType into a glyph atlas; glyphs that cannot be
// drawn become the font's .notdef.
class BitmapGlyphProvider : public IGlyphProvider {
public:
    struct CachedGlyph {
        int32_t bearing_x = 0;
        int32_t bearing_y = 0;
        float advance = 0.0f;
        bool has_bitmap = false;
        bool use_notdef = false;
        TextureHandle texture;
        std::array<float, 4> uv{0, 0, 0, 0};
        int32_t width = 0;
        int32_t height = 0;
    };

    BitmapGlyphProvider(FontManager& fonts, GlyphAtlas& atlas, const RasterFlags& flags);
    ~BitmapGlyphProvider() override;
    BitmapGlyphProvider(const BitmapGlyphProvider&) = delete;
    BitmapGlyphProvider& operator=(const BitmapGlyphProvider&) = delete;

    RasterGlyph get_glyph(FontHandle font, uint32_t glyph_index, int size_px) override;
    void evict_font(FontHandle font) override;
    void clear() override;
    const char* name() const override { return "BitmapGlyphProvider"; }
    int load_flags() const override { return flags_.load_flags(); }
    uint32_t generation() const override { return generation_; }
    uint32_t page_generation(int page) const override { return atlas_.page_generation(page); }
    int page_index_of(TextureHandle texture) const override { return atlas_.page_index_of(texture); }
    std::size_t page_count() const override { return atlas_.page_count(); }
    // Counts this provider's records, not the atlas's entry_count().
    std::size_t cached_glyph_count() const override { return glyphs_.size(); }

private:
    RasterGlyph rasterize(FontHandle font, uint32_t glyph_index, int q);
    RasterGlyph notdef(FontHandle font, int q);
    RasterGlyph cache_empty(GlyphKey key, float advance);
    // Has the shape of GlyphAtlas::EvictionCallback; the keys it gets are the ones that index
    // glyphs_, so dropped atlas entries match records directly.
    void on_atlas_evict(std::span<const uint64_t> keys);

    FontManager& fonts_;
    // Not owned, so it must outlive the provider. It holds a single eviction callback, so two
    // providers on one atlas cannot both be notified.
    GlyphAtlas& atlas_;
    RasterFlags flags_;
    // Keys pack font, glyph and size but not raster flags, so records here must all be made with
    // the same flags_. Font 1, glyph 36 at size 16 gives 0x0001002400100000.
    std::unordered_map<GlyphKey, CachedGlyph, GlyphKeyHash> glyphs_;
    std::unordered_set<GlyphKey, GlyphKeyHash> warned_;
    uint32_t generation_ = 0;
    std::vector<uint8_t> rgba_;
};

// RGBA (white, coverage in alpha) from a FreeType grey or mono bitmap; rows
// are read bottom-up when the pitch is negative.
std::vector<uint8_t> expand_bitmap_rgba(const uint8_t* buffer, int width, int rows, int pitch,
                                        bool mono);

}  // namespace ui2::text
