#pragma once

// The on-screen render context handed to custom draw callbacks and canvas
// layers. Bound to a cache entry, its plain text is deferred, folded into a
// signature and replayed from recorded glyph quads while nothing changed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "ui2/render_context/render_context.hpp"
#include "ui2/element_renderer/glyph_cache.hpp"
#include "ui2/element_renderer/text_glyphs.hpp"

namespace ui2 {

class BackendRenderContext : public RenderContextPrimitivesBase {
public:
    // entry and deferred may be null (immediate drawing); neither is owned.
    BackendRenderContext(IUIRenderBackend& backend, const TextServices& text, IIconProvider* icons,
                         text::IFontResolver* fonts, float dpi_scale, bool pixel_snap, uint64_t signature,
                         RenderCacheEntry* entry, std::vector<DeferredTextDraw>* deferred);
    ~BackendRenderContext() override = default;

    // FNV-1a over the DPI scale's bit pattern and the pixel snap byte.
    static uint64_t initial_signature(float dpi_scale, bool pixel_snap) noexcept;
    // The largest text size for a DPI scale, and a request capped to it.
    static int largest_text_size(float dpi_scale) noexcept;
    static int cap_text_size(int size, float dpi_scale) noexcept;

    void draw_text(FontHandle font, int size, std::string_view text, const glm::vec2& position,
                   const glm::vec4& color, int z) override;
    float dpi_scale() const override { return dpi_scale_; }
    void draw_text_in_rect(FontHandle font, int size, std::string_view text, const Rect& rect, TextAlign h_align,
                           TextAlign v_align, const glm::vec4& color, int z) override;
    void draw_styled_text(FontHandle font, const text::FontFamily& family, int size, std::string_view text,
                          const text::RichTextSpan* spans, std::size_t span_count, const Rect& rect,
                          TextAlign h_align, TextAlign v_align, const glm::vec4& color, int z) override;
    TextLayoutSummary layout_styled_text(FontHandle font, const text::FontFamily& family, int size,
                                         std::string_view text, const text::RichTextSpan* spans,
                                         std::size_t span_count) override;
    TextLayoutSummary layout_text(FontHandle font, int size, std::string_view text) override;
    float measure_text_layout(FontHandle font, int size, std::string_view text) override;

    // Draws the deferred text, when there is any.
    void flush_deferred_text();
    // Validates the context slot against the signature and the atlas, then
    // replays it or rebuilds it.
    void draw_deferred_text();
    void rebuild_deferred_text(GlyphQuadSlot& slot);

    uint64_t signature() const noexcept { return signature_; }
    const TextServices& text_services() const noexcept { return text_; }

private:
    bool can_draw(FontHandle font, std::string_view text) const noexcept;
    TextRunStyle plain_style(int size, const glm::vec4& color, int z, bool snap) const;
    // Top y of a text laid out in a rect by vertical alignment.
    float in_rect_top(FontHandle font, int size, const text::TextLayout& layout, const Rect& rect,
                      TextAlign v_align) const;
    uint64_t fold_draw(FontHandle font, int size, std::string_view text, const glm::vec4& color, int z) const;

    TextServices text_;
    float dpi_scale_;
    bool pixel_snap_;
    uint64_t signature_;
    RenderCacheEntry* entry_;
    std::vector<DeferredTextDraw>* deferred_;
};

// What a canvas layer keeps in order to paint: the text and drawing services
// and one owned cache entry.
class BackendContextHost {
public:
    void init(IUIRenderBackend& backend, const TextServices& text, IIconProvider* icons,
              text::IFontResolver* fonts);
    void release();
    // Paints through a fresh context at DPI scale s; an empty function throws
    // std::bad_function_call.
    void paint(const std::function<void(IUIRenderContext&)>& paint_function, float dpi_scale);

    RenderCacheEntry* entry() noexcept { return entry_.get(); }

private:
    IUIRenderBackend* backend_ = nullptr;
    TextServices text_;
    IIconProvider* icons_ = nullptr;
    text::IFontResolver* fonts_ = nullptr;
    std::unique_ptr<RenderCacheEntry> entry_;
};

}  // namespace ui2
