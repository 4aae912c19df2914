#include "ui2/text/glyph_atlas.hpp"

#include <algorithm>
#include <cstring>

#include "ui2/core/log.hpp"

namespace ui2::text {

GlyphAtlas::GlyphAtlas(IGlyphAtlasBackend& backend, const GlyphAtlasConfig& config)
    : backend_(backend), config_(config) {
    // Repairs happen whether or not the message passes the log level.
    GlyphAtlasConfig& c = config_;
    if (c.page_size <= 0) {
        log::write_line(log::Level::Error, "GlyphAtlas: page_size {} is not a texture; using the default {}",
                    c.page_size, 1024);
        c.page_size = 1024;
    }
    if (c.padding < 0) {
        log::write_line(log::Level::Error, "GlyphAtlas: padding {} is negative; using 0", c.padding);
        c.padding = 0;
    }
    const int32_t padding_limit = (c.page_size - 1) / 2;
    if (c.padding > padding_limit) {
        log::write_line(log::Level::Error, "GlyphAtlas: padding {} leaves no room on a {} px page; using {}",
                    c.padding, c.page_size, padding_limit);
        c.padding = padding_limit;
    }
    if (c.max_pages <= 0) {
        log::write_line(log::Level::Error, "GlyphAtlas: max_pages {} can never hold a page; using 1", c.max_pages);
        c.max_pages = 1;
    }
    const int32_t ceiling = c.page_size - 2 * c.padding;
    if (c.max_glyph_px > ceiling) {
        log::write_line(log::Level::Error,
                    "GlyphAtlas: max_glyph_px {} does not fit a {} px page with {} px of padding; the "
                    "ceiling is lowered to {}",
                    c.max_glyph_px, c.page_size, c.padding, ceiling);
        c.max_glyph_px = ceiling;
    }
}

GlyphAtlas::~GlyphAtlas() {
    for (const auto& page : pages_) {
        if (backend_.has_texture(page->texture)) backend_.destroy_texture(page->texture);
    }
}

AtlasEntry GlyphAtlas::find(GlyphKey key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return {};
    const int page = it->second.page;
    if (page >= 0 && static_cast<std::size_t>(page) < pages_.size()) pages_[page]->last_used = ++clock_;
    return it->second;
}

bool GlyphAtlas::place_on(Page& page, int pw, int ph, Slot& slot, int index) {
    if (page.width < pw || page.height < ph) return false;
    if (page.cursor_x + pw > page.width) {
        page.row_y += page.row_height;
        page.row_height = 0;
        page.cursor_x = 0;
    }
    if (page.row_y + ph > page.height) return false;
    slot = Slot{index, page.cursor_x, page.row_y};
    page.cursor_x += pw;
    page.row_height = std::max(page.row_height, ph);
    return true;
}

GlyphAtlas::Slot GlyphAtlas::allocate(int padded_width, int padded_height) {
    Slot slot;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (place_on(*pages_[i], padded_width, padded_height, slot, static_cast<int>(i))) return slot;
    }
    return Slot{};
}

void GlyphAtlas::build_padded(int width, int height, const uint8_t* rgba) {
    const int pad = config_.padding;
    const int pw = width + 2 * pad;
    const int ph = height + 2 * pad;
    const std::size_t stride = static_cast<std::size_t>(pw) * 4;
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
    scratch_.assign(stride * static_cast<std::size_t>(ph), 0);
    auto row = [&](int y) { return scratch_.data() + stride * static_cast<std::size_t>(y); };
    for (int y = 0; y < height; ++y) {
        std::memcpy(row(y + pad) + static_cast<std::size_t>(pad) * 4,
                    rgba + row_bytes * static_cast<std::size_t>(y), row_bytes);
    }
    for (int y = 0; y < pad; ++y) {
        std::memcpy(row(y), row(pad), stride);
        std::memcpy(row(pad + height + y), row(pad + height - 1), stride);
    }
    for (int y = 0; y < ph; ++y) {
        uint8_t* r = row(y);
        const uint8_t* left = r + static_cast<std::size_t>(pad) * 4;
        const uint8_t* right = r + static_cast<std::size_t>(pad + width - 1) * 4;
        for (int x = 0; x < pad; ++x) {
            std::memcpy(r + static_cast<std::size_t>(x) * 4, left, 4);
            std::memcpy(r + static_cast<std::size_t>(pad + width + x) * 4, right, 4);
        }
    }
}

AtlasEntry GlyphAtlas::insert(GlyphKey key, int width, int height, const uint8_t* rgba) {
    if (AtlasEntry hit = find(key); hit.page >= 0) return hit;
    if (height <= 0 || rgba == nullptr || width <= 0 || std::max(width, height) > config_.max_glyph_px) {
        return {};
    }
    const int pw = width + 2 * config_.padding;
    const int ph = height + 2 * config_.padding;
    Slot slot = allocate(pw, ph);
    if (slot.page < 0) {
        if (pages_.size() < static_cast<std::size_t>(config_.max_pages)) {
            const int index = add_page();
            if (index < 0) return {};
            if (!place_on(*pages_[index], pw, ph, slot, index)) return {};
        } else {
            evict_lru_page();
            slot = allocate(pw, ph);
            if (slot.page < 0) return {};
        }
    }
    build_padded(width, height, rgba);
    if (!upload(slot.page, slot.x, slot.y, pw, ph, scratch_.data())) {
        // The page's texels there are undefined: do not hand out this glyph.
        log::write_line(log::Level::Error, "GlyphAtlas: upload of a {}x{} glyph to page {} failed", pw, ph,
                    slot.page);
        return {};
    }
    const AtlasEntry entry{slot.page, slot.x + config_.padding, slot.y + config_.padding, width, height};
    entries_[key] = entry;
    page_keys_[slot.page].push_back(key);
    pages_[slot.page]->last_used = ++clock_;
    return entry;
}

bool GlyphAtlas::upload(int page, int x, int y, int width, int height, const uint8_t* rgba) {
    if (page < 0 || static_cast<std::size_t>(page) >= pages_.size()) return false;
    return backend_.upload_region(pages_[page]->texture, x, y, width, height, rgba);
}

int GlyphAtlas::add_page() {
    if (pages_.size() >= static_cast<std::size_t>(config_.max_pages)) return -1;
    const TextureHandle texture = backend_.create_page_texture(config_.page_size, config_.page_size);
    if (texture.generation == 0) return -1;
    auto page = std::make_unique<Page>();
    page->texture = texture;
    page->width = config_.page_size;
    page->height = config_.page_size;
    pages_.push_back(std::move(page));
    page_keys_.emplace_back();
    page_generations_.push_back(0);
    return static_cast<int>(pages_.size() - 1);
}

void GlyphAtlas::evict_lru_page() {
    if (pages_.empty()) return;
    std::size_t victim = 0;
    for (std::size_t i = 1; i < pages_.size(); ++i) {
        if (pages_[i]->last_used < pages_[victim]->last_used) victim = i;
    }
    std::vector<GlyphKey>& keys = page_keys_[victim];
    for (GlyphKey key : keys) entries_.erase(key);
    const std::size_t cleared = keys.size();
    if (on_evict_ && !keys.empty()) {
        // The callback may not touch this atlas's key lists; hand it a copy.
        const std::vector<GlyphKey> evicted = keys;
        on_evict_(std::span<const uint64_t>(evicted.data(), evicted.size()));
    }
    page_keys_[victim].clear();
    ++page_generations_[victim];
    Page& page = *pages_[victim];
    page.cursor_x = 0;
    page.row_y = 0;
    page.row_height = 0;
    log::write_line(log::Level::Debug, "GlyphAtlas: evicted LRU page {} ({} entries cleared)", victim, cleared);
}

void GlyphAtlas::remove_font(uint32_t font_index) {
    const uint32_t font = font_index & 0xFFFFu;
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        std::vector<GlyphKey>& keys = page_keys_[p];
        const std::size_t before = keys.size();
        auto kept = std::remove_if(keys.begin(), keys.end(), [&](GlyphKey key) {
            if (glyph_key_font(key) != font) return false;
            entries_.erase(key);
            return true;
        });
        keys.erase(kept, keys.end());
        if (keys.size() != before) ++page_generations_[p];
    }
}

void GlyphAtlas::clear() {
    entries_.clear();
    for (std::size_t p = 0; p < pages_.size(); ++p) {
        page_keys_[p].clear();
        ++page_generations_[p];
        Page& page = *pages_[p];
        page.cursor_x = 0;
        page.row_y = 0;
        page.row_height = 0;
    }
}

void GlyphAtlas::set_eviction_callback(EvictionCallback callback) { on_evict_ = std::move(callback); }

TextureHandle GlyphAtlas::page_texture(int page) const {
    if (page < 0 || static_cast<std::size_t>(page) >= pages_.size()) return {};
    return pages_[page]->texture;
}

uint32_t GlyphAtlas::page_generation(int page) const {
    if (page < 0 || static_cast<std::size_t>(page) >= pages_.size()) return 0;
    return page_generations_[page];
}

int GlyphAtlas::page_index_of(TextureHandle texture) const {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i]->texture == texture) return static_cast<int>(i);
    }
    return -1;
}

const GlyphAtlas::Page* GlyphAtlas::page(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= pages_.size()) return nullptr;
    return pages_[index].get();
}

std::array<float, 4> GlyphAtlas::uv_rect(const AtlasEntry& entry) const {
    if (entry.page < 0 || static_cast<std::size_t>(entry.page) >= pages_.size()) return {0, 0, 0, 0};
    const Page& p = *pages_[entry.page];
    const float w = static_cast<float>(p.width);
    const float h = static_cast<float>(p.height);
    return {static_cast<float>(entry.x) / w, static_cast<float>(entry.y) / h,
            static_cast<float>(entry.width) / w, static_cast<float>(entry.height) / h};
}

}  // namespace ui2::text
