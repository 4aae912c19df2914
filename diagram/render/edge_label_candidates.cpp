/*
 * Gathers the edge labels that may be moved along their routes, recording for each an anchor, a
 * half size and the distance it can slide either way. Edges are filtered first, so measure runs
 * just for those that yield a slot.
 */
#include "diagram/render/edge_label_candidates.hpp"

#include <algorithm>
#include <cmath>

#include "diagram/activity_structure.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"

namespace diagram::render {

// Projects the half box onto the path direction and subtracts that reach from each side, stopping
// at zero. For direction (1, 0), half size (20, 8) and lengths 50 and 15, the room is 30 before
// and 0 after.
glm::vec2 slide_room(const PathAnchor& anchor, glm::vec2 half_size) noexcept {
    const float reach = std::abs(anchor.direction.x) * half_size.x + std::abs(anchor.direction.y) * half_size.y;
    return {std::max(anchor.length_before - reach, 0.0f), std::max(anchor.length_after - reach, 0.0f)};
}

// Both output vectors are cleared, then filled in step, so edge_ids[i] belongs to candidates[i].
void collect_edge_label_candidates(const DiagramGraph& graph, const ActivityStructure& activity,
                                   const layout::LayoutResult& layout, float start_margin, float end_margin,
                                   const EdgeLabelMeasure& measure, std::vector<EdgeLabelSlot>& candidates,
                                   std::vector<std::uint32_t>& edge_ids) {
    candidates.clear();
    edge_ids.clear();
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.label.empty() || !activity.edge_is_drawn(edge) || edge.from == edge.to) continue;
        const auto route = layout.edge_routes.find(edge.id);
        if (route == layout.edge_routes.end() || route->second.size() < 2) continue;
        // Labels on branch edges sit near the start, the others at the middle.
        const AnchorPlacement placement = edge.has_branch() ? AnchorPlacement::NearStart : AnchorPlacement::Middle;
        const PathAnchor anchor =
            path_anchor(route->second.data(), route->second.size(), placement, start_margin, end_margin);
        const glm::vec2 half = measure(edge.id, edge.label);
        const glm::vec2 room = slide_room(anchor, half);
        EdgeLabelSlot c;
        c.edge_id = edge.id;
        c.anchor = anchor.point;
        c.size = half;
        c.direction = anchor.direction;
        c.room_before = room.x;
        c.room_after = room.y;
        candidates.push_back(c);
        edge_ids.push_back(edge.id);
    }
}

}  // namespace diagram::render
