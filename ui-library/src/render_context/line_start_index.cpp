/*
 * Maps between text offsets, lines and positions on screen, using the caret stops and the line
 * starts held by the index. Offset and x queries hand both tables to the shared caret search.
 * Point hit testing first turns y into a line number and then goes through the x query, and
 * selection rectangles are the search's spans scaled by the line height.
 */
#include "ui2/render_context/line_start_index.hpp"

#include <algorithm>
#include <cmath>

#include "ui2/text/caret_stop_search.hpp"

namespace ui2 {

namespace {

text::caret_search::Table<LineStartIndex::CaretStop> table_of(const LineStartIndex& index) noexcept {
    return {index.stops, index.line_start_indices};
}

}  // namespace

int32_t LineStartIndex::line_of_offset(int32_t offset) const {
    return text::caret_search::line_of_offset(table_of(*this), offset);
}

float LineStartIndex::x_of_offset(int32_t offset, int32_t line) const {
    return text::caret_search::x_at_offset(table_of(*this), offset, line);
}

int32_t LineStartIndex::offset_at_x(int32_t line, float x) const {
    return text::caret_search::offset_at_x(table_of(*this), line, x);
}

int32_t LineStartIndex::offset_at_point(glm::vec2 point, float line_height, float line_spacing) const {
    if (stops.empty()) return 0;
    const float h = line_spacing * line_height;
    int32_t line = 0;
    if (h > 0.0f) {
        const float f = std::floor(point.y / h);
        // Saturate before converting so that a far-away point cannot overflow.
        const float kMax = 2147483520.0f;
        line = f > 0.0f ? static_cast<int32_t>(std::min(f, kMax)) : 0;
    }
    return offset_at_x(line, point.x);
}

std::vector<LineStartIndex::SelectionRect> LineStartIndex::selection_rects(int32_t start, int32_t end,
                                                                           float line_height,
                                                                           float line_spacing) const {
    std::vector<SelectionRect> out;
    const float h = line_spacing * line_height;
    text::caret_search::selection_spans(table_of(*this), start, end, [&](int32_t line, float x0, float x1) {
        out.push_back(SelectionRect{x0, static_cast<float>(line) * h, x1 - x0, h, line});
    });
    return out;
}

}  // namespace ui2
