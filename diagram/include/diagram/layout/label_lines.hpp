#pragma once

// A plain label as it was measured for drawing: the wrapped lines with their
// widths and the font they were measured in, so that drawing shows exactly
// what the layout made room for.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/render_context/types.hpp"

namespace diagram::layout {

class ITextMetrics;

struct LabelLines {
    std::vector<std::string> lines;  // each the part of the text its line covers
    std::vector<float> widths;       // one per line
    ui2::TextLineBox line_box;
    std::int32_t font_size = 0;   // the size asked for
    std::int32_t pixel_size = 0;  // the quantised size measured at
    float wrap_width = 0.0f;
    float width = 0.0f;  // of the widest line
    float height = 0.0f;

    bool operator==(const LabelLines&) const = default;
};

// The text wrapped at wrap_width (0 or less: no wrapping) by the metrics.
LabelLines measure_label_lines(const ITextMetrics& metrics, std::string_view text, float wrap_width);

}  // namespace diagram::layout
