#pragma once

// Shaped label text kept per element slot, so an unchanged label is not
// shaped again.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ui2/core/element.hpp"
#include "ui2/element_renderer/glyph_cache.hpp"
#include "ui2/element_renderer/text_glyphs.hpp"
#include "ui2/text/layout_engine.hpp"

namespace ui2 {

// What to shape for one text draw, and how it wraps.
struct LabelTextRequest {
    FontHandle font{};
    std::string_view text;
    TextRunStyle style;
    float wrap_width = 0.0f;
    TextOverflow wrap_mode = TextOverflow::None;
    int32_t wrap_limit = 0;
    bool wraps = false;
};

// 64-bit FNV-1a over the bytes of a text.
uint64_t label_text_hash(std::string_view text) noexcept;
// The text hash continued over the font, size, wrap width, line factor,
// alignment and wrap settings of the request.
uint64_t label_style_key(const LabelTextRequest& request, uint64_t text_hash) noexcept;

class LabelLayoutCache {
public:
    struct Entry {
        ElementId owner = 0;
        uint64_t text_hash = 0;
        uint64_t plain_key = 0;
        bool has_layout = false;
        text::TextLayout layout;
    };
    struct Result {
        const text::TextLayout* layout = nullptr;
        uint64_t key = 0;
    };

    // The slot's entry, emptied when another element owned it.
    Entry& entry_for(std::size_t slot, ElementId id);
    Entry* entry_at(std::size_t slot) noexcept { return slot < entries_.size() ? &entries_[slot] : nullptr; }
    // The shaped layout of the request, rebuilt when its key changed.
    Result plain_layout(std::size_t slot, ElementId id, const LabelTextRequest& request, const TextServices& text);
    // More than 64 spare entries: cut halfway down to the slot count.
    void trim(std::size_t slots);

    uint64_t rebuild_count() const noexcept { return rebuilds_; }
    std::size_t size() const noexcept { return entries_.size(); }

private:
    std::vector<Entry> entries_;
    uint64_t rebuilds_ = 0;
};

}  // namespace ui2
