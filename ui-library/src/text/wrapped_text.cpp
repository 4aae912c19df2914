/*
 * Breaks text into lines for a width limit and turns the result back into strings.
 * layout_wrapped_text lets the measure fill the caller's scratch vector, drops lines past the cap,
 * then shortens those still too wide. A line holds a byte range into the text, so
 * layout_line_strings must get the same text that was laid out. The ellipsis is never part of that
 * range: a flag on the line carries it until the strings are built.
 */
#include "ui2/text/wrapped_text.hpp"

#include <algorithm>

namespace ui2::text {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Longest prefix, on a character boundary, whose width with the ellipsis
// fits; found by bisection over the boundaries.
void shorten_to_fit(IUITextMeasure& measure, const SizedFont& font, std::string_view text, float max_width,
                    MeasuredLine& line) {
    const std::string_view whole = text.substr(static_cast<std::size_t>(line.start),
                                               static_cast<std::size_t>(line.length));
    std::vector<std::size_t> ends;  // prefix lengths that end on a boundary
    for (std::size_t i = 1; i <= whole.size(); ++i) {
        if (i == whole.size() || !is_continuation(whole[i])) ends.push_back(i);
    }
    // Prefix and ellipsis are measured apart and their widths added, so the ellipsis needs
    // measuring just once per line.
    const float ellipsis = measure.measure(font, kEllipsis, {}).first;
    std::size_t good = 0;  // count of ends known to fit
    std::size_t lo = 0, hi = ends.size();
    float best_width = 0.0f;
    // Relies on width not shrinking as the prefix grows. Rounding mid up keeps the loop moving:
    // with lo 3 and hi 4 it tries 4, while rounding down would try 3 again without end.
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo + 1) / 2;  // 1..hi
        const float width = measure.measure(font, whole.substr(0, ends[mid - 1]), {}).first;
        if (width + ellipsis <= max_width) {
            lo = mid;
            good = mid;
            best_width = width;
        } else {
            hi = mid - 1;
        }
    }
    // If not even one character fits, the line keeps length 0 and becomes the ellipsis alone, even
    // where that is wider than max_width.
    line.length = good == 0 ? 0 : static_cast<int32_t>(ends[good - 1]);
    line.width = best_width + ellipsis;
    line.ellipsized = true;
}

}  // namespace

WrappedTextLayout layout_wrapped_text(IUITextMeasure& measure, const SizedFont& font, std::string_view text,
                                      const WrappedTextOptions& options, std::vector<MeasuredLine>& scratch) {
    // Words stay whole; one still too wide is cut below when asked.
    measure.wrap_lines(font, text, TextWrap{options.max_width, true}, scratch);
    // A cap of zero or less means no cap. Dropping lines does not by itself put an ellipsis on the
    // last one kept.
    if (options.max_lines > 0 && scratch.size() > static_cast<std::size_t>(options.max_lines)) {
        scratch.resize(static_cast<std::size_t>(options.max_lines));
    }
    if (options.ellipsis && options.max_width > 0.0f) {
        for (MeasuredLine& line : scratch) {
            // The range check comes first because substr throws when the start lies past the end
            // of the text.
            if (line.width > options.max_width && line.start >= 0 && line.length > 0 &&
                static_cast<std::size_t>(line.start) + static_cast<std::size_t>(line.length) <= text.size()) {
                shorten_to_fit(measure, font, text, options.max_width, line);
            }
        }
    }
    return {scratch};
}

void layout_line_strings(std::string_view text, const WrappedTextLayout& layout, std::vector<std::string>& out) {
    out.clear();
    out.reserve(layout.lines.size());
    for (const MeasuredLine& line : layout.lines) {
        // A negative start or length counts as 0, and a start at or past the end gives an empty
        // piece. A length running over the end is cut by substr itself.
        const std::size_t start = static_cast<std::size_t>(std::max<int32_t>(line.start, 0));
        std::string piece;
        if (start < text.size()) {
            piece = std::string(text.substr(start, static_cast<std::size_t>(std::max<int32_t>(line.length, 0))));
        }
        if (line.ellipsized) piece += kEllipsis;
        out.push_back(std::move(piece));
    }
}

}  // namespace ui2::text
