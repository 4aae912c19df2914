#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

namespace ui2 {

// Caret stops of one laid-out text and the lines they fall into.
// Coordinates are relative to the text origin (left edge, top of line 0).
struct LineStartIndex {
    struct CaretStop {
        int32_t offset = 0;  // byte offset into the text
        float x = 0.0f;
        int32_t extra = 0;   // kept by the builder; not read by the queries
    };

    struct SelectionRect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        int32_t line = 0;
    };

    std::vector<CaretStop> stops;                 // non-decreasing offsets
    std::vector<int32_t> line_start_indices;      // first stop of each line

    int32_t line_of_offset(int32_t offset) const;
    // line < 0 searches all stops for an exact match (0 when none).
    float x_of_offset(int32_t offset, int32_t line) const;
    int32_t offset_at_x(int32_t line, float x) const;
    int32_t offset_at_point(glm::vec2 point, float line_height, float line_spacing) const;
    std::vector<SelectionRect> selection_rects(int32_t start, int32_t end, float line_height,
                                               float line_spacing) const;
};

}  // namespace ui2
