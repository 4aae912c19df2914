#pragma once

// Glyph output of shaped text: placement of lines and glyphs, emitted into a
// recording sink or drawn at once through a backend.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/render_context/colored_span.hpp"
#include "ui2/render_context/render_backend.hpp"
#include "ui2/render_context/types.hpp"
#include "ui2/elements/text_placement.hpp"
#include "ui2/element_renderer/glyph_cache.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/text_renderer.hpp"

namespace ui2 {

namespace text {
class IGlyphProvider;
}

// The text stack as glyph drawing sees it: the text renderer and the three
// services it is built over (none owned). Without all four no text is drawn.
struct TextServices {
    text::TextRenderer* renderer = nullptr;
    text::FontManager* fonts = nullptr;
    text::TextLayoutEngine* engine = nullptr;
    text::IGlyphProvider* glyphs = nullptr;

    bool usable() const noexcept {
        return renderer != nullptr && fonts != nullptr && engine != nullptr && glyphs != nullptr;
    }
};

inline constexpr int kAllLines = 0x7fffffff;

// Where the glyph walk puts one line: its left x, baseline y and width.
struct PlacedLine {
    float x = 0.0f;
    float baseline = 0.0f;
    float width = 0.0f;
};
// Every line of the layout as emit_glyph_quads places it; the metrics of the
// layout's font go to metrics_out when given. Empty without runs.
std::vector<PlacedLine> place_lines(const TextServices& text, const text::TextLayout& layout, glm::vec2 origin,
                                    const TextRunStyle& style, text::FontMetrics* metrics_out = nullptr);

// Emits the glyphs of lines [first_line, last_line] of a shaped layout into
// the sink at the DPI scale; returns the pen x at the end of the last line.
float emit_glyph_quads(const TextServices& text, const text::TextLayout& layout, glm::vec2 origin,
                       const TextRunStyle& style, int first_line, int last_line, GlyphQuadSink& sink,
                       float dpi_scale);

// The same walk with each glyph coloured by the sorted span that holds its
// byte offset, else by the style colour.
float emit_span_glyphs(const TextServices& text, const text::TextLayout& layout, glm::vec2 origin,
                       const TextRunStyle& style, int first_line, int last_line, GlyphQuadSink& sink,
                       float dpi_scale, const ColoredSpan* spans, std::size_t span_count);

// Draws the same glyphs at once with draw_textured_quad, recording nothing.
float draw_layout(const TextServices& text, const text::TextLayout& layout, glm::vec2 origin,
                  const TextRunStyle& style, int first_line, int last_line, IUIRenderBackend& backend,
                  float dpi_scale);

}  // namespace ui2
