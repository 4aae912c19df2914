#pragma once

// Fitting one text into a width, height and line budget by stepping its font
// size down; plain texts that still do not fit are cut and end in "…".

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/label_text_format.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "ui2/render_context/types.hpp"

namespace diagram {
struct RichTextLayout;
class RichTextCache;
}  // namespace diagram

namespace diagram::layout {

struct FittedText {
    std::int32_t font_size = 0;
    std::vector<std::string> lines;  // plain formats only
    float width = 0.0f;
    float height = 0.0f;
    ui2::TextLineBox line_metrics;
    std::string rich_source;  // rich formats: laid out again when drawn
    float wrap_width = 0.0f;  // rich formats only
};

inline constexpr std::int32_t kNoLineLimit = std::numeric_limits<std::int32_t>::max();
inline constexpr float kNoSizeLimit = std::numeric_limits<float>::max();

// Below 2 gives 2; 20 and above round down to an even size.
constexpr std::int32_t normalized_font_size(std::int32_t size) noexcept {
    if (size < 2) return 2;
    if (size >= 20) return size - size % 2;
    return size;
}

FittedText fit_text_block(std::string_view text, std::int32_t start_size, std::int32_t min_size,
                          std::int32_t max_lines, const MetricsFn& metrics, float max_width, float max_height,
                          LabelTextFormat format, RichTextCache* cache = nullptr);

// The fitted form of a rich text already laid out at the size.
FittedText rich_fitted_text(std::string_view text, std::int32_t font_size, const RichTextLayout& layout,
                            const MetricsFn& metrics, float wrap_width);

// Height of one line of the font at the size (the first-line height).
float single_line_height(const MetricsFn& metrics, std::int32_t size);

}  // namespace diagram::layout
