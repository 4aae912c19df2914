/*
 * Shortens laid-out text to a width or line limit and marks the cut with an ellipsis. A line is
 * flattened into GlyphRef entries, plan_cut decides from their widths which leading and trailing
 * entries stay, and TruncatedLineBuilder gathers glyphs and the ellipsis into new runs. The source
 * layout is only read; the shortened one is returned as a new object.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui2/text/layout_engine.hpp"

namespace ui2::text {

struct TruncationOptions {
    float max_width = 0.0f;
    int max_lines = 0;  // 0 or less: no limit
    bool middle = false;
    bool ellipsis_from_last_run = false;
};

struct EllipsisGlyph {
    uint32_t glyph_id = 0;
    FontHandle font;
    float width = 0.0f;
    bool three_dots = false;
};

// Holds indices, not pointers, so an entry means something only together with the layout it was
// collected from.
struct GlyphRef {
    std::size_t run = 0;
    std::size_t glyph = 0;
    float width = 0.0f;  // x_offset + x_advance
};

// head_count is a number of entries while tail_start is an index, both relative to the list given
// to plan_cut.
struct CutPlan {
    std::size_t head_count = 0;
    std::size_t tail_start = 0;
    float kept_width = 0.0f;
};

// Builds the runs of one cut line, keeping clusters non-decreasing.
class TruncatedLineBuilder {
public:
    TruncatedLineBuilder(int line_index, FontHandle font, int size_px)
        : line_index_(line_index), font_(font), size_px_(size_px) {}

    GlyphRun& run_for(FontHandle font, int size_px);
    void append_glyph(const TextLayout& layout, const GlyphRef& entry);
    void append_glyph_unkerned(const TextLayout& layout, const GlyphRef& entry);
    void append_ellipsis(FontManager& fonts, int size_px, uint32_t load_flags, const EllipsisGlyph& ellipsis);
    std::vector<GlyphRun> take_runs();
    float width() const noexcept { return width_; }

private:
    void append(const TextLayout& layout, const GlyphRef& entry, bool unkerned);

    std::vector<GlyphRun> runs_;
    int line_index_;
    FontHandle font_;
    int size_px_;
    // Starts below cluster 0 so that the first glyph can set it. After cluster 7, for instance, a
    // glyph carrying 5 would break the non-decreasing order.
    int max_cluster_ = -1;
    float width_ = 0.0f;
};

bool needs_truncation(const TextLayout& layout, const TruncationOptions& options);
TextLayout truncate_layout(const TextLayout& layout, TextLayoutEngine& engine, const LayoutStyle& ellipsis_style,
                           const TruncationOptions& options);
EllipsisGlyph shape_ellipsis(FontManager& fonts, const LayoutStyle& style, int size_px, uint32_t load_flags);
const std::vector<GlyphRef>& collect_line_glyphs(const TextLayout& layout, int line, std::vector<GlyphRef>& out);
CutPlan plan_cut(const std::vector<GlyphRef>& entries, bool middle, float available);
// Aborts through the UI library's assertion when a line's clusters decrease.
void check_monotone_clusters(const TextLayout& layout);

}  // namespace ui2::text
