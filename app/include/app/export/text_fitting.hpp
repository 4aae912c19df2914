#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui2/text/text_measure.hpp"

namespace app::export_utils {

// Lines no wider than the width; a word that alone is too wide is cut and
// ends in "…". An empty text gives no lines.
std::vector<std::string> wrap_text_lines(ui2::IUITextMeasure& measure, const ui2::text::SizedFont& font,
                                         std::string_view text, float max_width);

// Keeps the lines that fit the height (the first always) and ellipsizes the
// last kept one when lines were dropped. metrics: first line height, advance.
void fit_lines_to_height(std::vector<std::string>& lines, std::pair<float, float> metrics, float max_height);

// Cuts the line before its last space and appends "…"; "…" alone without one.
void ellipsize_line(std::string& line);

}  // namespace app::export_utils
