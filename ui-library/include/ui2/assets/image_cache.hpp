#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ui2/assets/asset_provider.hpp"
#include "ui2/assets/image_data.hpp"

namespace ui2::assets {

// Decoded images by reference string, bounded by their total pixel bytes
// with least-recently-used eviction. Safe to call from several threads.
class ImageCache {
public:
    explicit ImageCache(SvgRasterOptions svg_settings) : svg_settings_(svg_settings) {}

    // The cached image, or the one read through `provider` and decoded now.
    // Null on failure, with the reason in `error` when given. Failures are
    // not kept: the next call tries again. Two threads may decode one key at
    // once; the first to finish is kept and returned to both.
    std::shared_ptr<const ImageData> get_or_load(std::string_view key, const IAssetProvider& provider,
                                                 std::string* error = nullptr);
    void erase(std::string_view key);
    // Evicts down to the new budget at once.
    void set_byte_budget(uint64_t bytes);

    bool contains(std::string_view key) const;
    std::size_t entry_count() const;
    uint64_t bytes_used() const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    struct Entry {
        std::shared_ptr<const ImageData> image;
        std::list<std::string>::iterator position;
        uint64_t byte_size = 0;
    };
    using EntryMap = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

    void touch(Entry& entry);
    void evict();

    const SvgRasterOptions svg_settings_;
    mutable std::shared_mutex lock_;
    EntryMap entries_;
    std::list<std::string> recency_;  // most recently used first
    uint64_t bytes_used_ = 0;
    uint64_t byte_budget_ = UINT64_MAX;
};

}  // namespace ui2::assets
