#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/text/text_measure.hpp"

namespace ui2::text {

struct TextBlockOptions {
    TextWrap wrap;
    int max_lines = 0;     // 1 or more: keep at most this many lines
    bool ellipsis = false; // cut over-wide lines, and the last kept line when lines were dropped
    int min_size_px = 0;   // 1 or more: shrink down to this size until the text fits one line
};

// A laid-out label; `lines` views the vector the caller passed in.
struct TextBlock {
    float width = 0.0f;
    float height = 0.0f;
    SizedFont font;
    int line_count = 0;
    std::span<const MeasuredLine> lines;
    bool truncated = false;
};

// Largest size between min_size and the font's size at which the text fits
// max_width on one line; the font unchanged when it already fits.
SizedFont fit_font_size(IUITextMeasure& measure, const SizedFont& font, std::string_view text, int min_size,
                        float max_width);

TextBlock layout_text_block(IUITextMeasure& measure, const SizedFont& font, std::string_view text,
                            const TextBlockOptions& options, std::vector<MeasuredLine>& lines);

std::string_view line_text(std::string_view text, const MeasuredLine& line);

// Line texts, with "…" after cut lines.
void line_strings(std::string_view text, const TextBlock& block, std::vector<std::string>& out);

}  // namespace ui2::text
