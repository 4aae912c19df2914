/*
 * Keeps decoded images by key within a byte budget, dropping the least recently used first.
 * entries_ maps a key to its image and to its node in recency_, whose front is the latest use; the
 * two and bytes_used_ change together under the exclusive lock. Images are shared, so one dropped
 * here lives on while a caller holds it.
 */
#include "ui2/assets/image_cache.hpp"

#include <exception>
#include <mutex>
#include <utility>

#include "ui2/assets/image_decode.hpp"
#include "ui2/core/log.hpp"

namespace ui2::assets {

std::shared_ptr<const ImageData> ImageCache::get_or_load(std::string_view key, const IAssetProvider& provider,
                                                         std::string* error) {
    if (error) error->clear();
    bool cached = false;
    {
        std::shared_lock<std::shared_mutex> shared(lock_);
        cached = entries_.find(key) != entries_.end();
    }
    if (cached) {
        // A hit reorders recency_, which needs the exclusive lock. The entry may have gone between
        // the two locks, so it is looked up again and loaded if missing.
        std::unique_lock<std::shared_mutex> exclusive(lock_);
        const auto it = entries_.find(key);
        if (it != entries_.end()) {
            touch(it->second);
            return it->second.image;
        }
    }

    DecodeResult decoded;
    try {
        // Decoding runs without the lock, so other keys stay available meanwhile. Failures are not
        // cached; the next call tries again.
        decoded = load_image_asset(provider, key, svg_settings_);
    } catch (const std::exception& e) {
        decoded = DecodeResult{};
        decoded.error = e.what();
    }
    if (!decoded.ok) {
        if (error) *error = decoded.error;
        ui2::log::write_line(ui2::log::Level::Warn, "ImageCache: failed to decode '{}': {}", key, decoded.error);
        return nullptr;
    }
    auto image = std::make_shared<const ImageData>(std::move(decoded.image));

    std::unique_lock<std::shared_mutex> exclusive(lock_);
    const auto it = entries_.find(key);
    // Another thread may have loaded the same key meanwhile; its image wins and this one is
    // discarded.
    if (it != entries_.end()) {
        touch(it->second);
        return it->second.image;
    }
    recency_.emplace_front(key);
    const uint64_t byte_size = image->pixels.size();
    entries_.emplace(std::string(key), Entry{image, recency_.begin(), byte_size});
    bytes_used_ += byte_size;
    // An image larger than the whole budget is evicted right here, yet the caller still receives
    // it.
    evict();
    return image;
}

void ImageCache::erase(std::string_view key) {
    std::unique_lock<std::shared_mutex> exclusive(lock_);
    const auto it = entries_.find(key);
    if (it == entries_.end()) return;
    bytes_used_ -= it->second.byte_size;
    recency_.erase(it->second.position);
    entries_.erase(it);
}

void ImageCache::set_byte_budget(uint64_t bytes) {
    std::unique_lock<std::shared_mutex> exclusive(lock_);
    byte_budget_ = bytes;
    evict();
}

bool ImageCache::contains(std::string_view key) const {
    std::shared_lock<std::shared_mutex> shared(lock_);
    return entries_.find(key) != entries_.end();
}

std::size_t ImageCache::entry_count() const {
    std::shared_lock<std::shared_mutex> shared(lock_);
    return entries_.size();
}

uint64_t ImageCache::bytes_used() const {
    std::shared_lock<std::shared_mutex> shared(lock_);
    return bytes_used_;
}

// Splicing moves the node without invalidating iterators, so the stored position stays correct.
void ImageCache::touch(Entry& entry) { recency_.splice(recency_.begin(), recency_, entry.position); }

void ImageCache::evict() {
    // With three images of 40 bytes and a budget of 100, the oldest goes and 80 remain.
    while (bytes_used_ > byte_budget_ && !recency_.empty()) {
        const auto it = entries_.find(recency_.back());
        if (it != entries_.end()) {
            bytes_used_ -= it->second.byte_size;
            entries_.erase(it);
        }
        recency_.pop_back();
    }
}

}  // namespace ui2::assets
