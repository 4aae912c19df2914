#pragma once

// Searches over a table of caret stops grouped into lines: the stops are in
// text order and `firsts[i]` is the index of line i's first stop. The stop
// type only needs `offset` (int32) and `x` (float) members, so every stop
// table of the library can share these searches.

#include <algorithm>
#include <cstdint>
#include <span>

namespace ui2::text::caret_search {

template <class Stop>
struct Table {
    std::span<const Stop> stops;
    std::span<const int32_t> firsts;

    int32_t count() const noexcept { return static_cast<int32_t>(stops.size()); }
    int32_t lines() const noexcept { return static_cast<int32_t>(firsts.size()); }
    int32_t first(int32_t line) const noexcept { return firsts[static_cast<std::size_t>(line)]; }
    int32_t next(int32_t line) const noexcept { return line + 1 < lines() ? first(line + 1) : count(); }
    const Stop& at(int32_t i) const noexcept { return stops[static_cast<std::size_t>(i)]; }
};

// The line holding a byte offset: the last line whose first stop is not
// after it. A first-stop index beyond the table reads the last stop.
template <class Stop>
int32_t line_of_offset(const Table<Stop>& t, int32_t offset) noexcept {
    const int32_t n = t.count();
    const int32_t k = t.lines();
    if (k <= 1 || n == 0) return 0;
    int32_t lo = 0;
    int32_t hi = k - 1;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo + 1) / 2;
        const int32_t idx = std::clamp(t.first(mid), 0, n - 1);
        if (offset < t.at(idx).offset) {
            hi = mid - 1;
        } else {
            lo = mid;
        }
    }
    return lo;
}

// x of the stop at the offset on a line, else of the nearest stop before it
// (the line's first stop when the offset precedes them all). A negative line
// searches every stop for an exact match.
template <class Stop>
float x_at_offset(const Table<Stop>& t, int32_t offset, int32_t line) noexcept {
    const int32_t n = t.count();
    if (line < 0) {
        auto it = std::lower_bound(t.stops.begin(), t.stops.end(), offset,
                                   [](const Stop& s, int32_t a) { return s.offset < a; });
        return it != t.stops.end() && it->offset == offset ? it->x : 0.0f;
    }
    if (line >= t.lines()) return 0.0f;
    const int32_t first = std::clamp(t.first(line), 0, n);
    const int32_t next = std::clamp(t.next(line), 0, n);
    if (first >= next) return 0.0f;
    int32_t lo = first;
    int32_t hi = next - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int32_t v = t.at(mid).offset;
        if (v == offset) return t.at(mid).x;
        if (v < offset) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return t.at(std::clamp(hi, first, next - 1)).x;
}

// Offset of the stop nearest to x on a line, decided at the midpoints.
template <class Stop>
int32_t offset_at_x(const Table<Stop>& t, int32_t line, float x) noexcept {
    const int32_t n = t.count();
    const int32_t k = t.lines();
    if (n == 0 || k == 0) return 0;
    line = std::clamp(line, 0, k - 1);
    int32_t lo = std::clamp(t.first(line), 0, n);
    int32_t hi = std::clamp(t.next(line), 0, n);
    if (lo >= hi) return t.at(std::min(lo, n - 1)).offset;
    hi -= 1;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const float midpoint = (t.at(mid).x + t.at(mid + 1).x) * 0.5f;
        if (midpoint > x) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return t.at(lo).offset;
}

// Calls emit(line, x0, x1) for every line that overlaps [start, end) with
// increasing x positions.
template <class Stop, class Emit>
void selection_spans(const Table<Stop>& t, int32_t start, int32_t end, Emit&& emit) {
    const int32_t n = t.count();
    const int32_t k = t.lines();
    if (start >= end || n == 0 || k == 0) return;
    for (int32_t i = 0; i < k; ++i) {
        const int32_t first = std::clamp(t.first(i), 0, n);
        const int32_t next = std::clamp(t.next(i), 0, n);
        if (first >= next) continue;
        const int32_t f = t.at(first).offset;
        const int32_t l = t.at(next - 1).offset;
        if (!(f < end && start < l)) continue;
        const float x0 = x_at_offset(t, std::max(f, start), i);
        const float x1 = x_at_offset(t, std::min(end, l), i);
        if (x0 < x1) emit(i, x0, x1);
    }
}

}  // namespace ui2::text::caret_search
