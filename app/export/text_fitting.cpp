/*
 * Breaks text into lines no wider than a limit through the ui2 layout code, and cuts a list of
 * lines down to a height. A cut list ends in an ellipsis that takes the place of its last word.
 */
#include "app/export/text_fitting.hpp"

#include <cmath>

#include "ui2/text/wrapped_text.hpp"

namespace app::export_utils {

std::vector<std::string> wrap_text_lines(ui2::IUITextMeasure& measure, const ui2::text::SizedFont& font,
                                         std::string_view text, float max_width) {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    // The buffer is kept per thread, so repeated calls can reuse its memory without locking.
    thread_local std::vector<ui2::text::MeasuredLine> scratch;
    ui2::text::WrappedTextOptions options;
    options.max_width = max_width;
    options.ellipsis = true;
    const auto layout = ui2::text::layout_wrapped_text(measure, font, text, options, scratch);
    ui2::text::layout_line_strings(text, layout, lines);
    return lines;
}

// The metrics are the first line's height and the step for each further line. With 12 and 15, a
// height of 45 keeps floor(33 / 15) + 1 = 3 lines. One line stays even if it does not fit.
void fit_lines_to_height(std::vector<std::string>& lines, std::pair<float, float> metrics, float max_height) {
    const auto [first, advance] = metrics;
    if (lines.size() < 2 || !(advance > 0.0f)) return;
    double kept = 1.0;
    if (!(max_height < first)) kept = std::floor((static_cast<double>(max_height) - first) / advance) + 1.0;
    // Comparing as doubles before the cast lets an infinite or NaN height leave the list uncut.
    if (!(kept < static_cast<double>(lines.size()))) return;
    lines.resize(static_cast<std::size_t>(kept));
    ellipsize_line(lines.back());
}

// "quick brown fox" becomes "quick brown…"; a line without a space becomes the ellipsis alone.
void ellipsize_line(std::string& line) {
    const std::size_t space = line.rfind(' ');
    if (space == std::string::npos) {
        line = "\xE2\x80\xA6";
        return;
    }
    line.erase(space);
    line += "\xE2\x80\xA6";
}

}  // namespace app::export_utils
