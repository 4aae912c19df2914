#include "layout/pipeline/node_avoidance.hpp"

#include "diagram/graph.hpp"
#include "diagram/layout/route_geometry.hpp"

namespace diagram::layout {

namespace {

RoutePoints middle_route(bool vertical_first, glm::vec2 a, glm::vec2 b, float m) {
    if (vertical_first) return {a, {a.x, m}, {b.x, m}, b};
    return {a, {m, a.y}, {m, b.y}, b};
}

}  // namespace

void avoid_nodes_on_moved_edges(const DiagramGraph& graph, LayoutResult& layout, const NodeIdSet& moved,
                                const NodeBoxMap& obstacles) {
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.from == edge.to) continue;
        if (!moved.contains(edge.from) && !moved.contains(edge.to)) continue;
        const auto found = layout.edge_routes.find(edge.id);
        if (found == layout.edge_routes.end() || found->second.size() < 2) continue;
        RoutePoints& route = found->second;
        if (route_clears_boxes(route, edge.from, edge.to, obstacles)) continue;
        const auto source_box = layout.nodes.find(edge.from);
        if (source_box == layout.nodes.end() || !layout.nodes.contains(edge.to)) continue;

        const glm::vec2 a = route.front();
        const glm::vec2 b = route.back();
        const bool vertical_first = is_top_or_bottom(nearest_box_side(source_box->second, a, route[1] - a));
        const float middle = vertical_first ? (a.y + b.y) * 0.5f : (a.x + b.x) * 0.5f;
        RoutePoints candidate = middle_route(vertical_first, a, b, middle);
        if (route_clears_boxes(candidate, edge.from, edge.to, obstacles)) {
            route = std::move(candidate);
        } else if (const auto channel = find_clear_channel(vertical_first, edge.from, edge.to, obstacles, a, b)) {
            route = middle_route(vertical_first, a, b, *channel);
        } else {
            route = detour_route(vertical_first, edge.from, edge.to, obstacles, a, b);
        }
    }
}

StepStatus NodeAvoidanceStep::run(RoutingInput& input) {
    if (input.moved_nodes().empty()) return StepStatus::Skipped;
    if (input.graph == nullptr || input.result == nullptr) return StepStatus::Failed;
    const NodeBoxMap& obstacles = input.node_boxes();
    avoid_nodes_on_moved_edges(*input.graph, *input.result, input.moved_nodes(), obstacles);
    return StepStatus::Applied;
}

}  // namespace diagram::layout
