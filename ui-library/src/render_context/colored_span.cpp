/*
 * Merges two lists of coloured ranges so that overlays replace the base colour wherever they cover
 * it. Both lists must be in ascending order, because the scan stops at the first overlay that
 * starts beyond the base span.
 */
#include "ui2/render_context/colored_span.hpp"

#include <algorithm>

namespace ui2 {

void overlay_colored_spans(const ColoredSpan* base, std::size_t base_count, const ColoredSpan* overlays,
                           std::size_t overlay_count, std::vector<ColoredSpan>& out) {
    out.clear();
    if (overlay_count == 0) {
        out.insert(out.end(), base, base + base_count);
        return;
    }
    // Moves only forward: an overlay that ends before this span cannot touch a later one.
    std::size_t p = 0;
    for (std::size_t i = 0; i < base_count; ++i) {
        const ColoredSpan& s = base[i];
        if (s.end <= s.start) continue;
        int32_t b = s.start;
        const int32_t c = s.end;
        while (p < overlay_count && overlays[p].end <= b) ++p;
        for (std::size_t q = p; q < overlay_count && overlays[q].start < c; ++q) {
            // Keeps the uncovered piece before the overlay: base 0 to 10 with overlay 3 to 5
            // leaves 0 to 3 and 5 to 10.
            if (b < overlays[q].start) out.push_back(ColoredSpan{b, overlays[q].start, s.color});
            b = std::max(b, overlays[q].end);
        }
        if (b < c) out.push_back(ColoredSpan{b, c, s.color});
    }
    out.insert(out.end(), overlays, overlays + overlay_count);
    std::sort(out.begin(), out.end(), [](const ColoredSpan& a, const ColoredSpan& b) { return a.start < b.start; });
}

}  // namespace ui2
