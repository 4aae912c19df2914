#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "ui2/render_context/types.hpp"

namespace ui2::text {

struct GlyphAtlasConfig {
    int32_t page_size = 1024;
    int32_t max_pages = 8;
    int32_t padding = 1;
    int32_t max_glyph_px = 512;
};

// Bits 48-63 font index, 32-47 glyph index, 16-31 quantised size (low 16 bits each).
using GlyphKey = uint64_t;

constexpr GlyphKey make_glyph_key(uint32_t font_index, uint32_t glyph, int size_px) noexcept {
    return (static_cast<uint64_t>(font_index & 0xFFFFu) << 48) |
           (static_cast<uint64_t>(glyph & 0xFFFFu) << 32) |
           (static_cast<uint64_t>(static_cast<uint32_t>(size_px) & 0xFFFFu) << 16);
}
constexpr uint32_t glyph_key_font(GlyphKey key) noexcept { return static_cast<uint32_t>(key >> 48); }

struct GlyphKeyHash {
    std::size_t operator()(GlyphKey key) const noexcept { return static_cast<std::size_t>(key >> 16); }
};

// Where a glyph's own pixels sit on a page; page -1 when absent.
struct AtlasEntry {
    int32_t page = -1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    friend constexpr bool operator==(const AtlasEntry&, const AtlasEntry&) = default;
};

// Page textures for the atlas, implemented by the graphics layer.
class IGlyphAtlasBackend {
public:
    virtual ~IGlyphAtlasBackend() = default;
    // An RGBA texture with undefined contents; the null handle on failure.
    virtual TextureHandle create_page_texture(int width, int height) = 0;
    virtual void destroy_texture(TextureHandle texture) = 0;
    virtual bool has_texture(TextureHandle texture) const = 0;
    // Copies a tightly packed RGBA block to (x, y); false when it cannot.
    virtual bool upload_region(TextureHandle texture, int x, int y, int width, int height,
                               const void* rgba) = 0;
};

// Square RGBA pages packed by shelves, with whole-page LRU eviction.
class GlyphAtlas {
public:
    struct Page {
        TextureHandle texture;
        int32_t width = 0;
        int32_t height = 0;
        int32_t cursor_x = 0;
        int32_t row_y = 0;
        int32_t row_height = 0;
        uint64_t last_used = 0;
    };
    struct Slot {
        int page = -1;
        int x = 0;
        int y = 0;
    };
    using EvictionCallback = std::function<void(std::span<const uint64_t>)>;

    GlyphAtlas(IGlyphAtlasBackend& backend, const GlyphAtlasConfig& config);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    AtlasEntry find(GlyphKey key);
    // Places the glyph, or returns the missing entry when it cannot be placed
    // or its upload fails.
    AtlasEntry insert(GlyphKey key, int width, int height, const uint8_t* rgba);
    void remove_font(uint32_t font_index);
    void clear();
    void set_eviction_callback(EvictionCallback callback);

    std::size_t page_count() const noexcept { return pages_.size(); }
    std::size_t entry_count() const noexcept { return entries_.size(); }
    TextureHandle page_texture(int page) const;
    uint32_t page_generation(int page) const;
    int page_index_of(TextureHandle texture) const;
    std::array<float, 4> uv_rect(const AtlasEntry& entry) const;
    const GlyphAtlasConfig& config() const noexcept { return config_; }
    const Page* page(int index) const;

    int add_page();
    void evict_lru_page();
    Slot allocate(int padded_width, int padded_height);
    bool upload(int page, int x, int y, int width, int height, const uint8_t* rgba);

private:
    bool place_on(Page& page, int pw, int ph, Slot& slot, int index);
    void build_padded(int width, int height, const uint8_t* rgba);

    IGlyphAtlasBackend& backend_;
    GlyphAtlasConfig config_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<GlyphKey, AtlasEntry, GlyphKeyHash> entries_;
    std::vector<std::vector<GlyphKey>> page_keys_;
    std::vector<uint32_t> page_generations_;
    uint64_t clock_ = 0;
    EvictionCallback on_evict_;
    std::vector<uint8_t> scratch_;
};

}  // namespace ui2::text
