#pragma once

// Wrapped lines of the plain labels that stand outside fixed-size shapes,
// kept per node id so that a frame draws them without wrapping again.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagram/layout/label_lines.hpp"
#include "diagram/layout/layout_result.hpp"

namespace diagram {
class DiagramGraph;
namespace layout {
class ITextMetrics;
}
}  // namespace diagram

namespace diagram::render {

struct OutsideLabelLines {
    layout::LabelLines measured;
    std::string text;  // that was wrapped
};

using OutsideLabelLinesMap = std::unordered_map<std::uint32_t, OutsideLabelLines>;

// Wraps the plain outside label of every qualifying node at the width of its
// text rectangle, again only when the width, the font or the text changed;
// drops the entries of nodes that no longer qualify or exist. Group nodes
// keep their entries.
void refresh_outside_label_lines(const DiagramGraph& graph, const layout::NodeBoxMap& boxes,
                                 const layout::ITextMetrics& base_font, OutsideLabelLinesMap& cache);

}  // namespace diagram::render
