/*
 * Finds the largest font size at which a text fits a width, a height and a number of lines.
 * fit_text_block steps down from the start size to the least size; plain text, and markup that
 * turns out to be plain, goes through fit_plain, while rich text is laid out again at each
 * distinct size. If nothing fits, plain text is cut to the lines there is room for, but rich text
 * is returned whole at the least size and may exceed the limits. A rich result carries its source
 * and wrap width instead of split lines.
 */
#include "diagram/layout/fit_text.hpp"

#include <cmath>
#include <utility>

#include "diagram/style/rich_layout.hpp"
#include "diagram/style/rich_text_cache.hpp"
#include "ui2/elements/text_placement.hpp"

namespace diagram::layout {

namespace {

constexpr const char* kEllipsis = "\xE2\x80\xA6";

// A measurement without lines still takes up one line, which also keeps the line count minus one
// in cut_to_budget from going negative.
int line_count(const MeasuredText& m) { return m.lines.empty() ? 1 : static_cast<int>(m.lines.size()); }

FittedText plain_fit(const MeasuredText& m, std::string_view text, std::int32_t size) {
    FittedText out;
    out.font_size = normalized_font_size(size);
    line_texts(text, m.lines, out.lines);
    out.width = m.width;
    out.height = m.height;
    out.line_metrics = m.line_box;
    return out;
}

// Nothing fitted: the text at the least size, cut to as many lines as the
// height allows, or a lone "…" when not even one does.
FittedText cut_to_budget(std::string_view text, std::int32_t min_size, std::int32_t max_lines, const MetricsFn& metrics,
                         float max_width, float max_height) {
    const ITextMetrics& at_min = metrics(min_size);
    const MeasuredText& first = at_min.measure(text, 0, max_width);
    const ui2::TextLineBox box = first.line_box;  // the next measure may replace `first`
    const float h1 = box.line_height;
    const float advance = box.line_advance;
    std::int64_t budget = 0;
    // The first line takes h1 and each further one takes the advance. With h1 20, advance 24 and a
    // height of 70, floor(50 / 24) is 2, so 3 lines fit, and they take 20 + 2 * 24 = 68.
    if (h1 > 0.0f && h1 <= max_height) {
        budget = max_lines;
        if (advance > 0.0f) {
            const double more = std::floor(static_cast<double>(max_height - h1) / advance);
            // Compared as doubles before the cast, so a huge quotient from a tiny advance is not
            // converted to an integer.
            if (more + 1.0 < static_cast<double>(budget)) budget = static_cast<std::int64_t>(more) + 1;
        }
    } else if (max_height > 0.0f) {
        // A line taller than the height is still kept as long as there is some height. The lone
        // ellipsis is left for a height of zero or less, or for max_lines below one.
        budget = std::min<std::int64_t>(1, max_lines);
    }
    FittedText out;
    out.font_size = normalized_font_size(min_size);
    out.line_metrics = box;
    // Must return before the second measure, where a line count of zero would stand for no limit,
    // as in the first one.
    if (budget < 1) {
        out.lines.emplace_back(kEllipsis);
        out.height = h1;
        return out;
    }
    const MeasuredText& cut = at_min.measure(text, static_cast<std::int32_t>(budget), max_width);
    line_texts(text, cut.lines, out.lines);
    out.width = cut.width;
    out.height = h1 + static_cast<float>(line_count(cut) - 1) * advance;
    return out;
}

// Expects start to be at least min_size; otherwise the loop does not run and the text goes
// straight to being cut at min_size.
FittedText fit_plain(std::string_view text, std::int32_t start, std::int32_t min_size, std::int32_t max_lines,
                     const MetricsFn& metrics, float max_width, float max_height) {
    std::int32_t previous = 0;
    for (std::int32_t s = start; s >= min_size; --s) {
        const std::int32_t n = normalized_font_size(s);
        // Neighbouring sizes may normalize to the same one, which has just failed and need not be
        // measured again.
        if (n == previous) continue;
        previous = n;
        const MeasuredText& m = metrics(s).measure(text, 0, max_width);
        if (line_count(m) <= max_lines && m.width <= max_width && m.height <= max_height) return plain_fit(m, text, s);
    }
    return cut_to_budget(text, min_size, max_lines, metrics, max_width, max_height);
}

RichTextLayoutOptions rich_options(std::int32_t size) {
    RichTextLayoutOptions options;
    options.font_size = size;
    return options;
}

}  // namespace

// Measures an empty string just for its line box, since the height of one line does not depend on
// the text.
float single_line_height(const MetricsFn& metrics, std::int32_t size) {
    return ui2::lines_height(metrics(size).measure("", 0, 0.0f).line_box, 1);
}

FittedText rich_fitted_text(std::string_view text, std::int32_t font_size, const RichTextLayout& layout,
                            const MetricsFn& metrics, float wrap_width) {
    FittedText out;
    out.font_size = font_size;
    out.width = layout.width;
    out.height = layout.height;
    out.line_metrics = metrics(font_size).measure("", 0, 0.0f).line_box;
    out.rich_source = std::string(text);
    out.wrap_width = wrap_width;
    return out;
}

FittedText fit_text_block(std::string_view text, std::int32_t start_size, std::int32_t min_size,
                          std::int32_t max_lines, const MetricsFn& metrics, float max_width, float max_height,
                          LabelTextFormat format, RichTextCache* cache) {
    if (text.empty()) {
        FittedText out;
        out.font_size = normalized_font_size(start_size);
        return out;
    }
    if (!is_rich_text_format(format)) {
        return fit_plain(text, start_size, min_size, max_lines, metrics, max_width, max_height);
    }
    RichTextLayout scratch;
    const RichTextLayout* first =
        lay_out_rich_text(cache, format, text, rich_options(start_size), scratch, max_width);
    // This first layout serves to find out whether the markup holds any formatting. If not, its
    // plain text takes the other path and can be cut to the budget.
    if (first->is_plain) {
        // A copy, so that the text does not depend on the layout behind `first` while fit_plain
        // measures.
        const std::string plain = first->plain_text;
        return fit_plain(plain, start_size, min_size, max_lines, metrics, max_width, max_height);
    }
    std::int32_t previous = 0;
    for (std::int32_t s = start_size; s >= min_size; --s) {
        const std::int32_t n = normalized_font_size(s);
        if (n == previous) continue;
        previous = n;
        const RichTextLayout* at = lay_out_rich_text(cache, format, text, rich_options(n), scratch, max_width);
        if (static_cast<std::int64_t>(at->lines.size()) <= max_lines && at->width <= max_width &&
            at->height <= max_height) {
            return rich_fitted_text(text, n, *at, metrics, max_width);
        }
    }
    const std::int32_t n = normalized_font_size(min_size);
    const RichTextLayout* at = lay_out_rich_text(cache, format, text, rich_options(n), scratch, max_width);
    return rich_fitted_text(text, n, *at, metrics, max_width);
}

}  // namespace diagram::layout
