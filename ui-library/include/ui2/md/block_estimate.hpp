#pragma once

// Height of a Markdown block guessed from its character counts, without
// building it: a first place for rows a list has not measured yet.

#include <vector>

#include "ui2/md/document.hpp"
#include "ui2/md/preview_theme.hpp"

namespace ui2::md {

// Height of one line of body text and the average width of a character.
struct BlockTextMetrics {
    float line_height = 0.0f;
    float char_width = 0.0f;
};

float estimate_block_height(const Block& block, const PreviewTheme& theme, const BlockTextMetrics& metrics,
                            float width);
// Child blocks with 3 between each two; 0 for none.
float estimate_block_list_height(const std::vector<Block>& blocks, const PreviewTheme& theme,
                                 const BlockTextMetrics& metrics, float width);
// Preferred column widths by character count, padding included.
std::vector<float> estimate_table_column_widths(const TableBlock& table, const BlockTextMetrics& metrics);

}  // namespace ui2::md
