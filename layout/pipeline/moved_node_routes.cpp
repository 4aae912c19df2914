#include "layout/pipeline/moved_node_routes.hpp"

#include "diagram/graph.hpp"
#include "layout/pipeline/self_loops.hpp"
#include "layout/routing/node_outline.hpp"
#include "layout/routing/route_ends.hpp"

namespace diagram::layout {

namespace {

glm::vec2 centre(const NodeBox& b) noexcept { return {b.x + b.width * 0.5f, b.y + b.height * 0.5f}; }

}  // namespace

void update_routes_of_moved_nodes(const DiagramGraph& graph, const LayoutResult& previous, LayoutResult& layout,
                                  const NodeIdSet& nodes, float spacing) {
    if (nodes.empty()) return;
    for (const DiagramEdge& edge : graph.edges) {
        const bool source_moved = nodes.contains(edge.from);
        const bool target_moved = nodes.contains(edge.to);
        if (!source_moved && !target_moved) continue;
        const auto source_box = layout.nodes.find(edge.from);
        const auto target_box = layout.nodes.find(edge.to);
        if (source_box == layout.nodes.end() || target_box == layout.nodes.end()) continue;
        const NodeBox sbox = source_box->second;
        const NodeBox tbox = target_box->second;

        if (edge.from == edge.to && !edge.source_port && !edge.target_port) {
            layout.edge_routes[edge.id] = self_loop_route(sbox, self_loop_index(graph, edge.from, edge.id), spacing);
            continue;
        }
        const DiagramNode* source = graph.find_node(edge.from);
        const DiagramNode* target = graph.find_node(edge.to);
        if (source == nullptr || target == nullptr) continue;

        RoutePoints route;
        if (const auto current = layout.edge_routes.find(edge.id);
            current != layout.edge_routes.end() && current->second.size() >= 2) {
            route = current->second;
        } else {
            route = {centre(sbox), centre(tbox)};
        }
        if (source_moved && target_moved) {
            const auto old_route = previous.edge_routes.find(edge.id);
            const auto old_box = previous.nodes.find(edge.from);
            if (old_route != previous.edge_routes.end() && old_route->second.size() >= 2 &&
                old_box != previous.nodes.end()) {
                const glm::vec2 shift{sbox.x - old_box->second.x, sbox.y - old_box->second.y};
                route = old_route->second;
                for (glm::vec2& p : route) p += shift;
            }
        } else {
            if (source_moved && !edge.source_port) {
                route.front() = outline_point_toward(*source, sbox, route[1]);
            }
            if (target_moved && !edge.target_port) {
                route.back() = outline_point_toward(*target, tbox, route[route.size() - 2]);
            }
        }
        apply_pinned_ports(edge, layout, route);
        layout.edge_routes[edge.id] = std::move(route);
    }
}

}  // namespace diagram::layout
