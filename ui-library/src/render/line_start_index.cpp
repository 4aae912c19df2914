/*
 * Maps between text offsets, lines and x positions for caret and selection work. The caret stops
 * form one flat list, and line_start_indices holds the index in that list where each line begins,
 * so a line is the range from line_first up to but excluding line_next. The searches are binary
 * and need stops in ascending offset order, with x ascending within a line. Point lookup goes
 * through offset_at_x, and selection goes through x_of_offset.
 */
#include "ui2/render/line_start_index.hpp"

#include <algorithm>
#include <cmath>

namespace ui2 {

// No bounds check, so callers must pass a line between 0 and the line count minus one.
int32_t LineStartIndex::line_first(int32_t line) const {
    return line_start_indices[static_cast<std::size_t>(line)];
}

// The last line has no successor and ends at the end of the stop list.
int32_t LineStartIndex::line_next(int32_t line) const {
    const auto k = static_cast<int32_t>(line_start_indices.size());
    return line + 1 < k ? line_start_indices[static_cast<std::size_t>(line + 1)] : static_cast<int32_t>(stops.size());
}

int32_t LineStartIndex::line_of_offset(int32_t offset) const {
    const auto n = static_cast<int32_t>(stops.size());
    const auto k = static_cast<int32_t>(line_start_indices.size());
    if (k <= 1 || n == 0) return 0;
    int32_t lo = 0;
    int32_t hi = k - 1;
    while (lo < hi) {
        // Rounds up because the else branch sets lo to mid; rounding down would loop forever once
        // hi is lo plus one.
        const int32_t mid = lo + (hi - lo + 1) / 2;
        const int32_t idx = std::min(std::max(line_first(mid), 0), n - 1);
        if (offset < stops[static_cast<std::size_t>(idx)].offset) {
            hi = mid - 1;
        } else {
            lo = mid;
        }
    }
    return lo;
}

// A negative line searches the whole list and needs an exact match, otherwise the result is 0.
// With a line given, an offset between stops takes the x of the stop before it.
float LineStartIndex::x_of_offset(int32_t offset, int32_t line) const {
    if (line < 0) {
        auto it = std::lower_bound(stops.begin(), stops.end(), offset,
                                   [](const CaretStop& s, int32_t a) { return s.offset < a; });
        return it != stops.end() && it->offset == offset ? it->x : 0.0f;
    }
    const auto n = static_cast<int32_t>(stops.size());
    if (line >= static_cast<int32_t>(line_start_indices.size())) return 0.0f;
    // Entries outside the stop list are treated as empty ranges.
    const int32_t first = std::clamp(line_first(line), 0, n);
    const int32_t next = std::clamp(line_next(line), 0, n);
    if (first >= next) return 0.0f;
    int32_t lo = first;
    int32_t hi = next - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int32_t v = stops[static_cast<std::size_t>(mid)].offset;
        if (v == offset) return stops[static_cast<std::size_t>(mid)].x;
        if (v < offset) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // After a miss, hi is the last stop below the offset, or one before the line if there is none,
    // hence the clamp.
    hi = std::clamp(hi, first, next - 1);
    return stops[static_cast<std::size_t>(hi)].x;
}

int32_t LineStartIndex::offset_at_x(int32_t line, float x) const {
    const auto n = static_cast<int32_t>(stops.size());
    const auto k = static_cast<int32_t>(line_start_indices.size());
    if (n == 0 || k == 0) return 0;
    line = std::clamp(line, 0, k - 1);
    int32_t lo = std::clamp(line_first(line), 0, n);
    int32_t hi = std::clamp(line_next(line), 0, n);
    // An empty line has no stop of its own, so the stop at its start index answers, or the last
    // stop if that index is past the end.
    if (lo >= hi) return stops[static_cast<std::size_t>(std::min(lo, n - 1))].offset;
    hi -= 1;
    while (lo < hi) {
        const int32_t mid = (lo + hi) / 2;
        const float midpoint =
            (stops[static_cast<std::size_t>(mid)].x + stops[static_cast<std::size_t>(mid + 1)].x) * 0.5f;
        // Picks the nearest stop, with ties going right. For stops at x 0, 10 and 20, an x of 4
        // gives the first and 5 gives the second.
        if (midpoint > x) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return stops[static_cast<std::size_t>(lo)].offset;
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
    const auto n = static_cast<int32_t>(stops.size());
    const auto k = static_cast<int32_t>(line_start_indices.size());
    if (start >= end || n == 0 || k == 0) return out;
    const float h = line_spacing * line_height;
    for (int32_t i = 0; i < k; ++i) {
        const int32_t first = std::clamp(line_first(i), 0, n);
        const int32_t next = std::clamp(line_next(i), 0, n);
        if (first >= next) continue;
        const int32_t f = stops[static_cast<std::size_t>(first)].offset;
        const int32_t l = stops[static_cast<std::size_t>(next - 1)].offset;
        // Skips lines the selection does not reach. For lines covering offsets 0 to 3 and 4 to 7,
        // selecting 2 to 5 yields 2 to 3 on the first and 4 to 5 on the second.
        if (!(f < end && start < l)) continue;
        const float x0 = x_of_offset(std::max(f, start), i);
        const float x1 = x_of_offset(std::min(end, l), i);
        if (x0 < x1) out.push_back(SelectionRect{x0, static_cast<float>(i) * h, x1 - x0, h, i});
    }
    return out;
}

}  // namespace ui2
