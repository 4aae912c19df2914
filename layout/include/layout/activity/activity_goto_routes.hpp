#pragma once

#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/layout/layout_result.hpp"
#include "ui2/rect.hpp"

namespace diagram {
class ActivityStructure;
class DiagramGraph;
}  // namespace diagram

// Orthogonal routes for the goto edges of an activity diagram: the elbow
// between the two centres, or the best clear path through a grid of lanes
// beside the node boxes.
namespace diagram::layout {

// Points closer than this on both axes are one point; runs closer than this
// across are in line.
inline constexpr float kGotoTolerance = 0.25f;
// At most this many of the best candidate paths are tried.
inline constexpr std::size_t kGotoCandidateLimit = 4096;

// Collinear runs merged and repeated points dropped; nothing when a run
// turns straight back on itself.
std::optional<RoutePoints> normalise_orthogonal_route(std::span<const glm::vec2> points);
// Across from a, then down or up to b; [a, b] when that cannot be formed.
RoutePoints elbow_route(glm::vec2 a, glm::vec2 b);
// No segment's bounding box comes within 2 of an obstacle.
bool route_clear_of_obstacles(std::span<const glm::vec2> route, std::span<const ui2::Rect> obstacles);
// Ascending, values less than the tolerance above the last one kept dropped.
std::vector<float> sorted_distinct_coordinates(std::vector<float> values);

// Routes every goto edge whose two nodes have boxes, in graph edge order,
// avoiding the boxes and the routes already drawn (goto routes included).
void route_goto_edges(const DiagramGraph& graph, const ActivityStructure& structure, float row_gap, float column_gap,
                      LayoutResult& result);

}  // namespace diagram::layout
