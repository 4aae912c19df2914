/*
 * Draws and measures text for a paint, recording plain draws so that unchanged text can be
 * replayed as stored glyph quads. With a cache entry and a deferred list, such a draw appends a
 * record and folds its inputs into signature_; at the end of the paint that signature is the key
 * that decides between replaying the entry's slot and laying the records out again. Without them,
 * text is drawn at once. BackendContextHost keeps the entry across paints and makes a new context
 * for each, so the signature starts afresh.
 */
#include "ui2/element_renderer/backend_render_context.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "ui2/element_renderer/render_hash.hpp"
#include "ui2/text/glyph_provider.hpp"
#include "ui2/text/rich_text.hpp"

namespace ui2 {

namespace {

TextLayoutSummary summary_of(const text::TextLayout& layout) {
    TextLayoutSummary s;
    s.width = layout.width;
    s.height = layout.height;
    s.line_widths = layout.line_widths;
    s.line_count = layout.line_count;
    return s;
}

}  // namespace

BackendRenderContext::BackendRenderContext(IUIRenderBackend& backend, const TextServices& text, IIconProvider* icons,
                                           text::IFontResolver* fonts, float dpi_scale, bool pixel_snap,
                                           uint64_t signature, RenderCacheEntry* entry,
                                           std::vector<DeferredTextDraw>* deferred)
    : RenderContextPrimitivesBase(backend, text.renderer, icons, fonts),
      text_(text),
      dpi_scale_(dpi_scale),
      pixel_snap_(pixel_snap),
      signature_(signature),
      entry_(entry),
      deferred_(deferred) {}

// Scale and snapping seed the key because they affect the quads, so a paint at another dpi scale
// does not replay quads made for the old one.
uint64_t BackendRenderContext::initial_signature(float dpi_scale, bool pixel_snap) noexcept {
    uint64_t h = render_hash::kOffsetBasis;
    h = render_hash::mix_float_bits(h, dpi_scale);
    return render_hash::mix(h, pixel_snap ? 1u : 0u);
}

// The limit shrinks as the scale grows: 200 at scale 1, 100 at scale 2, and never below 2. A zero
// or negative scale returns a huge value, which avoids the division and in effect lifts the cap.
int BackendRenderContext::largest_text_size(float s) noexcept {
    if (s <= 0.0f) return 199999;
    const float v = 512.0f / (s * 2.56f);
    return std::max(2, static_cast<int>(std::trunc(v)));
}

// Capping a second time changes nothing, which measure_text_layout relies on when it passes an
// already capped size to layout_text.
int BackendRenderContext::cap_text_size(int size, float s) noexcept {
    if (size < 2) return 2;
    return std::min(size, largest_text_size(s));
}

bool BackendRenderContext::can_draw(FontHandle font, std::string_view text) const noexcept {
    return !text.empty() && text_.usable() && font.valid();
}

TextRunStyle BackendRenderContext::plain_style(int size, const glm::vec4& color, int z, bool snap) const {
    TextRunStyle style;
    style.color = color;
    style.h_align = TextAlign::Start;
    style.v_align = TextAlign::Start;
    style.size_px = size;
    style.wrap_width = 0.0f;
    style.box_width = 0.0f;
    // Must match the 1.2 passed to text_line_box in in_rect_top, or vertical placement would be
    // worked out for another line height.
    style.line_spacing = 1.2f;
    style.layer = z;
    style.box_height = 0.0f;
    style.snap_to_pixels = snap ? 1 : 0;
    return style;
}

float BackendRenderContext::in_rect_top(FontHandle font, int size, const text::TextLayout& layout, const Rect& rect,
                                        TextAlign v_align) const {
    const text::FontMetrics metrics = text_.fonts->sized_face(font, text::quantize_pixel_size(size));
    return aligned_text_origin(text_line_box(metrics, 1.2f), v_align, layout.height, glm::vec2(rect.x, rect.y),
                               rect.height)
        .y;
}

uint64_t BackendRenderContext::fold_draw(FontHandle font, int size, std::string_view text, const glm::vec4& color,
                                         int z) const {
    // Starts from the running signature, so the result depends on the earlier draws and their
    // order. Nothing is stored here; the caller mixes in its geometry and assigns signature_.
    uint64_t h = signature_;
    h = render_hash::mix(h, font.raw() & 0xffffffffull);
    h = render_hash::mix(h, static_cast<uint64_t>(static_cast<int64_t>(size)));
    h = render_hash::mix(h, render_hash::text_hash(text));
    h = render_hash::mix(h, render_hash::pack_color(color));
    return render_hash::mix_i32(h, z);
}

void BackendRenderContext::draw_text(FontHandle font, int size, std::string_view text, const glm::vec2& position,
                                     const glm::vec4& color, int z) {
    if (!can_draw(font, text)) return;
    const int capped = cap_text_size(size, dpi_scale_);
    // Deferral needs both the entry, which holds the quads, and the list, which holds the records;
    // if either is null the text is laid out and drawn now.
    if (entry_ == nullptr || deferred_ == nullptr) {
        const TextRunStyle style = plain_style(capped, color, z, pixel_snap_);
        const text::TextLayout layout = text_.renderer->layout_text(font, text, style);
        // Immediate text is rasterised at the capped size itself (scale 1).
        draw_layout(text_, layout, position, style, 0, kAllLines, backend_, 1.0f);
        return;
    }
    // Whatever the rebuild reads from the record must go into the hash, or a change in it would
    // replay stale quads.
    uint64_t h = fold_draw(font, capped, text, color, z);
    h = render_hash::mix(h, render_hash::quantise(position.x));
    signature_ = render_hash::mix(h, render_hash::quantise(position.y));
    DeferredTextDraw record;
    record.font = font;
    // The capped size is stored because rebuild_deferred_text uses it without capping again.
    record.size = capped;
    // The caller's text may be gone by the time the list is drawn, so the record keeps its own
    // copy.
    record.text.assign(text);
    record.position = position;
    record.color = color;
    record.z = z;
    deferred_->push_back(std::move(record));
}

void BackendRenderContext::draw_text_in_rect(FontHandle font, int size, std::string_view text, const Rect& rect,
                                             TextAlign h_align, TextAlign v_align, const glm::vec4& color, int z) {
    if (!can_draw(font, text)) return;
    const int capped = cap_text_size(size, dpi_scale_);
    if (entry_ == nullptr || deferred_ == nullptr) {
        TextRunStyle style = plain_style(capped, color, z, pixel_snap_);
        style.h_align = h_align;
        style.v_align = v_align;
        style.wrap_width = rect.width;
        style.box_width = rect.width;
        const text::TextLayout layout = text_.renderer->layout_text(font, text, style);
        const float top = in_rect_top(font, capped, layout, rect, v_align);
        style.v_align = TextAlign::Start;  // placed vertically already
        draw_layout(text_, layout, glm::vec2(rect.x, top), style, 0, kAllLines, backend_, 1.0f);
        return;
    }
    uint64_t h = fold_draw(font, capped, text, color, z);
    // The width and height count as well as the position, since a narrower rectangle can change
    // the line breaks and a taller one the vertical placement.
    h = render_hash::mix(h, render_hash::quantise(rect.x));
    h = render_hash::mix(h, render_hash::quantise(rect.y));
    h = render_hash::mix(h, render_hash::quantise(rect.width));
    h = render_hash::mix(h, render_hash::quantise(rect.height));
    h = render_hash::mix(h, static_cast<uint64_t>(h_align));
    signature_ = render_hash::mix(h, static_cast<uint64_t>(v_align));
    DeferredTextDraw record;
    record.font = font;
    record.size = capped;
    record.text.assign(text);
    record.color = color;
    record.z = z;
    record.in_rect = true;
    record.rect = rect;
    record.h_align = h_align;
    record.v_align = v_align;
    deferred_->push_back(std::move(record));
}

void BackendRenderContext::draw_styled_text(FontHandle font, const text::FontFamily& family, int size,
                                            std::string_view text, const text::RichTextSpan* spans,
                                            std::size_t span_count, const Rect& rect, TextAlign h_align,
                                            TextAlign v_align, const glm::vec4& color, int z) {
    if (!can_draw(font, text)) return;
    // Rich text goes to the backend at once even when a deferred list exists. It takes no part in
    // the signature and is laid out again on each call.
    TextRunStyle style = plain_style(std::max(1, size), color, z, true);
    style.h_align = h_align;
    style.v_align = v_align;
    style.wrap_width = rect.width;
    style.box_width = rect.width;
    style.box_height = v_align != TextAlign::Start ? rect.height : 0.0f;
    const text::LayoutStyle base = text_.renderer->make_layout_style(font, style);
    const text::TextLayout layout = text::layout_rich_text(*text_.engine, base, family, text, spans, span_count);
    std::vector<GlyphQuad> quads;
    std::vector<SolidInstance> solids;
    text_.renderer->build_draw_lists(layout, rect.x, rect.y, style, spans, span_count, dpi_scale_, quads, solids);
    if (!quads.empty()) backend_.draw_quads(quads.data(), quads.size());
    if (!solids.empty()) backend_.draw_solid_instances(solids.data(), solids.size());
}

TextLayoutSummary BackendRenderContext::layout_styled_text(FontHandle font, const text::FontFamily& family, int size,
                                                           std::string_view text, const text::RichTextSpan* spans,
                                                           std::size_t span_count) {
    if (!can_draw(font, text)) return {};
    // White and layer 0 are mere fillers, as the caller gets sizes back and nothing is drawn. The
    // wrap width stays 0 because no rectangle is given.
    const TextRunStyle style = plain_style(cap_text_size(size, dpi_scale_), glm::vec4(1.0f), 0, true);
    const text::LayoutStyle base = text_.renderer->make_layout_style(font, style);
    return summary_of(text::layout_rich_text(*text_.engine, base, family, text, spans, span_count));
}

TextLayoutSummary BackendRenderContext::layout_text(FontHandle font, int size, std::string_view text) {
    if (!can_draw(font, text)) return {};
    const TextRunStyle style = plain_style(cap_text_size(size, dpi_scale_), glm::vec4(1.0f), 0, true);
    text::TextExtent extent = text_.renderer->measure_text(font, text, style);
    TextLayoutSummary s;
    s.width = extent.width;
    s.height = extent.height;
    s.line_widths = std::move(extent.line_widths);
    s.line_count = extent.line_count;
    return s;
}

float BackendRenderContext::measure_text_layout(FontHandle font, int size, std::string_view text) {
    const int capped = cap_text_size(size, dpi_scale_);
    if (entry_ == nullptr) return can_draw(font, text) ? layout_text(font, capped, text).width : 0.0f;
    // The quantised size goes into the key, so sizes that quantise to the same value share one
    // stored width.
    const int m = text::quantize_pixel_size(capped);
    uint64_t key = (render_hash::text_hash(text) ^ (font.raw() & 0xffffffffull)) * render_hash::kPrime;
    key = (key ^ static_cast<uint64_t>(static_cast<int64_t>(m))) * render_hash::kPrime;
    if (auto it = entry_->widths.find(key); it != entry_->widths.end()) return it->second;
    const float width = can_draw(font, text) ? layout_text(font, capped, text).width : 0.0f;
    entry_->widths.emplace(key, width);
    return width;
}

void BackendRenderContext::flush_deferred_text() {
    if (deferred_ != nullptr && !deferred_->empty()) draw_deferred_text();
}

void BackendRenderContext::draw_deferred_text() {
    if (entry_ == nullptr) return;
    GlyphQuadSlot& slot = entry_->context;
    const text::IGlyphProvider* glyphs = text_.glyphs;
    const auto g = glyphs != nullptr ? static_cast<int32_t>(glyphs->generation()) : 0;
    const uint64_t k = signature_;

    bool rebuild = slot.deps.invalid;
    // The atlas-wide generation is a cheap first test. When it has moved, the pages these quads
    // sample are compared one by one, and a change in any of them forces a rebuild; a change on
    // other pages does not.
    if (!rebuild && g != slot.deps.atlas_generation && slot.deps.count >= 1 && glyphs != nullptr) {
        for (int32_t i = 0; i < slot.deps.count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (static_cast<int32_t>(glyphs->page_generation(slot.deps.pages[at])) != slot.deps.generations[at]) {
                rebuild = true;
                break;
            }
        }
    }
    if (!rebuild) {
        if (k == slot.key && !slot.quads.empty()) {
            // Storing the new generation lets the next paint skip the page scan if the atlas has
            // not moved again.
            slot.deps.atlas_generation = g;
            backend_.draw_quads(slot.quads.data(), slot.quads.size());
            return;
        }
        rebuild = true;
    }
    // The slot is emptied, refilled and then stamped. The generation was read before the refill,
    // so if adding glyphs raises it, the next paint checks the pages again instead of taking them
    // as unchanged.
    slot.clear_for_rebuild();
    rebuild_deferred_text(slot);
    slot.deps.atlas_generation = g;
    slot.key = k;
}

void BackendRenderContext::rebuild_deferred_text(GlyphQuadSlot& slot) {
    if (deferred_ == nullptr || !text_.usable()) return;
    // The sink gets both the slot and the backend because this path makes no draw call of its own,
    // while later paints need the recorded quads.
    GlyphQuadSink sink(slot, backend_, text_.glyphs);
    for (const DeferredTextDraw& d : *deferred_) {
        TextRunStyle style = plain_style(d.size, d.color, d.z, pixel_snap_);
        if (d.in_rect) {
            style.h_align = d.h_align;
            style.v_align = d.v_align;
            style.wrap_width = d.rect.width;
            style.box_width = d.rect.width;
            const text::TextLayout layout = text_.renderer->layout_text(d.font, d.text, style);
            const float top = in_rect_top(d.font, d.size, layout, d.rect, d.v_align);
            // The top from in_rect_top already contains the vertical alignment; leaving v_align
            // set would apply it twice.
            style.v_align = TextAlign::Start;
            emit_glyph_quads(text_, layout, glm::vec2(d.rect.x, top), style, 0, kAllLines, sink, dpi_scale_);
        } else {
            const text::TextLayout layout = text_.renderer->layout_text(d.font, d.text, style);
            emit_glyph_quads(text_, layout, d.position, style, 0, kAllLines, sink, dpi_scale_);
        }
    }
}

// ---------------------------------------------------------------------------

void BackendContextHost::init(IUIRenderBackend& backend, const TextServices& text, IIconProvider* icons,
                              text::IFontResolver* fonts) {
    // Backend, icons and fonts are borrowed, so they must outlive their use by this host. The
    // fresh entry drops widths and quads kept from an earlier init.
    backend_ = &backend;
    text_ = text;
    icons_ = icons;
    fonts_ = fonts;
    entry_ = std::make_unique<RenderCacheEntry>();
}

// Painting still works after this: with no entry, paint passes nulls and text takes the immediate
// path.
void BackendContextHost::release() { entry_.reset(); }

void BackendContextHost::paint(const std::function<void(IUIRenderContext&)>& paint_function, float dpi_scale) {
    if (backend_ == nullptr) return;
    RenderCacheEntry* entry = entry_.get();
    std::vector<DeferredTextDraw>* deferred = entry != nullptr ? &entry->deferred : nullptr;
    // The list lives in the entry and outlasts a paint, so the previous records must go before new
    // ones arrive.
    if (deferred != nullptr) deferred->clear();
    BackendRenderContext context(*backend_, text_, icons_, fonts_, dpi_scale, true,
                                 BackendRenderContext::initial_signature(dpi_scale, true), entry, deferred);
    paint_function(context);
    // Has to follow paint_function, since the signature is complete only once the draws have been
    // recorded.
    if (deferred != nullptr && !deferred->empty()) context.draw_deferred_text();
}

}  // namespace ui2
