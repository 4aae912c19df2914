#pragma once

// Line index of one multiline text input: logical lines with their visual
// line counts and widths, prefix tables for binary searches, and a per-frame
// cache of shaped lines keyed by line content.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/render_context/types.hpp"
#include "ui2/text/caret_stops.hpp"
#include "ui2/text/font_manager.hpp"
#include "ui2/text/layout_engine.hpp"

namespace ui2::text {

// One entry of a text buffer's edit log: the edit that produced `revision`
// replaced [start, old_end) of the text before it by [start, new_end) of the
// text after it.
struct TextEditRecord {
    int64_t revision = 0;
    int32_t start = 0;
    int32_t old_end = 0;
    int32_t new_end = 0;
    uint8_t not_mergeable = 0;  // the offsets do not describe the edit
};

struct MultilineLayoutParams {
    FontHandle font;
    int32_t pixel_size = 16;
    float line_height_factor = 1.2f;
    uint8_t wrap = 0;
    float wrap_width = 0.0f;
    float tab_width = 0.0f;  // 0 or less: four space advances
};

// A slice of the edit log folded into one edit.
struct MergedEdit {
    bool mergeable = false;
    int32_t start = 0;
    int32_t old_end = 0;
    int32_t new_end = 0;
};

MergedEdit merge_edits(const TextEditRecord* edits, std::size_t count);

// FNV-1a 64 over eight-byte little-endian words, then the remaining bytes.
uint64_t line_content_hash(std::string_view bytes) noexcept;

struct ShapedLine {
    TextLayout layout;
    CaretStops caret_stops;
    int64_t last_used = 0;
};

struct VisualPosition {
    int32_t visual_line = 0;
    float x = 0.0f;
};

struct SelectionRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class MultilineTextModel {
public:
    struct LineEntry {
        int32_t length = 0;  // including the terminator
        int32_t terminator_length = 0;
        int32_t visual_lines = 1;
        float width = 0.0f;
        uint64_t hash = 0;
    };

    // Brings the model up to date. `edits` are the log entries newer than the
    // model's revision; `use_edits` says whether the caller could supply them.
    void sync(std::string_view text, int64_t revision, const MultilineLayoutParams& params,
              TextLayoutEngine& engine, std::span<const TextEditRecord> edits, bool use_edits,
              uintptr_t frame_token);

    int line_count() const noexcept { return static_cast<int>(line_entries.size()); }
    int visual_line_count();
    float max_line_width();
    int line_start(int n);
    int line_length(int n) const;
    int first_visual_line(int n);
    std::string_view line_text(int n);
    int line_at_offset(int offset);
    int line_at_visual_line(int v);

    // Shaped layout of a logical line, valid until the next sync.
    const ShapedLine* shaped(int line);
    void begin_frame(uintptr_t token);
    void keep_lines_alive(int first, int last);
    VisualPosition position_of(int offset);
    int offset_at(int visual_line, float x);
    int visual_line_start(int visual_line);
    int visual_line_end(int visual_line);
    glm::vec2 content_overflow(bool wrap, float view_width, float view_height, float overflow_margin);

    std::vector<LineEntry> line_entries;
    std::vector<LineEntry> scratch_lines;
    std::vector<int32_t> line_starts;
    std::vector<int32_t> visual_line_starts;
    float max_width = 0.0f;
    bool prefix_dirty = true;
    std::string text;
    MultilineLayoutParams params;
    LayoutStyle style = default_style();
    bool layout_enabled = false;
    int64_t revision = 0;
    TextLayoutEngine* engine = nullptr;  // not owned; set by the first sync
    FontMetrics metrics;
    float visual_line_height = 0.0f;
    uintptr_t frame_token = 0;
    std::unordered_map<uint64_t, ShapedLine> shaped_cache = empty_cache();
    int64_t frame_generation = 0;

    int32_t lines_measured = 0;
    int32_t shaped_this_frame = 0;
    int32_t shaped_last_frame = 0;
    int32_t full_rescans = 0;
    int32_t edit_fallbacks = 0;  // inconsistent edit slices answered by a full rescan

private:
    static LayoutStyle default_style();
    static std::unordered_map<uint64_t, ShapedLine> empty_cache();

    void ensure_prefix() {
        if (prefix_dirty) rebuild_prefix();
    }
    void require_synced() const;
    void rebuild_prefix();
    void reconfigure(const MultilineLayoutParams& given);
    void rescan_all();
    void rescan_per_line();
    // False when the edit does not line up with the texts.
    bool apply_edit(std::string_view new_text, int32_t start, int32_t old_end, int32_t new_end);
    // False when a range that should end on a line boundary does not.
    bool rescan_range(int32_t from, int32_t to, bool at_end, std::vector<LineEntry>& out);
    LineEntry measure_line_entry(int32_t start, int32_t content_length, int32_t terminator_length);
};

// Rectangles painting [start, end) within visual lines first..last.
std::vector<SelectionRect> selection_rects(MultilineTextModel& model, int start, int end, int first_visual_line,
                                           int last_visual_line);

}  // namespace ui2::text
