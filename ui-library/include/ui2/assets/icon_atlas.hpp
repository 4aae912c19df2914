#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui2/assets/image_data.hpp"
#include "ui2/assets/texture_factory.hpp"

namespace ui2 {

struct PendingImage {
    std::string key;
    assets::ImageData image;
};

struct AtlasPlacement {
    std::string key;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// A rectangle of the page as fractions of its side; v counts from the top row.
struct AtlasRegion {
    TextureHandle texture;
    float u = 0;
    float v = 0;
    float width = 0;
    float height = 0;
};

// Small RGBA images under string keys, packed into one square texture page.
// Every rebuild repacks all images from their CPU copies and uploads a new
// page; neighbours keep a transparent pixel between them, so that filtered
// sampling at the edge of one icon does not pick up the next.
class IconAtlas {
public:
    static constexpr int32_t kGutter = 1;

    IconAtlas(ITextureFactory* factory, int32_t page_size);
    ~IconAtlas();
    IconAtlas(IconAtlas&& other) noexcept;
    IconAtlas& operator=(IconAtlas&& other) noexcept;
    IconAtlas(const IconAtlas&) = delete;
    IconAtlas& operator=(const IconAtlas&) = delete;

    // False, leaving the image with the caller, when it is larger than the page.
    bool add(std::string_view key, assets::ImageData&& image);
    void remove(std::string_view key);
    void rebuild();
    void rebuild_if_dirty();

    // Valid until the next call that changes the atlas.
    const AtlasRegion* find_region(std::string_view key) const;
    const assets::ImageData* find_image(std::string_view key) const;

    TextureHandle texture() const noexcept { return texture_; }
    void release_texture();

    int32_t page_size() const noexcept { return page_size_; }
    bool dirty() const noexcept { return dirty_; }
    const std::vector<AtlasPlacement>& placements() const noexcept { return placements_; }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    template <class T>
    using KeyMap = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;

    bool pack_shelves(std::vector<AtlasPlacement>& out, int32_t page_width, int32_t page_height) const;
    assets::ImageData compose_page(int32_t page_width, int32_t page_height,
                                   const std::vector<AtlasPlacement>& placements) const;

    ITextureFactory* factory_;
    int32_t page_size_;
    bool dirty_ = false;
    TextureHandle texture_{};
    std::vector<PendingImage> pending_;
    std::vector<AtlasPlacement> placements_;
    KeyMap<AtlasRegion> regions_;
    KeyMap<assets::ImageData> images_;
};

}  // namespace ui2
