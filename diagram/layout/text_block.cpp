/*
 * Measures a label whose first line has a height set by the caller, while the remaining lines use
 * the average line height of the measured text.
 */
#include "diagram/layout/text_block.hpp"

namespace diagram::layout {

// Returns height first, then width. Three lines measuring 60 with a first line of 24 give 24 + 2 *
// 20 = 64.
std::pair<float, float> measure_text_block(std::string_view text, const ITextMetrics& metrics, LabelTextFormat format,
                                           RichTextCache* cache, float first_line_height) {
    const LinesAndSize size = measure_markup_text_wrapped(metrics, cache, format, text, 0.0f);
    // Rich layouts can report zero lines; at least one avoids dividing by zero.
    const int lines = size.lines > 0 ? size.lines : 1;
    const float per_line = size.height / static_cast<float>(lines);
    return {first_line_height + static_cast<float>(lines - 1) * per_line, size.width};
}

}  // namespace diagram::layout
