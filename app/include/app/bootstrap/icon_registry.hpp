#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "ui2/assets/icon_atlas.hpp"
#include "ui2/assets/image_data.hpp"
#include "ui2/assets/texture_factory.hpp"
#include "ui2/render_context/icon_provider.hpp"

namespace app::icons {

// The smallest of 12, 16, 20, 24, 32, 40, 48, 64 and 96 not below px; 96
// above that; 0 (no image) for px of 0 or less.
int snap_icon_size(int px);

// An icon's SVG text at px pixels for its width, drawn white so that it can
// be tinted when drawn. Strokes are snapped to whole pixels; a drawing that
// touches its border is shrunk inside a margin of 1, then 2 pixels.
ui2::assets::DecodeResult rasterize_icon_svg(const char* svg, std::size_t size, int px);

struct PreparedSvg {
    bool rewritten = false;
    std::vector<char> text;  // only when rewritten
};

// The text with every stroke width covering a whole number of pixels (at
// least 2) at px pixels, odd widths moved onto pixel centres, and inset
// pixels of margin; not rewritten unless the view box is square and some
// stroke width can be read.
PreparedSvg prepare_icon_svg(const char* svg, std::size_t size, int px, int inset);

// The value span, quotes excluded, of the attribute whose name of name_len
// bytes starts at name_pos.
std::optional<std::pair<std::size_t, std::size_t>> find_svg_attribute_value(const char* text, std::size_t size,
                                                                            std::size_t name_pos, std::size_t name_len);
// Nine significant digits, shortest of fixed and scientific as "%.9g" in the
// "C" locale gives them, whatever locale the process runs in.
std::string format_svg_number(double value);
// scale x width rounded half away from zero, at least 2.
float icon_stroke_pixels(float scale, float width);

// The icons the registry packs ahead of the first frame: names and sizes in
// logical pixels, sizes ascending without repeats.
struct IconWarmUpGroup {
    std::vector<std::string_view> names;
    std::vector<int> sizes;
};
const std::vector<IconWarmUpGroup>& warm_up_groups();

// The application's named icons: one SVG file per name in the icon folder,
// or the symbol table's text. Names are ids in the order first asked for;
// only plain names (letters, digits, "-" and "_") are looked up, so a name
// from a document reaches no other file.
//
// Images are rasters of an icon at a size bucket, packed into one texture
// page. Drawing never rasterises: a missing image is queued, and
// pack_pending packs a few queued ones per frame. The page keeps 40 % of its
// area free; the least recently drawn images make room for new ones.
class IconRegistry final : public ui2::IIconProvider {
public:
    // The factory is handed to the icon page and must outlive the registry.
    IconRegistry(ui2::ITextureFactory& factory, std::string asset_root, int base_size);

    // 0 for an empty, unsafe or unknown name (reported once).
    std::uint32_t find_icon(std::string_view name) override;
    // The packed image of the icon at the bucket of pixel_size times the
    // display scale; until it is packed, no image, and the raster is queued.
    ui2::IconImage icon_image(std::uint32_t icon_id, int pixel_size) override;

    // A new scale drops every image and starts a new page sized for it.
    void set_scale(float scale);
    // Queues and packs the warm-up icons at the current scale, a group per
    // page build.
    void warm_up();
    // Packs up to limit queued rasters (failures do not count) with one page
    // build; true when one was packed, so that the next paint finds it.
    bool pack_pending(int limit);

    // One raster of the icon at px pixels, uncached; failed for an unknown
    // id or unreadable text.
    ui2::assets::DecodeResult rasterize_icon(std::uint32_t id, int px);

    // The id in the upper half, the bucket in the lower.
    static std::uint64_t icon_key(std::uint32_t id, int bucket) noexcept;
    // The page side for a scale: the base times the scale rounded up, at
    // most 2048 (or the base when that is larger).
    static int atlas_size_for(int base_size, float scale) noexcept;
    // The bucket of a size in logical pixels at the current scale.
    int size_bucket(int size) const noexcept;
    // Empty for 0 or an id never handed out.
    std::string_view icon_name(std::uint32_t id) const noexcept;

    // Cache upkeep; keys not cached are ignored.
    void touch(std::uint64_t key);
    void evict(std::uint64_t key);
    // Evicts the least recently used entries not in keep until area more
    // fits the capacity; false when only kept ones are left.
    bool make_room(int area, const std::uint64_t* keep, std::size_t keep_count);
    // A new, empty page sized for the current scale.
    void rebuild_atlas();
    // Every entry's image from the page's current regions.
    void refresh_images();

    const std::string& asset_root() const { return asset_root_; }
    float scale() const { return scale_; }
    int atlas_size() const { return atlas_size_; }
    int capacity() const { return capacity_; }
    int used_area() const { return used_area_; }
    std::size_t entry_count() const { return entries_.size(); }
    std::size_t pending_count() const { return pending_.size(); }
    // Rasters are held under "<id>@<bucket>".
    const ui2::IconAtlas& atlas() const { return atlas_; }

private:
    struct Use {
        std::uint64_t key = 0;
        bool kept = false;  // only while make_room walks
    };
    struct Entry {
        ui2::IconImage image;
        std::string atlas_name;
        int area = 0;
        std::list<Use>::iterator recency;
    };

    const std::vector<char>* svg_source(std::uint32_t id);
    bool enqueue(std::uint64_t key);
    bool pack_one(std::uint64_t key, const std::uint64_t* batch, std::size_t batch_count);
    void warm(const std::string_view* names, std::size_t name_count, const int* sizes, std::size_t size_count);
    void recover_from_overflow(const std::uint64_t* batch, std::size_t batch_count);

    ui2::ITextureFactory& factory_;
    std::string asset_root_;
    int base_size_ = 0;
    float scale_ = 1.0f;
    int atlas_size_ = 0;
    int capacity_ = 0;  // 60 % of the page's area
    ui2::IconAtlas atlas_;
    std::vector<std::string> names_;  // id - 1 to name
    std::unordered_map<std::string, std::uint32_t> ids_by_name_;  // 0: unknown
    std::unordered_map<std::uint32_t, std::vector<char>> sources_;  // empty: unreadable
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::list<Use> recency_;  // most recently used first
    int used_area_ = 0;
    std::deque<std::uint64_t> pending_;
    std::unordered_set<std::uint64_t> pending_keys_;
    std::unordered_set<std::uint64_t> deferred_;  // warned of having no room
};

}  // namespace app::icons
