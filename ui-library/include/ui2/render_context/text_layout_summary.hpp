#pragma once

#include <vector>

namespace ui2 {

// Compact result of laying out a text: its extent and per-line widths.
// An empty summary has every field zero.
struct TextLayoutSummary {
    float width = 0.0f;
    float height = 0.0f;
    std::vector<float> line_widths;
    int line_count = 0;
};

}  // namespace ui2
