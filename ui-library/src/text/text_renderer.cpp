/*
 * Turns laid-out text into draw lists: textured quads for glyphs, solid rectangles for backgrounds
 * and decoration lines. The layout step shapes text through the engine; build_draw_lists then
 * walks the runs line by line, moves a pen across the glyphs, fetches their bitmaps and appends to
 * the caller's vectors. Rich text spans are found by byte offset with cursors that cannot go back,
 * so spans must be sorted and free of overlaps. Backgrounds and decorations gather in open ranges,
 * which are emitted when the span changes or a run ends.
 */
#include "ui2/text/text_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "ui2/text/glyph_provider.hpp"

namespace ui2::text {

namespace {

// Top of a block aligned in a box (the middle centres on the cap height).
float aligned_top(const FontMetrics& m, float line_spacing, TextAlign v_align, float content_height, float top,
                  float box_height) {
    (void)line_spacing;
    const float first_line = m.ascender + m.descender;
    if (v_align == TextAlign::Centre) {
        // Shifts the block so that the middle of the capitals, not of the line, meets the middle
        // of the box. With ascender 12, descender 4 and cap height 9, o is (4 + 9 - 12) / 2 = 0.5.
        // A 16-high line in a 40-high box then starts at 12.5, its baseline is at 24.5, and the
        // capitals are centred on 20.
        const float o = m.cap_height > 0.0f ? (first_line - m.ascender + m.cap_height - m.ascender) * 0.5f : 0.0f;
        // The lower bound stops content taller than the box from starting above it; the excess
        // runs out at the bottom.
        return std::max(top, top + (box_height - content_height) * 0.5f + o);
    }
    if (v_align == TextAlign::End) return std::max(top, top + box_height - content_height);
    return top;
}

// Half-open: the offset at end already belongs to whatever follows.
bool contains(const RichTextSpan& s, int64_t offset) { return s.start <= offset && offset < s.end; }

// A forward-only cursor over spans.
struct SpanCursor {
    const RichTextSpan* spans;
    std::size_t count;
    std::size_t at = 0;
    // Offsets must not decrease between calls, since a span once passed is not looked at again. An
    // offset in a gap gives null and leaves the cursor on the next span.
    const RichTextSpan* find(int64_t offset) {
        while (at < count && spans[at].end <= offset) ++at;
        if (at < count && contains(spans[at], offset)) return &spans[at];
        return nullptr;
    }
};

// A stretch of glyphs under one span that has not been emitted yet; a null span means nothing is
// open. Size and baseline come from the glyph that opened it.
struct OpenRange {
    const RichTextSpan* span = nullptr;
    float x0 = 0.0f;
    float x1 = 0.0f;
    int size_px = 0;
    float baseline = 0.0f;
};

// Rounds down to a whole device pixel: 10.5 at scale 1.5 is 15.75, floored to 15, which gives 10.
float snap(float v, float scale, bool on) { return on ? std::floor(v * scale) / scale : v; }

}  // namespace

LayoutStyle TextRenderer::make_layout_style(FontHandle font, const TextDrawOptions& options) const {
    LayoutStyle s;
    s.family = font;
    s.size_px = quantize_pixel_size(options.size_px);
    s.line_spacing = options.line_spacing;
    s.max_width = options.wrap_width;
    s.h_align = options.h_align;
    s.v_align = options.v_align;
    s.tab_width = 0.0f;
    s.break_words = 1;
    return s;
}

// Empty text or a handle of generation 0 gives a layout without runs, for which build_draw_lists
// draws nothing.
TextLayout TextRenderer::layout_text(FontHandle font, std::string_view text, const TextDrawOptions& options) {
    if (text.empty() || font.generation == 0) return {};
    return engine_->layout(text, make_layout_style(font, options));
}

TextExtent TextRenderer::measure_text(FontHandle font, std::string_view text, const TextDrawOptions& options) {
    TextExtent out;
    if (text.empty() || font.generation == 0) return out;
    TextLayout l = engine_->layout(text, make_layout_style(font, options));
    out.width = l.width;
    out.height = l.height;
    out.line_widths = std::move(l.line_widths);
    out.line_count = l.line_count;
    return out;
}

// Builds the wave from upright slices at most one unit wide, with the sine starting at x0. Size 20
// gives wavelength 6 and amplitude 2; the lower bounds keep the wave visible at small sizes.
void TextRenderer::emit_wavy_line(const glm::vec4& color, int layer, std::vector<SolidInstance>& rects, float x0,
                                  float x1, float centre_y, int size_px, float thickness) {
    const float s = static_cast<float>(size_px);
    const float wavelength = std::max(3.0f, 0.3f * s);
    const float amplitude = std::max(1.0f, 0.1f * s);
    for (float x = x0; x < x1; x += 1.0f) {
        // The last slice is narrowed to end exactly at x1: from 0 to 2.5 the widths are 1, 1 and
        // 0.5, the last centred on 2.25.
        const float w = std::min(1.0f, x1 - x);
        const float c = x + std::min(0.5f, (x1 - x) / 2.0f);
        const float y = centre_y + amplitude * std::sin((c - x0) * 6.2831855f / wavelength);
        rects.push_back(SolidInstance{{c, y}, {w, thickness}, color, layer});
    }
}

void TextRenderer::emit_span_decorations(const RichTextSpan& span, int size_px, const TextDrawOptions& options,
                                         int layer, std::vector<SolidInstance>& rects, float x0, float x1,
                                         float baseline) {
    // The decoration's own colour wins, then the span's text colour, then the default.
    const glm::vec4 color = span.decoration_color ? *span.decoration_color : span.color ? *span.color : options.color;
    const float s = static_cast<float>(size_px);
    // One unit thick up to about size 20, two at size 28.
    const float t = std::max(1.0f, std::round(s / 14.0f));
    // Written as a negation so that a NaN width is turned away too.
    if (!(x1 - x0 > 0.0f)) return;
    const float u = baseline + std::round(s * 0.15f);
    const float mid = x0 + (x1 - x0) / 2.0f;
    if (span.underline) rects.push_back(SolidInstance{{mid, u + t / 2.0f}, {x1 - x0, t}, color, layer});
    if (span.wavy_underline) emit_wavy_line(color, layer, rects, x0, x1, u + t / 2.0f, size_px, t);
    if (span.strikethrough) {
        rects.push_back(SolidInstance{{mid, baseline - std::round(s * 0.3f) + t / 2.0f}, {x1 - x0, t}, color, layer});
    }
}

// Runs must be ordered by line, because the walk skips to first_line and stops after last_line,
// both inclusive. The output vectors are appended to, not cleared.
void TextRenderer::build_draw_lists(const TextLayout& layout, float origin_x, float origin_y,
                                    const TextDrawOptions& options, const RichTextSpan* spans, std::size_t span_count,
                                    float device_scale, std::vector<TexturedQuad>& quads,
                                    std::vector<SolidInstance>& rects, int first_line, int last_line) {
    if (layout.runs.empty()) return;
    const float scale = device_scale > 0.0f ? device_scale : 1.0f;
    const FontMetrics m = font_manager_->sized_face(layout.runs[0].font, layout.runs[0].size_px);

    float top = origin_y;
    // At zero, horizontal alignment works around origin_x itself: an 80-wide line at origin 100
    // starts at 60 when centred and at 20 when end-aligned.
    float align_width = 0.0f;
    if (options.box_height > 0.0f) {
        top = aligned_top(m, options.line_spacing, options.v_align, layout.height, origin_y, options.box_height);
        align_width = options.box_width > 0.0f ? options.box_width : 0.0f;
    } else if (options.box_width > 0.0f) {
        // A box width without a height leaves the top at origin_y, whatever the vertical
        // alignment.
        align_width = options.box_width;
    } else if (options.v_align == TextAlign::Centre) {
        top = origin_y - layout.height * 0.5f;
    } else if (options.v_align == TextAlign::End) {
        top = origin_y - layout.height;
    }

    const std::size_t n = spans != nullptr ? span_count : 0;
    SpanCursor color_cursor{spans, n};
    SpanCursor offset_cursor{spans, n};
    SpanCursor decoration_cursor{spans, n};
    OpenRange deco;
    OpenRange band;

    auto close_deco = [&] {
        if (deco.span != nullptr && deco.x1 - deco.x0 > 0.0f) {
            emit_span_decorations(*deco.span, deco.size_px, options, options.layer, rects, deco.x0, deco.x1,
                                  deco.baseline);
        }
        // Resetting makes a second close harmless.
        deco = {};
    };
    auto close_band = [&] {
        if (band.span != nullptr) {
            const float w = band.x1 - band.x0;
            if (w > 0.0f) {
                float h;
                float cy;
                if (band.span->background_height) {
                    h = *band.span->background_height;
                    cy = band.baseline - static_cast<float>(options.size_px) * 0.32f;
                } else {
                    const float size = static_cast<float>(band.size_px);
                    h = 1.1f * size;
                    // At size 20 the band is 22 high and centred 5 above the baseline, so it
                    // reaches from 16 above to 6 below.
                    cy = band.baseline - 0.8f * size + h / 2.0f;
                }
                // One layer below the text, so that the band can lie behind the glyphs.
                rects.push_back(SolidInstance{{band.x0 + w / 2.0f, cy}, {w, h}, *band.span->background, options.layer - 1});
            }
        }
        band = {};
    };

    std::size_t r = 0;
    while (r < layout.runs.size() && layout.runs[r].line_index < first_line) ++r;
    while (r < layout.runs.size() && layout.runs[r].line_index <= last_line) {
        const int v = layout.runs[r].line_index;
        // Clamped before the cast, as a negative line would wrap to a huge index.
        const std::size_t vi = static_cast<std::size_t>(std::max(v, 0));
        const bool has_box = v >= 0 && vi < layout.lines.size();
        // Without a line box the baseline is worked out from the line number and the first run's
        // metrics.
        const float baseline =
            has_box ? top + layout.lines[vi].baseline
                    : top + static_cast<float>(v) * options.line_spacing * m.line_height + m.ascender;
        const float line_width = v >= 0 && vi < layout.line_widths.size() ? layout.line_widths[vi] : layout.runs[r].width;
        float x0 = origin_x;
        if (options.h_align == TextAlign::Centre) x0 += (align_width - line_width) * 0.5f;
        if (options.h_align == TextAlign::End) x0 += align_width - line_width;
        const int64_t line_first_byte = has_box ? layout.lines[vi].start : 0;

        // Pen and previous cluster carry over from run to run and start afresh on each line.
        float pen = 0.0f;
        int64_t previous_cluster = -1;
        for (; r < layout.runs.size() && layout.runs[r].line_index == v; ++r) {
            const GlyphRun& run = layout.runs[r];
            for (const ShapedGlyph& g : run.glyphs) {
                const int64_t cluster = g.cluster;
                // A glyph whose cluster goes back is skipped along with its advance. Equal
                // clusters pass, which the three dots of an ellipsis rely on.
                if (cluster < previous_cluster) continue;
                // The offset stays in the pen and so shifts the rest of the line as well;
                // collect_line_glyphs counts it in the glyph's width for the same reason.
                pen += g.x_offset;
                // Clusters count from the start of the line, while spans use offsets into the
                // whole text.
                const int64_t offset = cluster + line_first_byte;
                const float x = x0 + pen;
                const RichTextSpan* cs = color_cursor.find(offset);
                const glm::vec4 color = cs != nullptr && cs->color ? *cs->color : options.color;
                const RichTextSpan* os = offset_cursor.find(offset);
                const float dy = os != nullptr ? static_cast<float>(os->baseline_offset) : 0.0f;
                const FontHandle font = g.font.generation != 0 ? g.font : run.font;
                // Rasterised at device size, then scaled back below: size 15 at scale 1.5 asks for
                // 23 pixels.
                const int px = static_cast<int>(std::lround(static_cast<float>(run.size_px) * scale));
                const RasterGlyph rg = glyph_provider_->get_glyph(font, g.glyph_id, px);
                // A glyph without a bitmap adds no quad but still moves the pen and extends
                // decorations.
                if (rg.valid && rg.has_bitmap && rg.texture.generation != 0 && rg.width > 0 && rg.height > 0) {
                    const bool snapping = options.snap_to_pixels != 0;
                    const float left = snap(x + static_cast<float>(rg.bearing_x) / scale, scale, snapping);
                    const float gtop = snap(baseline - static_cast<float>(rg.bearing_y) / scale + dy, scale, snapping);
                    const float w = static_cast<float>(rg.width) / scale;
                    const float h = static_cast<float>(rg.height) / scale;
                    // The atlas gives (u, v, extent); the backend takes (left, top, right, bottom).
                    const glm::vec4 uv{rg.uv[0], rg.uv[1], rg.uv[0] + rg.uv[2], rg.uv[1] + rg.uv[3]};
                    quads.push_back(TexturedQuad{rg.texture, {left + w / 2.0f, gtop + h / 2.0f}, {w, h}, uv, color,
                                                 options.layer});
                }
                const RichTextSpan* ds = decoration_cursor.find(offset);
                const bool decorated = ds != nullptr && (ds->underline || ds->strikethrough || ds->wavy_underline);
                // Compared by address, so two neighbouring spans with the same look still give
                // separate lines.
                if (decorated && deco.span == ds) {
                    deco.x1 = x + g.x_advance;
                } else {
                    close_deco();
                    if (decorated) deco = OpenRange{ds, x, x + g.x_advance, run.size_px, baseline};
                }
                const bool banded = ds != nullptr && ds->background.has_value();
                if (banded && band.span == ds) {
                    band.x1 = x + g.x_advance;
                } else {
                    close_band();
                    if (banded) band = OpenRange{ds, x, x + g.x_advance, run.size_px, baseline};
                }
                pen += g.x_advance;
                previous_cluster = cluster;
            }
            // The next run may have another size or baseline, so a span that crosses runs is drawn
            // in pieces.
            close_deco();
            close_band();
        }
    }
}

}  // namespace ui2::text
