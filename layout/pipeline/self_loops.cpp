/*
 * Makes routes for edges that start and end on the same node, and fits routes to ports pinned on
 * node sides. Loops are drawn from the box alone, with each further loop on a node made larger so
 * that they nest. For pinned edges, one group of functions rebuilds the route's ends and another
 * tests whether a stored route already meets its pins. Both read a pin the same way: its axis
 * picks the pair of sides, and its offset is measured from the box's top or left edge.
 */
#include "layout/pipeline/self_loops.hpp"

#include <algorithm>
#include <cmath>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"

namespace diagram::layout {

// Counts the loops on the node that come earlier in graph.edges, so the index follows edge order.
// An edge that is not a loop on this node gets 0, the same as the first loop.
std::uint32_t self_loop_index(const DiagramGraph& graph, std::uint32_t node_id, std::uint32_t edge_id) {
    std::uint32_t before = 0;
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.from != node_id || edge.to != node_id) continue;
        if (edge.id == edge_id) return before;
        ++before;
    }
    return 0;
}

// The loop leaves and re-enters the right side at a distance d from its middle and reaches out by
// 2d. With a box at 0,0 of 100 by 40 and spacing 10, index 0 gives (100,10), (120,10), (120,30),
// (100,30); index 1 doubles d to 20.
RoutePoints self_loop_route(const ui2::Rect& box, std::uint32_t index, float spacing) {
    const float d = static_cast<float>(index + 1) * spacing;
    const float cy = box.y + box.height / 2.0f;
    const float right = box.x + box.width;
    return {{right, cy - d}, {right + 2.0f * d, cy - d}, {right + 2.0f * d, cy + d}, {right, cy + d}};
}

// Rises 2d above the top edge between points d in from both corners, then ends with a run along
// the edge to its middle. For a box at 0,0 of width 100 and d = 10, the points are (10,0),
// (10,-20), (90,-20), (90,0), (50,0).
RoutePoints self_loop_route_top(const ui2::Rect& box, std::uint32_t index, float spacing) {
    const float d = static_cast<float>(index + 1) * spacing;
    const float left = box.x;
    const float top = box.y;
    const float right = box.x + box.width;
    return {{left + d, top}, {left + d, top - 2.0f * d}, {right - d, top - 2.0f * d}, {right - d, top},
            {left + box.width / 2.0f, top}};
}

RoutePoints self_loop_route_for_node(std::uint32_t node_id, const DiagramGraph& graph, const LayoutResult& layout,
                                     std::uint32_t index, float spacing) {
    const DiagramNode* node = graph.find_node(node_id);
    // A hidden node's loop is drawn on the frame of the subgraph that shares its name. If the
    // subgraph or its frame is not found, the route is empty, which store_self_loop_route treats
    // as failure.
    if (node != nullptr && node->hidden != 0) {
        const DiagramSubgraph* subgraph = graph.find_subgraph_by_name(node->name);
        if (subgraph == nullptr) return {};
        const auto frame = layout.subgraph_boxes.find(subgraph->id);
        if (frame == layout.subgraph_boxes.end()) return {};
        return self_loop_route_top(frame->second, index, spacing);
    }
    const auto found = layout.nodes.find(node_id);
    if (found == layout.nodes.end()) return {};
    return self_loop_route(found->second, index, spacing);
}

}  // namespace diagram::layout

namespace diagram::layout {

namespace {

constexpr float kPortTolerance = 0.001f;
// Looser than the tolerance used when attaching, so small rounding differences in a stored route
// do not count as a missed pin.
constexpr float kHonourTolerance = 0.01f;
constexpr float kLeastStub = 16.0f;

bool near(float a, float b, float tolerance) noexcept { return std::fabs(a - b) <= tolerance; }

void drop_repeated_points(RoutePoints& route) {
    route.erase(std::unique(route.begin(), route.end()), route.end());
}

// The last segment must run straight along the port's line. Its end may also lie outside the box
// at any distance, so an end that stops short of the side still passes.
bool end_on_port(glm::vec2 end, glm::vec2 next, const NodeBox& box, const EdgePortPin& port) noexcept {
    const float e = kHonourTolerance;
    if (port.axis == PortAxis::left_right) {
        const float y = box.y + port.offset;
        return near(end.y, y, e) && near(end.y, next.y, e) && (end.x <= box.x + e || end.x >= box.x + box.width - e);
    }
    const float x = box.x + port.offset;
    return near(end.x, x, e) && near(end.x, next.x, e) && (end.y <= box.y + e || end.y >= box.y + box.height - e);
}

}  // namespace

bool store_self_loop_route(const DiagramGraph& graph, LayoutResult& layout, const DiagramEdge& edge, float spacing) {
    RoutePoints loop =
        self_loop_route_for_node(edge.from, graph, layout, self_loop_index(graph, edge.from, edge.id), spacing);
    // On failure, a route already stored for the edge is left as it was.
    if (loop.size() < 2) return false;
    layout.edge_routes[edge.id] = std::move(loop);
    return true;
}

// Replaces the first point with a start on the pinned side, a straight stub outwards and a turn
// that lines up with the second point. For a box at 0,0 of 100 by 40, a left_right pin at offset
// 10 and the route (100,20), (150,20), the result is (100,10), (116,10), (116,20), (150,20). A
// route already leaving straight from the port is not touched.
void attach_route_start_to_port(RoutePoints& route, const NodeBox& box, PortAxis axis, float offset,
                                float stub_length) {
    if (route.size() < 2) return;
    const glm::vec2 p0 = route[0];
    const glm::vec2 p1 = route[1];
    const float e = kPortTolerance;
    const float length = stub_length > kLeastStub ? stub_length : kLeastStub;
    glm::vec2 start{};
    glm::vec2 stub{};
    glm::vec2 turn{};
    if (axis == PortAxis::left_right) {
        const float y = box.y + offset;
        const bool on_side = near(p0.x, box.x, e) || near(p0.x, box.x + box.width, e);
        if (near(p0.y, y, e) && near(p1.y, p0.y, e) && on_side) return;
        // The pin fixes only the axis; the side is the one on whose half of the box the second
        // point lies.
        const bool left = p1.x < box.x + box.width * 0.5f;
        start = {left ? box.x : box.x + box.width, y};
        stub = {start.x + (left ? -length : length), y};
        turn = {stub.x, p1.y};
    } else {
        const float x = box.x + offset;
        const bool on_side = near(p0.y, box.y, e) || near(p0.y, box.y + box.height, e);
        if (near(p0.x, x, e) && near(p1.x, p0.x, e) && on_side) return;
        const bool top = p1.y < box.y + box.height * 0.5f;
        start = {x, top ? box.y : box.y + box.height};
        stub = {x, start.y + (top ? -length : length)};
        turn = {p1.x, stub.y};
    }
    route[0] = turn;
    route.insert(route.begin(), {start, stub});
    // When the second point is already level with the port, stub and turn coincide and one of them
    // is dropped.
    drop_repeated_points(route);
}

void apply_pinned_ports(const DiagramEdge& edge, const LayoutResult& layout, RoutePoints& route) {
    if (edge.source_port) {
        const auto box = layout.nodes.find(edge.from);
        if (box != layout.nodes.end()) {
            attach_route_start_to_port(route, box->second, edge.source_port->axis, edge.source_port->offset,
                                       edge.source_marker_length);
        }
    }
    if (edge.target_port) {
        const auto box = layout.nodes.find(edge.to);
        if (box != layout.nodes.end()) {
            // Reversing the route lets the same start-fitting code handle the target end; the
            // second reversal restores the direction. The length of 0 passed here means the stub
            // gets the minimum, kLeastStub.
            std::reverse(route.begin(), route.end());
            attach_route_start_to_port(route, box->second, edge.target_port->axis, edge.target_port->offset, 0.0f);
            std::reverse(route.begin(), route.end());
        }
    }
}

// An edge without pins passes whatever its points are. With a pin, a route of fewer than two
// points or a pinned node without a box fails.
bool route_honours_pinned_ports(const DiagramEdge& edge, const LayoutResult& layout, const glm::vec2* points,
                                std::size_t count) {
    if (!edge.source_port && !edge.target_port) return true;
    if (count < 2 || points == nullptr) return false;
    if (edge.source_port) {
        const auto box = layout.nodes.find(edge.from);
        if (box == layout.nodes.end() || !end_on_port(points[0], points[1], box->second, *edge.source_port)) {
            return false;
        }
    }
    if (edge.target_port) {
        const auto box = layout.nodes.find(edge.to);
        if (box == layout.nodes.end() ||
            !end_on_port(points[count - 1], points[count - 2], box->second, *edge.target_port)) {
            return false;
        }
    }
    return true;
}

bool any_pinned_edge_needs_reroute(const DiagramGraph& graph, const LayoutResult& layout) {
    for (const DiagramEdge& edge : graph.edges) {
        if (!edge.source_port && !edge.target_port) continue;
        // Edges that are not drawn or not routed are left out, as their missing routes would
        // otherwise demand a reroute on each check.
        if (edge.line_style == model::LineStyle::Invisible || edge.unrouted != 0) continue;
        const auto route = layout.edge_routes.find(edge.id);
        if (route == layout.edge_routes.end()) return true;
        if (!route_honours_pinned_ports(edge, layout, route->second.data(), route->second.size())) return true;
    }
    return false;
}

}  // namespace diagram::layout
