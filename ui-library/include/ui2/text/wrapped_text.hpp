#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/text/text_measure.hpp"

namespace ui2::text {

// How wrapped text breaks into lines: between words at the width.
enum class LineBreaking : int32_t { BetweenWords = 0 };

struct WrappedTextOptions {
    float max_width = 0.0f;
    LineBreaking wrap_mode = LineBreaking::BetweenWords;
    int32_t max_lines = 0;  // 0: no limit
    bool ellipsis = false;  // shorten lines still wider than max_width and mark them
};

struct WrappedTextLayout {
    std::span<const MeasuredLine> lines;  // points into the caller's scratch
};

// Lines of the text at the width; with the ellipsis option a line that is
// still too wide (one long word) is cut so that it fits with "…".
WrappedTextLayout layout_wrapped_text(IUITextMeasure& measure, const SizedFont& font, std::string_view text,
                                      const WrappedTextOptions& options, std::vector<MeasuredLine>& scratch);

// The text of each line, clamped to the text, with "…" after marked lines.
void layout_line_strings(std::string_view text, const WrappedTextLayout& layout, std::vector<std::string>& out);

}  // namespace ui2::text
