#pragma once

#include <cstdint>
#include <vector>

namespace ui2::text {

struct TextLayout;
struct FontMetrics;

struct CaretStop {
    int32_t offset = 0;  // byte offset in the whole text
    float x = 0.0f;      // from the line's left edge
    int32_t line = 0;

    friend bool operator==(const CaretStop&, const CaretStop&) = default;
};

// Places a caret can stand: each line's start, every cluster start, each line's end.
struct CaretStops {
    std::vector<CaretStop> stops;
    std::vector<int32_t> line_first_stop;
    uint32_t text_length = 0;

    // The line that holds a byte offset (0 with at most one line).
    int32_t line_of_offset(int32_t offset) const noexcept;
    // x of the offset on a line; a negative line needs an exact stop.
    float x_at_offset(int32_t offset, int32_t line) const noexcept;
    // Offset of the stop nearest to x on a line (clamped to the table).
    int32_t offset_at_x(int32_t line, float x) const noexcept;
};

struct CaretSelectionRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int32_t line = 0;

    friend bool operator==(const CaretSelectionRect&, const CaretSelectionRect&) = default;
};

// One rectangle per line overlapping [start, end); rows are line_height x
// line_spacing tall.
std::vector<CaretSelectionRect> caret_selection_rects(const CaretStops& stops, int32_t start, int32_t end,
                                                      const FontMetrics& metrics, float line_spacing);

CaretStops build_caret_stops(const TextLayout& layout);

}  // namespace ui2::text
