/*
 * Draws the visible part of a multiline model through the glyph quad cache. A key built from the
 * model's revision and layout parameters, the spans, the line range, the origin and the style
 * picks between the recorded quads and a rebuild. The rebuild walks the logical lines behind the
 * visible range and emits their glyphs, with spans cut to the line being drawn.
 */
#include <algorithm>
#include <bit>

#include "cached_text_replay.hpp"
#include "ui2/element_renderer/render_hash.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"
#include "ui2/text/multiline_model.hpp"

namespace ui2 {

namespace {

// Changes with every edit of the text and every change of the layout inputs.
uint64_t model_key(const text::MultilineTextModel& model) {
    using render_hash::mix;
    uint64_t h = render_hash::kOffsetBasis;
    h = mix(h, static_cast<uint64_t>(model.revision));
    h = mix(h, static_cast<uint32_t>(model.params.font.raw()));
    h = mix(h, static_cast<uint64_t>(static_cast<int64_t>(model.params.pixel_size)));
    h = render_hash::mix_float_bits(h, model.params.line_height_factor);
    h = render_hash::mix_float_bits(h, model.params.wrap_width);
    h = mix(h, model.params.wrap);
    return render_hash::mix_float_bits(h, model.params.tab_width);
}

}  // namespace

void UIRenderer::draw_multiline_text_cached(text::MultilineTextModel& model, glm::vec2 origin,
                                            const TextRunStyle& style, const ColoredSpan* spans,
                                            std::size_t span_count, int first, int last) {
    RenderCacheEntry* entry = current_entry();
    if (entry == nullptr || !text_.usable()) return;
    const int n = model.visual_line_count();
    if (n <= 0) return;
    // Callers may pass a range that runs past the text. With 10 visual lines, -1 to 12 becomes 0
    // to 9, and this clamped range is what enters the key.
    first = std::clamp(first, 0, n - 1);
    last = std::clamp(last, first, n - 1);
    const float lh = std::max(model.visual_line_height, 1.0f);
    const uint64_t key =
        styled_runs_cache_key(model_key(model), spans, span_count, first, last, origin, style);
    // Plain and coloured text record into separate slots of the same entry.
    GlyphQuadSlot& slot = span_count != 0 ? entry->spans : entry->plain;
    replay_or_rebuild(slot, key, [&](GlyphQuadSink& sink) {
        const int first_line = model.line_at_visual_line(first);
        const int last_line = model.line_at_visual_line(last);
        model.keep_lines_alive(first_line, last_line);
        for (int line = first_line; line <= last_line; ++line) {
            const text::ShapedLine* shaped = model.shaped(line);
            if (shaped == nullptr || shaped->layout.runs.empty()) continue;
            const int fv = model.first_visual_line(line);
            const int count = std::max(1, model.line_entries[static_cast<std::size_t>(line)].visual_lines);
            const int from = std::max(first, fv) - fv;
            const int to = std::min(last, fv + count - 1) - fv;
            // The origin is the top of the whole logical line, even when its first rows are out of
            // range, because the rows keep their positions within the layout.
            const glm::vec2 at(origin.x, origin.y + static_cast<float>(fv) * lh);
            if (span_count == 0) {
                emit_glyph_quads(text_, shaped->layout, at, style, from, to, sink, dpi_scale_);
                continue;
            }
            const int32_t start = model.line_start(line);
            const int32_t end = start + model.line_length(line);
            line_spans_.clear();
            for (std::size_t i = 0; i < span_count; ++i) {
                const ColoredSpan& s = spans[i];
                // Spans are half-open and rebased to the line. For a line covering 100 to 120, a
                // span of 90 to 110 becomes 0 to 10.
                if (s.end <= start || s.start >= end) continue;
                line_spans_.push_back(
                    ColoredSpan{std::max(s.start, start) - start, std::min(s.end, end) - start, s.color});
            }
            if (line_spans_.empty()) {
                emit_glyph_quads(text_, shaped->layout, at, style, from, to, sink, dpi_scale_);
            } else {
                emit_span_glyphs(text_, shaped->layout, at, style, from, to, sink, dpi_scale_, line_spans_.data(),
                                 line_spans_.size());
            }
        }
    });
}

}  // namespace ui2
