#include "ui2/text/caret_stops.hpp"

#include "ui2/text/caret_stop_search.hpp"
#include "ui2/text/layout_engine.hpp"

namespace ui2::text {

namespace {

caret_search::Table<CaretStop> table_of(const CaretStops& c) noexcept {
    return {std::span<const CaretStop>(c.stops), std::span<const int32_t>(c.line_first_stop)};
}

}  // namespace

int32_t CaretStops::line_of_offset(int32_t offset) const noexcept {
    return caret_search::line_of_offset(table_of(*this), offset);
}

float CaretStops::x_at_offset(int32_t offset, int32_t line) const noexcept {
    return caret_search::x_at_offset(table_of(*this), offset, line);
}

int32_t CaretStops::offset_at_x(int32_t line, float x) const noexcept {
    return caret_search::offset_at_x(table_of(*this), line, x);
}

std::vector<CaretSelectionRect> caret_selection_rects(const CaretStops& stops, int32_t start, int32_t end,
                                                      const FontMetrics& metrics, float line_spacing) {
    std::vector<CaretSelectionRect> out;
    const float h = metrics.line_height * line_spacing;
    caret_search::selection_spans(table_of(stops), start, end, [&](int32_t line, float x0, float x1) {
        out.push_back(CaretSelectionRect{x0, static_cast<float>(line) * h, x1 - x0, h, line});
    });
    return out;
}

CaretStops build_caret_stops(const TextLayout& layout) {
    CaretStops out;
    out.text_length = layout.text_length;
    if (layout.line_count == 0 || layout.lines.empty()) {
        out.line_first_stop = {0};
        out.stops = {CaretStop{0, 0.0f, 0}};
        return out;
    }
    out.line_first_stop.reserve(static_cast<std::size_t>(layout.line_count));
    std::size_t run = 0;
    for (int i = 0; i < layout.line_count && static_cast<std::size_t>(i) < layout.lines.size(); ++i) {
        const LineBox& line = layout.lines[static_cast<std::size_t>(i)];
        out.line_first_stop.push_back(static_cast<int32_t>(out.stops.size()));
        out.stops.push_back(CaretStop{line.start, 0.0f, i});
        float pen = 0.0f;
        int64_t previous_cluster = -1;
        while (run < layout.runs.size() && layout.runs[run].line_index < i) ++run;
        for (std::size_t r = run; r < layout.runs.size() && layout.runs[r].line_index == i; ++r) {
            for (const ShapedGlyph& g : layout.runs[r].glyphs) {
                const int64_t cluster = g.cluster;
                if (cluster < previous_cluster) continue;
                pen += g.x_offset;
                if (cluster != previous_cluster) {
                    const int32_t offset = line.start + static_cast<int32_t>(g.cluster);
                    if (offset != out.stops.back().offset) out.stops.push_back(CaretStop{offset, pen, i});
                }
                pen += g.x_advance;
                previous_cluster = cluster;
            }
        }
        const int32_t end = line.start + line.length;
        if (end != out.stops.back().offset) out.stops.push_back(CaretStop{end, pen, i});
    }
    return out;
}

}  // namespace ui2::text
