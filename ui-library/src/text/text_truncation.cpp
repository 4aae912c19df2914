/*
 * Shortens laid-out lines that are too wide and puts an ellipsis where glyphs were removed; when
 * lines are dropped, the last one kept gets an ellipsis as well. Fitting lines are copied
 * unchanged, while the others have their glyphs collected, a cut planned and their runs rebuilt by
 * the line builder. It works on glyphs already shaped and does not shape the text again. Clusters
 * must not decrease within a line, because the renderer skips glyphs that go back, so the finished
 * layout is checked for this.
 */
#include "ui2/text/text_truncation.hpp"

#include <algorithm>

#include "ui2/core/log.hpp"

namespace ui2::text {

namespace {

constexpr uint32_t kEllipsisCodepoint = 0x2026;
constexpr uint32_t kFullStop = 0x2E;

// The first font of family and fallbacks with a glyph for cp.
bool find_in_style(const FontManager& fonts, const LayoutStyle& style, uint32_t cp, FontHandle& font,
                   uint32_t& glyph) {
    // Glyph index 0 means that the font lacks the character.
    if (const uint32_t g = fonts.glyph_index(style.family, cp); g != 0) {
        font = style.family;
        glyph = g;
        return true;
    }
    for (const FontHandle& fb : style.fallbacks) {
        if (const uint32_t g = fonts.glyph_index(fb, cp); g != 0) {
            font = fb;
            glyph = g;
            return true;
        }
    }
    // Even on failure the outputs are set, to the main family and glyph 0, so a caller can carry
    // on without testing the result.
    font = style.family;
    glyph = 0;
    return false;
}

}  // namespace

// Only the last run is reused, which keeps glyphs in visual order. The reference holds until the
// next call, as adding a run may move the others.
GlyphRun& TruncatedLineBuilder::run_for(FontHandle font, int size_px) {
    if (!runs_.empty() && runs_.back().font == font && runs_.back().size_px == size_px) return runs_.back();
    GlyphRun run;
    run.font = font;
    run.size_px = size_px;
    run.line_index = line_index_;
    runs_.push_back(std::move(run));
    return runs_.back();
}

// The entry must come from this same layout, since it holds indices into its runs.
void TruncatedLineBuilder::append(const TextLayout& layout, const GlyphRef& entry, bool unkerned) {
    const GlyphRun& src = layout.runs[entry.run];
    ShapedGlyph g = src.glyphs[entry.glyph];
    if (unkerned) g.x_offset = 0.0f;
    // Raised to the highest cluster so far, so that glyphs placed after the ellipsis cannot fall
    // behind it.
    const int cluster = std::max(static_cast<int>(g.cluster), max_cluster_);
    g.cluster = static_cast<uint32_t>(cluster);
    max_cluster_ = cluster;
    GlyphRun& run = run_for(src.font, src.size_px);
    run.glyphs.push_back(g);
    run.width += entry.width;
    width_ += entry.width;
}

void TruncatedLineBuilder::append_glyph(const TextLayout& layout, const GlyphRef& entry) {
    append(layout, entry, false);
}

void TruncatedLineBuilder::append_glyph_unkerned(const TextLayout& layout, const GlyphRef& entry) {
    append(layout, entry, true);
}

void TruncatedLineBuilder::append_ellipsis(FontManager& fonts, int size_px, uint32_t load_flags,
                                           const EllipsisGlyph& ellipsis) {
    GlyphRun& run = run_for(font_, size_px_);
    // One past the highest cluster so far, and shared by all three dots: after cluster 4 they
    // carry 5.
    const int d = max_cluster_ + 1;
    if (!ellipsis.three_dots) {
        run.glyphs.push_back(ShapedGlyph{ellipsis.glyph_id, 0.0f, 0.0f, ellipsis.width, 0.0f, kEllipsisCodepoint,
                                         static_cast<uint32_t>(d), ellipsis.font});
        run.width += ellipsis.width;
        width_ += ellipsis.width;
    } else {
        const uint32_t dot = fonts.glyph_index(ellipsis.font, kFullStop);
        const float adv = fonts.advance(ellipsis.font, dot, size_px, load_flags);
        for (int i = 0; i < 3; ++i) {
            run.glyphs.push_back(
                ShapedGlyph{dot, 0.0f, 0.0f, adv, 0.0f, kFullStop, static_cast<uint32_t>(d), ellipsis.font});
            run.width += adv;
            width_ += adv;
        }
    }
    max_cluster_ = d;
}

// Width and highest cluster are not reset, so a builder serves one line only.
std::vector<GlyphRun> TruncatedLineBuilder::take_runs() {
    std::vector<GlyphRun> out = std::move(runs_);
    runs_.clear();
    return out;
}

bool needs_truncation(const TextLayout& layout, const TruncationOptions& options) {
    if (layout.runs.empty() || layout.line_widths.empty()) return false;
    const int n = layout.line_count;
    // A max_lines of zero or less sets no limit.
    if (options.max_lines > 0 && options.max_lines < n) return true;
    for (int i = 0; i < n; ++i) {
        const float w = static_cast<std::size_t>(i) < layout.line_widths.size() ? layout.line_widths[i] : 0.0f;
        // Half a unit of tolerance for rounding: with a limit of 100, a line of 100.4 stays and
        // one of 100.6 is cut.
        if (w > options.max_width + 0.5f) return true;
    }
    return false;
}

// Prefers the single ellipsis character from the family or a fallback; without one it uses three
// full stops and reserves three advances.
EllipsisGlyph shape_ellipsis(FontManager& fonts, const LayoutStyle& style, int size_px, uint32_t load_flags) {
    EllipsisGlyph e;
    if (find_in_style(fonts, style, kEllipsisCodepoint, e.font, e.glyph_id)) {
        e.width = fonts.advance(e.font, e.glyph_id, size_px, load_flags);
        return e;
    }
    e.three_dots = true;
    find_in_style(fonts, style, kFullStop, e.font, e.glyph_id);
    e.width = 3.0f * fonts.advance(e.font, e.glyph_id, size_px, load_flags);
    return e;
}

const std::vector<GlyphRef>& collect_line_glyphs(const TextLayout& layout, int line, std::vector<GlyphRef>& out) {
    out.clear();
    for (std::size_t r = 0; r < layout.runs.size(); ++r) {
        if (layout.runs[r].line_index != line) continue;
        const auto& glyphs = layout.runs[r].glyphs;
        for (std::size_t g = 0; g < glyphs.size(); ++g) {
            // Offset plus advance is how far the renderer's pen moves for this glyph, so the sums
            // match drawn widths.
            out.push_back(GlyphRef{r, g, glyphs[g].x_offset + glyphs[g].x_advance});
        }
    }
    return out;
}

// Takes whole glyphs from the front, and for a middle cut from the back as well. With five glyphs
// of width 10 and 35 available, an end cut keeps three. A middle cut keeps one in front, under the
// limit of 17.5, and two at the back within the remaining 25, so tail_start is 3.
CutPlan plan_cut(const std::vector<GlyphRef>& entries, bool middle, float available) {
    CutPlan plan;
    const std::size_t n = entries.size();
    const float head_limit = middle ? available * 0.5f : available;
    float head = 0.0f;
    std::size_t k = 0;
    while (k < n && head + entries[k].width <= head_limit) head += entries[k++].width;
    plan.head_count = k;
    plan.tail_start = n;
    plan.kept_width = head;
    if (!middle) return plan;
    float tail = 0.0f;
    for (std::size_t i = n; i > k; --i) {
        // The tail may use whatever the head left of its half.
        if (tail + entries[i - 1].width > available - head) break;
        tail += entries[i - 1].width;
        plan.tail_start = i - 1;
    }
    plan.kept_width = head + tail;
    return plan;
}

void check_monotone_clusters(const TextLayout& layout) {
    for (int i = 0; i < layout.line_count; ++i) {
        // Signed and wider than a cluster, so that -1 lies below cluster 0.
        int64_t previous = -1;
        for (const GlyphRun& run : layout.runs) {
            if (run.line_index != i) continue;
            for (const ShapedGlyph& g : run.glyphs) {
                if (static_cast<int64_t>(g.cluster) < previous) {
                    ui2::log::assert_fail(
                        "truncation produced a non-monotone cluster: walk_glyph_line would silently drop this glyph "
                        "and its advance");
                }
                previous = g.cluster;
            }
        }
    }
}

// Returns a plain copy when nothing needs cutting. Otherwise lines are handled in ascending order,
// so the new runs stay sorted by line as drawing requires.
TextLayout truncate_layout(const TextLayout& layout, TextLayoutEngine& engine, const LayoutStyle& ellipsis_style,
                           const TruncationOptions& options) {
    if (!needs_truncation(layout, options)) return layout;
    FontManager& fonts = engine.font_manager();
    const auto load_flags = static_cast<uint32_t>(engine.load_flags());
    const int kept = options.max_lines >= 1 ? std::min(layout.line_count, options.max_lines) : layout.line_count;
    const bool dropped = kept < layout.line_count;

    TextLayout out;
    // The bound guards against a layout with fewer widths than lines.
    out.line_widths.assign(layout.line_widths.begin(),
                           layout.line_widths.begin() + std::min<std::size_t>(layout.line_widths.size(), kept));
    out.lines.assign(layout.lines.begin(), layout.lines.begin() + std::min<std::size_t>(layout.lines.size(), kept));
    out.line_count = kept;
    out.text_length = layout.text_length;

    std::vector<GlyphRef> entries;
    for (int j = 0; j < kept; ++j) {
        const float w = static_cast<std::size_t>(j) < layout.line_widths.size() ? layout.line_widths[j] : 0.0f;
        // This line gets an ellipsis even if it fits, to show that text after it is gone.
        const bool last_of_dropped = dropped && j == kept - 1;
        if (!last_of_dropped && !(w > options.max_width + 0.5f)) {
            for (const GlyphRun& run : layout.runs) {
                if (run.line_index == j) out.runs.push_back(run);
            }
            continue;
        }
        FontHandle font = ellipsis_style.family;
        int size = quantize_pixel_size(ellipsis_style.size_px);
        if (options.ellipsis_from_last_run) {
            // Later runs overwrite earlier ones, so the ellipsis takes the font and size of the
            // line's last run.
            for (const GlyphRun& run : layout.runs) {
                if (run.line_index == j) {
                    font = run.font;
                    size = run.size_px;
                }
            }
        }
        LayoutStyle search = ellipsis_style;
        // Only the first choice of font changes; the fallbacks remain those of the ellipsis style.
        search.family = font;
        const EllipsisGlyph ellipsis = shape_ellipsis(fonts, search, size, load_flags);
        TruncatedLineBuilder builder(j, ellipsis.font, size);
        collect_line_glyphs(layout, j, entries);
        // With no room beside the ellipsis, or no glyphs to keep, the line becomes the ellipsis
        // alone, even if that is wider than the limit.
        if (ellipsis.width >= options.max_width || entries.empty()) {
            builder.append_ellipsis(fonts, size, load_flags, ellipsis);
        } else {
            const CutPlan plan = plan_cut(entries, options.middle, options.max_width - ellipsis.width);
            for (std::size_t i = 0; i < plan.head_count; ++i) builder.append_glyph(layout, entries[i]);
            builder.append_ellipsis(fonts, size, load_flags, ellipsis);
            // For an end cut tail_start equals the number of entries, so nothing follows the
            // ellipsis.
            for (std::size_t i = plan.tail_start; i < entries.size(); ++i) {
                if (i == plan.tail_start) {
                    // The left neighbour of this glyph was cut, so an offset set against it no
                    // longer applies.
                    builder.append_glyph_unkerned(layout, entries[i]);
                } else {
                    builder.append_glyph(layout, entries[i]);
                }
            }
        }
        const float width = builder.width();
        std::vector<GlyphRun> runs = builder.take_runs();
        if (runs.empty()) {
            GlyphRun empty;
            empty.font = ellipsis.font;
            empty.size_px = size;
            empty.line_index = j;
            runs.push_back(std::move(empty));
        }
        for (GlyphRun& run : runs) out.runs.push_back(std::move(run));
        if (static_cast<std::size_t>(j) < out.line_widths.size()) out.line_widths[static_cast<std::size_t>(j)] = width;
    }
    // Taken from the updated line widths, as the widest line may have been cut or dropped.
    for (float w : out.line_widths) out.width = std::max(out.width, w);
    if (!dropped) {
        out.height = layout.height;
    } else {
        const int q = quantize_pixel_size(ellipsis_style.size_px);
        // With lines dropped the old height is too large, so it is worked out again from the kept
        // count and the ellipsis style's metrics.
        out.height = ui2::text_block_height(fonts.sized_face(ellipsis_style.family, q), kept, ellipsis_style.line_spacing);
    }
    check_monotone_clusters(out);
    return out;
}

}  // namespace ui2::text
