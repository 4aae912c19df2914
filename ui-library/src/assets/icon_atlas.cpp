/*
 * Packs icons into one square texture and answers lookups with each icon's place in it. New images
 * wait in pending_ until a rebuild moves them to images_ and placements_, packs the placements,
 * composes a page and uploads it through the factory. add and remove only mark the atlas dirty, so
 * several changes can share one rebuild, run by rebuild_if_dirty. The atlas owns its texture, and
 * its regions carry that texture's handle, so both are replaced together.
 */
#include "ui2/assets/icon_atlas.hpp"

#include <algorithm>
#include <cstring>
#include <utility>

namespace ui2 {

IconAtlas::IconAtlas(ITextureFactory* factory, int32_t page_size) : factory_(factory), page_size_(page_size) {}

IconAtlas::~IconAtlas() { release_texture(); }

// Taking the handle out of the source leaves its destructor nothing to destroy; the texture has
// one owner.
IconAtlas::IconAtlas(IconAtlas&& other) noexcept
    : factory_(other.factory_),
      page_size_(other.page_size_),
      dirty_(other.dirty_),
      texture_(std::exchange(other.texture_, TextureHandle{})),
      pending_(std::move(other.pending_)),
      placements_(std::move(other.placements_)),
      regions_(std::move(other.regions_)),
      images_(std::move(other.images_)) {
    other.pending_.clear();
    other.placements_.clear();
    other.regions_.clear();
    other.images_.clear();
}

IconAtlas& IconAtlas::operator=(IconAtlas&& other) noexcept {
    if (this == &other) return *this;
    // Must run before factory_ is overwritten, since the old texture goes back to the factory that
    // made it.
    release_texture();
    factory_ = other.factory_;
    page_size_ = other.page_size_;
    dirty_ = other.dirty_;
    texture_ = std::exchange(other.texture_, TextureHandle{});
    pending_ = std::move(other.pending_);
    placements_ = std::move(other.placements_);
    regions_ = std::move(other.regions_);
    images_ = std::move(other.images_);
    other.pending_.clear();
    other.placements_.clear();
    other.regions_.clear();
    other.images_.clear();
    return *this;
}

void IconAtlas::release_texture() {
    // Resetting the handle afterwards makes a second call harmless.
    if (texture_.valid() && factory_) factory_->destroy_texture(texture_);
    texture_ = {};
}

bool IconAtlas::add(std::string_view key, assets::ImageData&& image) {
    if (image.width > page_size_ || image.height > page_size_) return false;
    // Drops earlier data under this key, so that a key is either pending or placed, not both. Its
    // old region stays and still shows the old pixels in the present texture until a rebuild.
    std::erase_if(pending_, [&](const PendingImage& p) { return p.key == key; });
    std::erase_if(placements_, [&](const AtlasPlacement& p) { return p.key == key; });
    if (auto it = images_.find(key); it != images_.end()) images_.erase(it);
    pending_.push_back({std::string(key), std::move(image)});
    dirty_ = true;
    return true;
}

void IconAtlas::remove(std::string_view key) {
    const std::size_t erased = std::erase_if(pending_, [&](const PendingImage& p) { return p.key == key; }) +
                               std::erase_if(placements_, [&](const AtlasPlacement& p) { return p.key == key; });
    if (auto it = images_.find(key); it != images_.end()) images_.erase(it);
    // Lookups miss at once, though the pixels stay in the texture until the next rebuild.
    if (auto it = regions_.find(key); it != regions_.end()) regions_.erase(it);
    if (erased > 0) dirty_ = true;
}

void IconAtlas::rebuild_if_dirty() {
    if (dirty_) rebuild();
}

void IconAtlas::rebuild() {
    for (PendingImage& p : pending_) {
        // The placement copies the key first, because the next line moves it away.
        placements_.push_back({p.key, 0, 0, p.image.width, p.image.height});
        images_.insert_or_assign(std::move(p.key), std::move(p.image));
    }
    pending_.clear();
    dirty_ = false;
    // With no icons left there is no page to upload; the texture is freed as well.
    if (placements_.empty()) {
        release_texture();
        regions_.clear();
        return;
    }
    std::vector<AtlasPlacement> packed;
    // If the icons do not fit, the former texture and regions stay in use. Newly added icons then
    // have no region, but find_image still returns them.
    if (!pack_shelves(packed, page_size_, page_size_)) return;
    {
        const assets::ImageData page = compose_page(page_size_, page_size_, packed);
        release_texture();
        if (factory_) texture_ = factory_->create_texture(page);
    }
    // The old regions name the texture just destroyed, so they all go.
    regions_.clear();
    const float side = static_cast<float>(page_size_);
    for (const AtlasPlacement& p : packed) {
        // Regions are fractions of the page: on a 256 pixel page, x = 64 becomes 0.25.
        regions_.insert_or_assign(p.key, AtlasRegion{texture_, static_cast<float>(p.x) / side, static_cast<float>(p.y) / side,
                                                     static_cast<float>(p.width) / side,
                                                     static_cast<float>(p.height) / side});
    }
    placements_ = std::move(packed);
}

// The pointer is good only until the next rebuild, which clears the map.
const AtlasRegion* IconAtlas::find_region(std::string_view key) const {
    const auto it = regions_.find(key);
    return it == regions_.end() ? nullptr : &it->second;
}

const assets::ImageData* IconAtlas::find_image(std::string_view key) const {
    // Images added since the last rebuild are still in pending_, so they are found too. A rebuild
    // moves them, so a pointer must not be kept across one.
    if (const auto it = images_.find(key); it != images_.end()) return &it->second;
    for (const PendingImage& p : pending_) {
        if (p.key == key) return &p.image;
    }
    return nullptr;
}

// Shelves, tallest first; items on a shelf and shelves keep a gutter between
// them, none at the page's edges.
bool IconAtlas::pack_shelves(std::vector<AtlasPlacement>& out, int32_t page_width, int32_t page_height) const {
    std::vector<AtlasPlacement> work;
    work.reserve(placements_.size());
    for (const AtlasPlacement& p : placements_) work.push_back({p.key, 0, 0, p.width, p.height});
    out.clear();
    // With the tallest first, the first icon on a shelf fixes its height and later ones waste less
    // room below them.
    std::sort(work.begin(), work.end(), [](const AtlasPlacement& a, const AtlasPlacement& b) { return a.height > b.height; });
    int64_t x = 0, y = 0, shelf = 0;
    for (AtlasPlacement& item : work) {
        if (item.width > page_width || item.height > page_height) return false;
        // The gutter counts only between neighbours: on a page 64 wide, two icons of 32 need 64 +
        // kGutter and take two shelves, while one of 64 fits alone.
        if (x > 0 && x + kGutter + item.width > page_width) {
            y += shelf + kGutter;
            x = 0;
            shelf = 0;
        }
        const int64_t left = x == 0 ? 0 : x + kGutter;
        if (y + item.height > page_height) return false;
        item.x = static_cast<int32_t>(left);
        item.y = static_cast<int32_t>(y);
        out.push_back(item);
        x = left + item.width;
        shelf = std::max<int64_t>(shelf, item.height);
    }
    return true;
}

assets::ImageData IconAtlas::compose_page(int32_t page_width, int32_t page_height,
                                          const std::vector<AtlasPlacement>& placements) const {
    assets::ImageData page;
    page.width = page_width;
    page.height = page_height;
    // Zero bytes make every uncovered pixel, gutters included, transparent.
    page.pixels.assign(static_cast<std::size_t>(page_width) * static_cast<std::size_t>(page_height) * 4u, 0);
    for (const AtlasPlacement& p : placements) {
        const assets::ImageData* image = find_image(p.key);
        // An image whose buffer does not match its size is left blank on the page, but keeps its
        // placement.
        if (!image || image->width <= 0 || image->height <= 0 ||
            image->pixels.size() != static_cast<std::size_t>(image->width) * image->height * 4u) {
            continue;
        }
        const std::size_t row = static_cast<std::size_t>(p.width) * 4u;
        for (int32_t r = 0; r < p.height; ++r) {
            const std::size_t src = static_cast<std::size_t>(r) * row;
            // Offsets are in bytes, four to a pixel: for x = 10, y = 2, r = 1 on a page 256 wide,
            // (3 * 256 + 10) * 4 = 3112.
            const std::size_t dst = (static_cast<std::size_t>(p.y + r) * page_width + p.x) * 4u;
            if (src + row > image->pixels.size() || dst + row > page.pixels.size()) continue;
            std::memcpy(page.pixels.data() + dst, image->pixels.data() + src, row);
        }
    }
    return page;
}

}  // namespace ui2
