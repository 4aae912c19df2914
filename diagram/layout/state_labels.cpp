/*
 * Sizes and positions the text and box attached to state transitions, and finds which subgraph a
 * node belongs to. A label is a stack of text over box with a small gap; it is placed at the point
 * halfway along the edge's finished route, so edge_routes must be filled first. The size function
 * and the placement use the same gap rule, and must change together or the reserved space no
 * longer fits what is placed.
 */
#include "diagram/layout/state_labels.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "diagram/graph.hpp"

namespace diagram::layout {

namespace statediag {

namespace {

constexpr float kLineGap = 4.0f;
constexpr float kRouteGap = 8.0f;

}  // namespace

// The gap counts only when there is text: a 40 by 20 box under 60 by 14 text needs 60 by 38.
glm::vec2 transition_label_size(const TransitionLabelMeasure& m) {
    float height = m.box_height;
    if (m.text_height > 0.0f) height += m.text_height + kLineGap;
    return {std::max(m.box_width, m.text_width), height};
}

}  // namespace statediag

namespace {

struct RoutePoint {
    glm::vec2 point;
    bool vertical = true;
};

// The point halfway along the route and whether its segment runs vertically.
RoutePoint route_middle(const std::vector<glm::vec2>& route) {
    float length = 0.0f;
    for (std::size_t i = 1; i < route.size(); ++i) length += glm::length(route[i] - route[i - 1]);
    float h = length * 0.5f;
    for (std::size_t i = 1; i < route.size(); ++i) {
        const glm::vec2 d = route[i] - route[i - 1];
        const float g = glm::length(d);
        // Zero-length segments are passed over to avoid dividing by zero. A segment at exactly 45
        // degrees counts as vertical.
        if (h <= g && g > 0.0f) return {route[i - 1] + d * (h / g), std::fabs(d.x) <= std::fabs(d.y)};
        h -= g;
    }
    // Reached when all points coincide and no segment has any length.
    return {route.front(), true};
}

}  // namespace

// Measures whose edge has no route of two or more points are left out, so results must be matched
// by edge_id, not by index.
void LayoutResult::place_transition_labels(std::span<const statediag::TransitionLabelMeasure> measures,
                                           std::vector<statediag::PlacedLabel>& out) const {
    out.clear();
    for (const statediag::TransitionLabelMeasure& m : measures) {
        const auto route = edge_routes.find(m.edge_id);
        if (route == edge_routes.end() || route->second.size() < 2) continue;
        const RoutePoint middle = route_middle(route->second);
        const glm::vec2 p = middle.point;
        const float gap = m.text_height > 0.0f ? m.text_height + statediag::kLineGap : 0.0f;
        const float stack = gap + m.box_height;
        statediag::PlacedLabel placed;
        placed.edge_id = m.edge_id;
        placed.box_width = m.box_width;
        placed.box_height = m.box_height;
        if (middle.vertical) {
            // Beside a vertical segment the stack is centred on the midpoint, with text and box
            // both starting 8 to its right. At y 50 with text height 14 and box height 20, top is
            // 31, the box starts at 49 and the text centre is at 38.
            const float top = p.y - stack * 0.5f;
            placed.box_x = p.x + statediag::kRouteGap;
            placed.box_y = top + gap;
            placed.anchor_x = p.x + statediag::kRouteGap + m.text_width * 0.5f;
            placed.anchor_y = top + m.text_height * 0.5f;
        } else {
            // Over a horizontal segment the whole stack sits above the line, its bottom edge 8
            // clear of it, and is centred on the midpoint.
            const float top = p.y - statediag::kRouteGap - stack;
            placed.box_x = p.x - m.box_width * 0.5f;
            placed.box_y = top + gap;
            placed.anchor_x = p.x;
            placed.anchor_y = top + m.text_height * 0.5f;
        }
        out.push_back(placed);
    }
}

// Returns 0 for an unknown node as well as for one outside every subgraph.
std::uint32_t containing_subgraph(const DiagramGraph& graph, std::uint32_t node_id) {
    const DiagramNode* node = graph.find_node(node_id);
    if (node == nullptr) return 0;
    // A hidden node is matched by name to a subgraph and reports that subgraph's parent; its own
    // membership is not searched, so without a match the answer is 0.
    if (node->hidden != 0) {
        const DiagramSubgraph* own = graph.find_subgraph_by_name(node->name);
        return own != nullptr ? own->parent_id : 0;
    }
    for (const DiagramSubgraph& subgraph : graph.subgraphs) {
        if (std::find(subgraph.members.begin(), subgraph.members.end(), node_id) != subgraph.members.end())
            return subgraph.id;
    }
    return 0;
}

}  // namespace diagram::layout
