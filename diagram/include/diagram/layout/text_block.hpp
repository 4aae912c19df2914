#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "diagram/label_text_format.hpp"
#include "diagram/layout/text_metrics.hpp"

namespace diagram::layout {

// (height, width) of a text block whose first line is first_line_height
// high and whose further lines take the measured height per line.
std::pair<float, float> measure_text_block(std::string_view text, const ITextMetrics& metrics, LabelTextFormat format,
                                           RichTextCache* cache, float first_line_height);

}  // namespace diagram::layout
