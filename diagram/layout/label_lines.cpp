/*
 * Measures a label once at the given wrap width and gathers its line texts, line widths and
 * overall size into one result.
 */
#include "diagram/layout/label_lines.hpp"

#include "diagram/layout/text_metrics.hpp"

namespace diagram::layout {

LabelLines measure_label_lines(const ITextMetrics& metrics, std::string_view text, float wrap_width) {
    const MeasuredText& measured = metrics.measure(text, 0, wrap_width);
    LabelLines out;
    line_texts(text, measured.lines, out.lines);
    out.widths.reserve(measured.lines.size());
    // Widths follow the order of the measured lines, so index i here belongs to line i.
    for (const ui2::text::MeasuredLine& line : measured.lines) out.widths.push_back(line.width);
    out.line_box = measured.line_box;
    out.font_size = metrics.font_metrics().size_px;
    out.pixel_size = measured.font_size;
    out.wrap_width = wrap_width;
    out.width = measured.width;
    out.height = measured.height;
    return out;
}

}  // namespace diagram::layout
