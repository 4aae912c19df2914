#pragma once

#include <glm/vec2.hpp>

namespace diagram {
class ActivityStructure;
class DiagramGraph;
struct DiagramNode;
}  // namespace diagram

namespace diagram::layout {
struct LayoutConfig;
}

namespace diagram::layout::flowchart {

// The size a flowchart-like node takes in the layout: 0 x 0 for structural
// activity nodes, fixed glyph and shape sizes, else its label fitted into its
// shape (80 x 36 at least, 240 wide at most unless its media needs more).
glm::vec2 flowchart_node_size(const DiagramNode& node, const LayoutConfig& config, const DiagramGraph& graph,
                              const ActivityStructure& activity);

}  // namespace diagram::layout::flowchart
