/*
 * Turns shaped text layouts into positioned, coloured glyph quads. One template walks the runs of
 * a line range, and its callers differ in where the colour comes from and where the quads go: two
 * record through a sink, one draws straight to the backend. Line placement is shared with
 * place_lines, so the positions it reports agree with those of the drawn glyphs. Coordinates stay
 * in logical units while glyphs are rasterised at the scaled pixel size.
 */
#include "ui2/element_renderer/text_glyphs.hpp"

#include <algorithm>
#include <cmath>

#include "ui2/text/glyph_provider.hpp"

namespace ui2 {

namespace {

// The first run's font and size stand for the whole layout. The layout must have a run, which both
// callers check beforehand.
text::FontMetrics layout_metrics(const TextServices& text, const text::TextLayout& layout) {
    const text::GlyphRun& first = layout.runs.front();
    return text.fonts->sized_face(first.font, text::quantize_pixel_size(first.size_px));
}

// Top of the text block for the style's vertical placement.
float block_top(const text::FontMetrics& metrics, const text::TextLayout& layout, glm::vec2 origin,
                const TextRunStyle& style) {
    float y0 = origin.y;
    // With a box height the block is aligned inside the box. With a box width alone, y stays at
    // the origin.
    if (style.box_height > 0.0f) {
        y0 = aligned_text_origin(text_line_box(metrics, style.line_spacing), style.v_align, layout.height,
                                 glm::vec2(origin.x, origin.y), style.box_height)
                 .y;
    } else if (!(style.box_width > 0.0f)) {
        // With no box the origin is an anchor point. For a block 40 high at y = 100, Centre starts
        // it at 80 and End at 60.
        if (style.v_align == TextAlign::Centre) y0 -= layout.height * 0.5f;
        if (style.v_align == TextAlign::End) y0 -= layout.height;
    }
    return y0;
}

PlacedLine place_line(const text::TextLayout& layout, int line, float fallback_width, float y0, float advance,
                      const text::FontMetrics& metrics, glm::vec2 origin, const TextRunStyle& style) {
    const auto li = static_cast<std::size_t>(std::max(line, 0));
    PlacedLine placed;
    placed.baseline = line >= 0 && li < layout.lines.size()
                          ? y0 + layout.lines[li].baseline
                          : static_cast<float>(line) * advance + y0 + metrics.ascender;
    placed.width = line >= 0 && li < layout.line_widths.size() ? layout.line_widths[li] : fallback_width;
    const float box_width = style.box_width > 0.0f ? style.box_width : 0.0f;
    placed.x = origin.x;
    if (style.h_align == TextAlign::Centre) placed.x += (box_width - placed.width) / 2.0f;
    if (style.h_align == TextAlign::End) placed.x += box_width - placed.width;
    return placed;
}

// The style colour for every glyph.
struct StyleColour {
    const glm::vec4& operator()(int64_t) const noexcept { return colour; }
    // A reference to the caller's style colour, which must outlive the walk.
    const glm::vec4& colour;
};

// A forward-only cursor over sorted spans.
struct SpanColour {
    // Offsets must not decrease between calls, because passed spans are never visited again. With
    // spans 0 to 4 and 6 to 9, offset 5 moves the cursor to the second span, and since that starts
    // later the style colour is returned.
    const glm::vec4& operator()(int64_t offset) noexcept {
        while (at < count && spans[at].end <= offset) ++at;
        if (at < count && spans[at].start <= offset) return spans[at].color;
        return colour;
    }
    const glm::vec4& colour;
    const ColoredSpan* spans;
    std::size_t count;
    std::size_t at = 0;
};

// Walks the glyphs of a line range and hands each drawable quad to `out`.
template <class Colour, class Out>
float walk_glyphs(const TextServices& text, const text::TextLayout& layout, glm::vec2 origin,
                  const TextRunStyle& style, int first_line, int last_line, float s, Colour&& colour, Out&& out) {
    if (layout.runs.empty() || !text.usable()) return 0.0f;
    const text::FontMetrics metrics = layout_metrics(text, layout);
    const float advance = metrics.line_height * style.line_spacing;
    const float scale = s > 0.0f ? s : 1.0f;
    const float y0 = block_top(metrics, layout, origin, style);
    const bool snap = style.snap_to_pixels != 0;

    float pen = 0.0f;
    int current_line = -1;
    int64_t previous_cluster = -1;
    float baseline = 0.0f;
    float line_x = 0.0f;
    int64_t line_start = 0;
    for (const text::GlyphRun& run : layout.runs) {
        const int line = run.line_index;
        if (line < first_line) continue;
        // Stopping here relies on the runs being ordered by line index.
        if (line > last_line) break;
        if (line != current_line) {
            current_line = line;
            pen = 0.0f;
            // Clusters count from the start of their line, so the guard restarts with the line.
            // line_start turns them into offsets in the whole text for the colour lookup.
            previous_cluster = -1;
            const auto li = static_cast<std::size_t>(std::max(line, 0));
            const PlacedLine placed = place_line(layout, line, run.width, y0, advance, metrics, origin, style);
            baseline = placed.baseline;
            line_x = placed.x;
            line_start = line >= 0 && li < layout.lines.size() ? layout.lines[li].start : 0;
        }
        // Rasterises for the device: size 16 at scale 1.5 asks for a 24 pixel glyph. The bitmap's
        // bearings and size are divided by the scale again below.
        const int px = static_cast<int>(std::roundf(static_cast<float>(run.size_px) * scale));
        for (const text::ShapedGlyph& g : run.glyphs) {
            const auto cluster = static_cast<int64_t>(g.cluster);
            // A glyph whose cluster steps backwards is skipped together with its advance. In 0, 1,
            // 3, 2 the last one is dropped, and the span cursor sees rising offsets within the
            // line.
            if (cluster < previous_cluster) continue;
            previous_cluster = cluster;
            const glm::vec4& glyph_colour = colour(cluster + line_start);
            const FontHandle font = g.font.valid() ? g.font : run.font;
            const text::RasterGlyph rg = text.glyphs->get_glyph(font, g.glyph_id, px);
            if (rg.valid && rg.has_bitmap && rg.texture.valid() && rg.width > 0 && rg.height > 0) {
                float left = static_cast<float>(rg.bearing_x) / scale + line_x + pen + g.x_offset;
                float top = baseline - static_cast<float>(rg.bearing_y) / scale;
                // Rounds in device pixels and not logical units. At scale 1.5 a left edge of 10.3
                // is 15.45 device pixels, snaps to 15 and returns as 10.
                if (snap) {
                    left = std::round(left * scale) / scale;
                    top = std::round(top * scale) / scale;
                }
                const glm::vec2 size(static_cast<float>(rg.width) / scale, static_cast<float>(rg.height) / scale);
                GlyphQuad q;
                q.texture = rg.texture;
                q.centre = glm::vec2(left, top) + size * 0.5f;
                q.size = size;
                // The atlas gives (u, v, extent); quads take (left, top, right, bottom).
                q.uv = glm::vec4(rg.uv[0], rg.uv[1], rg.uv[0] + rg.uv[2], rg.uv[1] + rg.uv[3]);
                q.color = glyph_colour;
                q.z = style.layer;
                out(q);
            }
            // The pen also moves for glyphs without a bitmap, such as spaces.
            pen += g.x_offset + g.x_advance;
        }
    }
    // The x position where the last walked line ends, or 0 if no run fell in the range.
    return line_x + pen;
}

}  // namespace

std::vector<PlacedLine> place_lines(const TextServices& text, const text::TextLayout& layout, glm::vec2 origin,
                                    const TextRunStyle& style, text::FontMetrics* metrics_out) {
    std::vector<PlacedLine> out;
    if (layout.runs.empty() || !text.usable()) return out;
    const text::FontMetrics metrics = layout_metrics(text, layout);
    if (metrics_out != nullptr) *metrics_out = metrics;
    const float advance = metrics.line_height * style.line_spacing;
    const float y0 = block_top(metrics, layout, origin, style);
    const int lines = std::max(layout.line_count, 1);
    out.reserve(static_cast<std::size_t>(lines));
    for (int line = 0; line < lines; ++line) {
        // The sum of the line's run widths, used when the layout has no stored width for the line.
        float fallback = 0.0f;
        for (const text::GlyphRun& run : layout.runs) {
            if (run.line_index == line) fallback += run.width;
        }
        out.push_back(place_line(layout, line, fallback, y0, advance, metrics, origin, style));
    }
    return out;
}

float emit_glyph_quads(const TextServices& text, const text::TextLayout& layout, glm::vec2 origin,
                       const TextRunStyle& style, int first_line, int last_line, GlyphQuadSink& sink,
                       float dpi_scale) {
    return walk_glyphs(text, layout, origin, style, first_line, last_line, dpi_scale, StyleColour{style.color},
                       [&sink](const GlyphQuad& q) { sink.append(q); });
}

float emit_span_glyphs(const TextServices& text, const text::TextLayout& layout, glm::vec2 origin,
                       const TextRunStyle& style, int first_line, int last_line, GlyphQuadSink& sink,
                       float dpi_scale, const ColoredSpan* spans, std::size_t span_count) {
    // A null span pointer counts as no spans, so the glyphs take the style colour.
    return walk_glyphs(text, layout, origin, style, first_line, last_line, dpi_scale,
                       SpanColour{style.color, spans, spans != nullptr ? span_count : 0},
                       [&sink](const GlyphQuad& q) { sink.append(q); });
}

float draw_layout(const TextServices& text, const text::TextLayout& layout, glm::vec2 origin,
                  const TextRunStyle& style, int first_line, int last_line, IUIRenderBackend& backend,
                  float dpi_scale) {
    return walk_glyphs(text, layout, origin, style, first_line, last_line, dpi_scale, StyleColour{style.color},
                       [&backend](const GlyphQuad& q) {
        backend.draw_textured_quad(q.texture, q.centre, q.size, q.uv, q.color, q.z);
    });
}

}  // namespace ui2
