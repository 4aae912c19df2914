#pragma once

// The labelled edges handed to the label placer before edges are drawn:
// where each label is anchored on its route and how large it is.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/render/edge_path.hpp"
#include "diagram/render/label_spreading.hpp"

namespace diagram {
class ActivityStructure;
class DiagramGraph;
namespace layout {
struct LayoutResult;
}
}  // namespace diagram

namespace diagram::render {

// (edge id, text) -> half width and half height, each plus the padding.
using EdgeLabelMeasure = std::function<glm::vec2(std::uint64_t edge_id, std::string_view text)>;

// How far a label of the half size may slide back and forward along the
// anchor's segment.
glm::vec2 slide_room(const PathAnchor& anchor, glm::vec2 half_size) noexcept;

// One candidate per labelled, drawn, non-loop edge with a route of two or
// more points, in edge order. Both lists are emptied first.
void collect_edge_label_candidates(const DiagramGraph& graph, const ActivityStructure& activity,
                                   const layout::LayoutResult& layout, float start_margin, float end_margin,
                                   const EdgeLabelMeasure& measure, std::vector<EdgeLabelSlot>& candidates,
                                   std::vector<std::uint32_t>& edge_ids);

}  // namespace diagram::render
