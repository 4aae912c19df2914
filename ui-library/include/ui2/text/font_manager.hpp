#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "ui2/render_context/types.hpp"

namespace ui2::text {

// Pixel size used for every cache key and face size: below 2 becomes 2,
// 2..19 stay, 20 and above are rounded down to even.
constexpr int quantize_pixel_size(int px) noexcept {
    if (px < 2) return 2;
    if (px < 20) return px;
    return px & ~1;
}

// Metrics of a font at a quantised size, in pixels.
struct FontMetrics {
    float ascender = 0.0f;
    float descender = 0.0f;  // positive distance below the baseline
    float line_height = 0.0f;
    float underline_position = 0.0f;  // positive distance below the baseline
    float underline_thickness = 0.0f;
    float strikeout_position = 0.0f;
    float strikeout_thickness = 0.0f;
    float x_height = 0.0f;
    float cap_height = 0.0f;
    float space_advance = 0.0f;
    float average_advance = 0.0f;

    friend bool operator==(const FontMetrics&, const FontMetrics&) = default;
};

// Values of the face in font units.
struct FontDesignMetrics {
    uint32_t units_per_em = 0;
    int32_t ascender = 0;
    int32_t descender = 0;
    int32_t height = 0;
    bool has_kerning = false;
};

// One loaded font. The face reads `bytes` (or a caller's buffer) for its
// whole life; moving the record moves the vector but keeps its heap buffer.
struct FontRecord {
    FT_Face face = nullptr;
    std::string path;
    std::vector<uint8_t> bytes;
    int current_px = 0;
};
static_assert(std::is_nothrow_move_constructible_v<FontRecord>,
              "growing the font list must move records, never copy them");

// FreeType library and faces of one text stack, with per-size metrics and
// cached advances and kerning. One thread at a time.
class FontManager {
public:
    static constexpr std::size_t kAdvanceCacheCapacity = 0x20000;
    static constexpr std::size_t kKerningCacheCapacity = 0x40000;

    FontManager();
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // Loading; each returns the null handle on failure.
    FontHandle load_font_file(const std::string& path);
    FontHandle register_font_file(const std::string& name, const std::string& path, int hint);
    FontHandle load_font_memory(const std::string& name, const void* data, std::size_t size);
    // The caller keeps the bytes alive and unchanged for the manager's lifetime.
    FontHandle load_font_memory_view(const std::string& name, const void* data, std::size_t size);

    FontHandle font_by_name(const std::string& name) const;
    bool has_font(const std::string& name) const;
    int name_hint(const std::string& name) const;
    bool is_valid(FontHandle font) const;
    FT_Face face(FontHandle font) const;
    const FontRecord* record(FontHandle font) const;
    std::optional<FontHandle> handle_at(std::size_t position) const;
    FontHandle first_font() const;
    std::string source_path(FontHandle font) const;
    std::string display_name(FontHandle font) const;
    FontDesignMetrics design_metrics(FontHandle font) const;
    uint32_t glyph_index(FontHandle font, uint32_t codepoint) const;
    std::size_t font_count() const noexcept { return fonts_.size(); }
    bool has_library() const noexcept;

    void set_pixel_size(FontHandle font, int px);

    FontMetrics sized_face(FontHandle font, int size_px);
    float advance(FontHandle font, uint32_t glyph, int size_px, uint32_t load_flags);
    float kerning(FontHandle font, uint32_t left, uint32_t right, int size_px);

    std::size_t metrics_cache_size() const noexcept { return metrics_cache_.size(); }
    std::size_t advance_cache_size() const noexcept { return advance_cache_.size(); }
    std::size_t kerning_cache_size() const noexcept { return kerning_cache_.size(); }

private:
    struct Library;
    struct MetricsKey {
        uint32_t font;
        int size;
        friend bool operator==(const MetricsKey&, const MetricsKey&) = default;
    };
    struct AdvanceKey {
        uint32_t font;
        int size;
        uint32_t glyph;
        uint32_t flags;
        friend bool operator==(const AdvanceKey&, const AdvanceKey&) = default;
    };
    struct KerningKey {
        uint32_t font;
        int size;
        uint32_t left;
        uint32_t right;
        friend bool operator==(const KerningKey&, const KerningKey&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const MetricsKey& k) const noexcept;
        std::size_t operator()(const AdvanceKey& k) const noexcept;
        std::size_t operator()(const KerningKey& k) const noexcept;
    };

    FontHandle load_memory(const std::string& name, const void* data, std::size_t size, bool copy);
    FontHandle create_face(std::vector<uint8_t> owned, const void* data, std::size_t size,
                           const std::string& key, const std::string& record_path);
    FontRecord* usable_record(FontHandle font);
    const FontRecord* usable_record(FontHandle font) const;
    void fill_extended_metrics(FontHandle font, FT_Face face, int q, FontMetrics& m);

    std::unique_ptr<Library> library_;
    std::vector<FontRecord> fonts_;
    std::unordered_map<std::string, FontHandle> names_;
    std::unordered_map<std::string, int> name_hints_;
    std::unordered_map<std::string, FontHandle> sources_;
    std::unordered_map<MetricsKey, FontMetrics, KeyHash> metrics_cache_;
    std::unordered_map<AdvanceKey, float, KeyHash> advance_cache_;
    std::unordered_map<KerningKey, float, KeyHash> kerning_cache_;
};

}  // namespace ui2::text
