/*
 * Keeps one shaped text layout per element slot and shapes again only when the key of its text,
 * font and layout style changes. A slot that passes to another element starts from an empty entry.
 */
#include "ui2/element_renderer/label_layout_cache.hpp"

#include <cmath>

#include "ui2/element_renderer/render_hash.hpp"

namespace ui2 {

uint64_t label_text_hash(std::string_view text) noexcept {
    uint64_t h = render_hash::kOffsetBasis;
    for (const char c : text) h = render_hash::mix(h, static_cast<unsigned char>(c));
    return h;
}

uint64_t label_style_key(const LabelTextRequest& request, uint64_t text_hash) noexcept {
    using render_hash::mix;
    // Lengths are rounded to whole units, so wrap widths of 100.3 and 100.4 share a layout. Line
    // spacing is scaled first to keep its fraction: 1.2 * 1024 becomes 1229.
    const auto rounded = [](float v) { return static_cast<uint64_t>(static_cast<int64_t>(std::lround(v))); };
    uint64_t h = text_hash;
    h = mix(h, request.font.index);
    h = mix(h, request.font.generation);
    h = render_hash::mix_i32(h, request.style.size_px);
    h = mix(h, rounded(request.style.wrap_width));
    h = mix(h, rounded(request.style.line_spacing * 1024.0f));
    h = mix(h, static_cast<uint64_t>(request.style.h_align) * 16u | static_cast<uint64_t>(request.style.v_align));
    if (request.wraps) {
        h = mix(h, static_cast<uint64_t>(request.wrap_mode));
        h = mix(h, rounded(request.wrap_width));
        return render_hash::mix_i32(h, request.wrap_limit);
    }
    // Three zeros stand in for the mode, width and limit that a wrapped request mixes in.
    return mix(mix(mix(h, 0), 0), 0);
}

LabelLayoutCache::Entry& LabelLayoutCache::entry_for(std::size_t slot, ElementId id) {
    if (entries_.size() < slot + 1) entries_.resize(slot + 1);
    Entry& e = entries_[slot];
    if (e.owner != id) {
        e = Entry{};
        e.owner = id;
    }
    return e;
}

LabelLayoutCache::Result LabelLayoutCache::plain_layout(std::size_t slot, ElementId id,
                                                        const LabelTextRequest& request, const TextServices& text) {
    Entry& e = entry_for(slot, id);
    e.text_hash = label_text_hash(request.text);
    const uint64_t key = label_style_key(request, e.text_hash);
    if (!e.has_layout || key != e.plain_key) {
        e.layout = {};
        if (text.usable()) {
            TextRunStyle style = request.style;
            style.wrap_width = request.wraps ? request.wrap_width : 0.0f;
            e.layout = text.renderer->layout_text(request.font, request.text, style);
        }
        e.plain_key = key;
        e.has_layout = true;
        ++rebuilds_;
    }
    // The result points into entries_, so use it before another call resizes the list or rebuilds
    // this slot.
    return Result{&e.layout, key};
}

void LabelLayoutCache::trim(std::size_t slots) {
    // Drops half of the excess, and only past a slack of 64. With 100 slots, 300 entries shrink to
    // 200, then to 150, and stay there.
    if (entries_.size() > slots + 64) entries_.resize(slots + (entries_.size() - slots) / 2);
}

}  // namespace ui2
