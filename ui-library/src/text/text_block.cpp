/*
 * Turns plain text into a measured block: it may shrink the font, wraps the text, drops surplus
 * lines, shortens lines with an ellipsis and then sums up the size. The measured lines live in the
 * caller's vector and the block only points at them, so that vector must stay alive and unchanged
 * while the block is in use. line_text and line_strings later turn the stored offsets back into
 * text, and need the same text that was laid out.
 */
#include "ui2/text/text_block.hpp"

#include <algorithm>

#include "ui2/text/layout_engine.hpp"
#include "ui2/utf8.hpp"

namespace ui2::text {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

float width_of(IUITextMeasure& measure, const SizedFont& font, std::string_view text) {
    return measure.measure(font, text, TextWrap{}).first;
}

}  // namespace

// Returns the font unchanged if the text already fits, otherwise the largest size found by
// bisection, which relies on width growing with size. With sizes 10 to 20 and 16 the largest that
// fits, it tries 15, 18, 16 and 17. If none fits, the minimum is returned and the text still
// overflows.
SizedFont fit_font_size(IUITextMeasure& measure, const SizedFont& font, std::string_view text, int min_size,
                        float max_width) {
    int lo = quantize_pixel_size(min_size);
    if (width_of(measure, font, text) <= max_width) return font;
    int best = lo;
    int hi = font.quantised_px;
    if (lo >= hi) return font.with_size(lo);
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const int s = quantize_pixel_size(mid);
        if (width_of(measure, font.with_size(s), text) <= max_width) {
            best = std::max(best, s);
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return font.with_size(best);
}

TextBlock layout_text_block(IUITextMeasure& measure, const SizedFont& font, std::string_view text,
                            const TextBlockOptions& options, std::vector<MeasuredLine>& lines) {
    TextBlock block;
    block.font = font;
    const float w_limit = options.wrap.width;
    // Shrinking needs both a minimum size and a width limit, and it happens before wrapping so
    // that lines are broken at the final size.
    if (options.min_size_px >= 1 && w_limit > 0.0f) {
        block.font = fit_font_size(measure, font, text, options.min_size_px, w_limit);
    }
    measure.wrap_lines(block.font, text, options.wrap, lines);
    bool dropped = false;
    if (options.max_lines >= 1 && lines.size() > static_cast<std::size_t>(options.max_lines)) {
        lines.resize(static_cast<std::size_t>(options.max_lines));
        dropped = true;
    }
    if (options.ellipsis && w_limit > 0.0f && !lines.empty()) {
        const float e = width_of(measure, block.font, kEllipsis);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            MeasuredLine& line = lines[i];
            // The last kept line gets an ellipsis even when it fits, to show that lines were
            // dropped; other lines get one only when too wide.
            const bool last_of_dropped = dropped && i + 1 == lines.size();
            if (!last_of_dropped && line.width <= w_limit) continue;
            const std::size_t start = static_cast<std::size_t>(std::max(line.start, 0));
            const std::string_view bytes =
                start < text.size() ? text.substr(start, std::min<std::size_t>(text.size() - start,
                                                                                static_cast<std::size_t>(std::max(line.length, 0))))
                                    : std::string_view();
            const int available = static_cast<int>(bytes.size());
            int lo = 0;
            int hi = available;
            int best = 0;
            // Bisects on byte length, moving each try back to a character boundary. With limit 50,
            // ellipsis 10 and ten one-byte glyphs of 8, it tries 5, 8 and 6 and keeps 5. An empty
            // line still gets one pass, and best stays 0 if nothing fits, leaving the ellipsis
            // alone.
            do {
                const int mid = lo + (hi - lo) / 2;
                const int j = ui2::utf8_floor_boundary(bytes, mid);
                if (width_of(measure, block.font, bytes.substr(0, static_cast<std::size_t>(j))) + e <= w_limit) {
                    best = std::max(best, j);
                    lo = mid + 1;
                } else {
                    hi = mid - 1;
                }
            } while (lo <= hi);
            // The length covers source bytes only, while the width includes the ellipsis;
            // line_strings adds the character itself when the flag is set.
            line.length = best;
            line.ellipsized = true;
            line.width = width_of(measure, block.font, bytes.substr(0, static_cast<std::size_t>(best))) + e;
            block.truncated = true;
        }
    }
    block.lines = std::span<const MeasuredLine>(lines.data(), lines.size());
    block.line_count = static_cast<int>(lines.size());
    for (const MeasuredLine& line : lines) block.width = std::max(block.width, line.width);
    block.height = ui2::text_block_height(measure.font_metrics(block.font), block.line_count, block.font.line_spacing);
    return block;
}

// Returns a view into text. A start outside the text gives an empty view, and the length is cut at
// the end of the text.
std::string_view line_text(std::string_view text, const MeasuredLine& line) {
    if (line.start < 0 || static_cast<std::size_t>(line.start) >= text.size()) return {};
    const std::size_t start = static_cast<std::size_t>(line.start);
    return text.substr(start, std::min<std::size_t>(text.size() - start, static_cast<std::size_t>(std::max(line.length, 0))));
}

void line_strings(std::string_view text, const TextBlock& block, std::vector<std::string>& out) {
    out.clear();
    out.reserve(block.lines.size());
    for (const MeasuredLine& line : block.lines) {
        std::string s(line_text(text, line));
        if (line.ellipsized) s += kEllipsis;
        out.push_back(std::move(s));
    }
}

}  // namespace ui2::text
