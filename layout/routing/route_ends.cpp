/*
 * Puts the two ends of edge routes onto node outlines by adding, bending or cutting points. The
 * graph-level functions look up both nodes of an edge, resolve their boxes through endpoint_box,
 * and leave the edge alone when either is unresolved. Helpers work on the start of a route, so the
 * target end is handled by reversing the route, treating it as a start and reversing it back.
 * Clipping first cuts the points inside each box, then hands the route to fit_route_ends, which
 * centres two-point routes on interface elements before it fits each end.
 */
#include "layout/routing/route_ends.hpp"

#include <algorithm>
#include <cmath>

#include "diagram/node_geometry.hpp"
#include "layout/routing/node_outline.hpp"

namespace diagram::layout {

namespace {

// Differences below this count as zero in the axis tests, and a point must lie deeper than this to
// count as inside a box.
constexpr float kEps = 1e-6f;

glm::vec2 centre_of(const ui2::Rect& b) noexcept { return {b.x + b.width / 2.0f, b.y + b.height / 2.0f}; }

// Both axis tests reject a zero-length segment, so coincident points are neither vertical nor
// horizontal and take the callers' remaining path.
bool is_vertical(glm::vec2 a, glm::vec2 b) noexcept {
    return std::fabs(b.x - a.x) < kEps && std::fabs(b.y - a.y) >= kEps;
}
bool is_horizontal(glm::vec2 a, glm::vec2 b) noexcept {
    return std::fabs(b.y - a.y) < kEps && std::fabs(b.x - a.x) >= kEps;
}

// Moves the start to c across the first segment's direction while the rest of the route stays
// connected; needs at least two points. With horizontal set, c is a y: (0,0),(10,0) with c = 4
// becomes (0,4),(5,4),(5,0),(10,0), a jog halfway along.
void bend_start_toward(std::vector<glm::vec2>& route, bool horizontal, float c) {
    glm::vec2& r = route[0];
    glm::vec2& q = route[1];
    if (horizontal) {
        // When the second segment is perpendicular, q can slide along it and no points are added:
        // (0,0),(10,0),(10,20) with c = 4 becomes (0,4),(10,4),(10,20). The size test keeps a
        // two-point route from having its far end moved.
        if (route.size() >= 3 && std::fabs(route[2].x - q.x) < kEps) {
            q.y = c;
            r.y = c;
            return;
        }
        const float mx = (q.x + r.x) / 2.0f;
        // Copied before the insert, which may reallocate the vector and leave r and q dangling; r
        // is written before it for the same reason.
        const float qy = q.y;
        r.y = c;
        route.insert(route.begin() + 1, {glm::vec2(mx, c), glm::vec2(mx, qy)});
    } else {
        if (route.size() >= 3 && std::fabs(route[2].y - q.y) < kEps) {
            q.x = c;
            r.x = c;
            return;
        }
        const float my = (q.y + r.y) / 2.0f;
        const float qx = q.x;
        r.x = c;
        route.insert(route.begin() + 1, {glm::vec2(c, my), glm::vec2(qx, my)});
    }
}

// Fits route[0] onto the node; the caller mirrors the route for the far end.
void fit_start(const DiagramNode& node, const ui2::Rect& box, std::vector<glm::vec2>& route) {
    // A point found on the segment from route[1] to route[0] settles the start, and no bend is
    // made.
    if (auto entry = outline_entry_point(node, box, route[1], route[0])) {
        route[0] = *entry;
        return;
    }
    // Other nodes keep the start they came with when no entry point is found.
    if (!node.is_interface_element()) return;
    // The centre comes from the node_geometry box, which need not share its centre with the box
    // passed in.
    const glm::vec2 centre = centre_of(node_geometry(node, box).box);
    const glm::vec2 a = route[0];
    const glm::vec2 b = route[1];
    if (is_vertical(a, b)) {
        bend_start_toward(route, false, centre.x);
    } else if (is_horizontal(a, b)) {
        bend_start_toward(route, true, centre.y);
    } else {
        // A slanted or zero-length first segment gives no axis to shift across, so the start is
        // replaced outright.
        route[0] = outline_point_toward(node, box, route[1]);
        return;
    }
    // The bend may have changed both points of the first segment, so the outline is asked again;
    // without an answer the bent start stays.
    if (auto entry = outline_entry_point(node, box, route[1], route[0])) route[0] = *entry;
}

// With duplicate names, the first subgraph in graph order wins.
const DiagramSubgraph* first_subgraph_named(const DiagramGraph& graph, const std::string& name) {
    for (const DiagramSubgraph& sub : graph.subgraphs) {
        if (sub.name == name) return &sub;
    }
    return nullptr;
}

// Points on the border count as outside, so a route already starting there is not cut.
bool strictly_inside(const ui2::Rect& b, glm::vec2 p) noexcept {
    return p.x > b.x + kEps && p.x < b.x + b.width - kEps && p.y > b.y + kEps && p.y < b.y + b.height - kEps;
}

// Where the segment from the inside point p to the outside point q leaves
// the box.
glm::vec2 box_exit(const ui2::Rect& b, glm::vec2 p, glm::vec2 q) noexcept {
    // t is the fraction of the way from p to q at which the first side is reached. For a box from
    // (0,0) to (10,10), p = (5,5) and q = (25,15), the right side gives 0.25 and the bottom 0.5,
    // so the exit is (10,7.5). The strict sign tests also prevent division by zero.
    const glm::vec2 d = q - p;
    float t = 1.0f;
    if (d.x > 0.0f) t = std::min(t, (b.x + b.width - p.x) / d.x);
    if (d.x < 0.0f) t = std::min(t, (b.x - p.x) / d.x);
    if (d.y > 0.0f) t = std::min(t, (b.y + b.height - p.y) / d.y);
    if (d.y < 0.0f) t = std::min(t, (b.y - p.y) / d.y);
    return p + d * std::max(t, 0.0f);
}

// Drops the points of the route's start that lie inside the node's box and
// starts it where it leaves the outline. A route wholly inside stays.
void cut_start_at_outline(const DiagramNode& node, const ui2::Rect& box, std::vector<glm::vec2>& route) {
    // Counts the leading run of inside points; a route that re-enters the box later is not cut
    // there.
    std::size_t inside = 0;
    while (inside < route.size() && strictly_inside(box, route[inside])) ++inside;
    if (inside == 0 || inside == route.size()) return;
    const glm::vec2 p = route[inside - 1];
    const glm::vec2 q = route[inside];
    glm::vec2 exit = box_exit(box, p, q);
    // The outline may be smaller than its box, so an entry point found from q back to p replaces
    // the box exit.
    if (const auto entry = outline_entry_point(node, box, q, p)) exit = *entry;
    // Keeps the slot of the last inside point for the exit. With three inside points, two are
    // erased and the third is overwritten, so at least two points remain.
    route.erase(route.begin(), route.begin() + static_cast<std::ptrdiff_t>(inside - 1));
    route.front() = exit;
}

}  // namespace

EndpointBox endpoint_box(std::uint32_t node_id, const DiagramNode& node, const DiagramGraph& graph,
                         const LayoutResult& result) {
    // A node's own box takes priority; a hidden node without one borrows the box of the subgraph
    // that bears its name.
    if (auto it = result.nodes.find(node_id); it != result.nodes.end()) return {it->second, true};
    if (node.hidden == 0) return {};
    const DiagramSubgraph* sub = first_subgraph_named(graph, node.name);
    if (sub == nullptr) return {};
    auto it = result.subgraph_boxes.find(sub->id);
    if (it == result.subgraph_boxes.end()) return {};
    return {it->second, true};
}

// Adds a point at each end instead of replacing the existing ones, so a second run on the same
// result would add two more. An empty route becomes a two-point line.
void attach_route_ends(const DiagramGraph& graph, LayoutResult& result) {
    for (const DiagramEdge& edge : graph.edges) {
        auto route_it = result.edge_routes.find(edge.id);
        if (route_it == result.edge_routes.end()) continue;
        const DiagramNode* source = graph.find_node(edge.from);
        const DiagramNode* target = graph.find_node(edge.to);
        if (source == nullptr || target == nullptr) continue;
        const EndpointBox sbox = endpoint_box(edge.from, *source, graph, result);
        const EndpointBox tbox = endpoint_box(edge.to, *target, graph, result);
        if (!sbox.found || !tbox.found) continue;
        std::vector<glm::vec2>& route = route_it->second;
        const glm::vec2 cs = centre_of(sbox.box);
        const glm::vec2 ct = centre_of(tbox.box);
        // With no points in between, each end aims at the other box's centre; otherwise it aims at
        // the nearest existing point.
        glm::vec2 first = ct, last = cs, previous = cs;
        if (!route.empty()) {
            first = route.front();
            last = route.back();
            previous = route.size() >= 2 ? route[route.size() - 2] : cs;
        }
        route.insert(route.begin(), outline_point_toward(*source, sbox.box, first));
        // The target end first tries the line of the last existing segment, so that the route can
        // keep its direction as it arrives.
        if (auto entry = outline_entry_point(*target, tbox.box, previous, last)) {
            route.push_back(*entry);
        } else {
            route.push_back(outline_point_toward(*target, tbox.box, last));
        }
    }
}

// Changes the route the caller passes in, while result supplies just the boxes. The route stays as
// it is if a node or box cannot be found.
void fit_edge_route_ends(const DiagramGraph& graph, const LayoutResult& result, const DiagramEdge& edge,
                         std::vector<glm::vec2>& route) {
    const DiagramNode* source = graph.find_node(edge.from);
    const DiagramNode* target = graph.find_node(edge.to);
    if (source == nullptr || target == nullptr) return;
    const EndpointBox sbox = endpoint_box(edge.from, *source, graph, result);
    const EndpointBox tbox = endpoint_box(edge.to, *target, graph, result);
    if (!sbox.found || !tbox.found) return;
    fit_route_ends(*source, sbox.box, *target, tbox.box, route);
}

void end_route_on_contours(const DiagramGraph& graph, const LayoutResult& result, const DiagramEdge& edge,
                           std::vector<glm::vec2>& route) {
    fit_edge_route_ends(graph, result, edge, route);
}

void clip_edge_endpoints(const DiagramGraph& graph, LayoutResult& result) {
    for (const DiagramEdge& edge : graph.edges) {
        const auto route = result.edge_routes.find(edge.id);
        // Self-loops are left out, as are routes too short to have a segment to clip.
        if (route == result.edge_routes.end() || route->second.size() < 2 || edge.from == edge.to) continue;
        const DiagramNode* source = graph.find_node(edge.from);
        const DiagramNode* target = graph.find_node(edge.to);
        if (source == nullptr || target == nullptr) continue;
        const EndpointBox sbox = endpoint_box(edge.from, *source, graph, result);
        const EndpointBox tbox = endpoint_box(edge.to, *target, graph, result);
        if (!sbox.found || !tbox.found) continue;
        clip_route_to_outlines(*source, sbox.box, *target, tbox.box, route->second);
    }
}

void clip_route_to_outlines(const DiagramNode& source, const ui2::Rect& source_box, const DiagramNode& target,
                            const ui2::Rect& target_box, std::vector<glm::vec2>& route) {
    // Both cuts come before the fit, so that fit_route_ends sees the first point outside each box
    // as the neighbour of the end.
    cut_start_at_outline(source, source_box, route);
    std::reverse(route.begin(), route.end());
    cut_start_at_outline(target, target_box, route);
    std::reverse(route.begin(), route.end());
    fit_route_ends(source, source_box, target, target_box, route);
}

// Fills the routes that exist but are empty, which clip_edge_endpoints passes over. An edge with
// no route entry gets none.
void clip_unrouted_edge_endpoints(const DiagramGraph& graph, LayoutResult& result) {
    for (const DiagramEdge& edge : graph.edges) {
        const auto route = result.edge_routes.find(edge.id);
        if (route == result.edge_routes.end() || !route->second.empty() || edge.from == edge.to) continue;
        const DiagramNode* source = graph.find_node(edge.from);
        const DiagramNode* target = graph.find_node(edge.to);
        if (source == nullptr || target == nullptr) continue;
        const EndpointBox sbox = endpoint_box(edge.from, *source, graph, result);
        const EndpointBox tbox = endpoint_box(edge.to, *target, graph, result);
        if (!sbox.found || !tbox.found) continue;
        const glm::vec2 cs = centre_of(sbox.box);
        const glm::vec2 ct = centre_of(tbox.box);
        route->second = {outline_point_toward(*source, sbox.box, ct), outline_point_toward(*target, tbox.box, cs)};
    }
}

void fit_route_ends(const DiagramNode& source, const ui2::Rect& source_box, const DiagramNode& target,
                    const ui2::Rect& target_box, std::vector<glm::vec2>& route) {
    if (route.size() < 2) return;
    // A two-point route can be shifted as a whole, which may spare fit_start a bend. The source
    // comes last, so if both ends qualify its centre decides the final line.
    if (route.size() == 2) {
        if (target.is_interface_element()) center_on_circle_port(target, source_box, route, target_box);
        if (source.is_interface_element()) center_on_circle_port(source, target_box, route, source_box);
    }
    fit_start(source, source_box, route);
    std::reverse(route.begin(), route.end());
    fit_start(target, target_box, route);
    std::reverse(route.begin(), route.end());
}

void center_on_circle_port(const DiagramNode& circle, const ui2::Rect& opposite_box, std::vector<glm::vec2>& route,
                           const ui2::Rect& circle_box) {
    if (route.size() != 2) return;
    const glm::vec2 centre = centre_of(node_geometry(circle, circle_box).box);
    if (is_vertical(route[0], route[1])) {
        // Shifts the line only if the opposite box still lies across it. With that box spanning x
        // from 0 to 100, a centre at 50 moves a vertical line from 30 to 50, while a centre at 120
        // leaves it.
        if (centre.x > opposite_box.x && centre.x < opposite_box.x + opposite_box.width) {
            route[0].x = centre.x;
            route[1].x = centre.x;
        }
    } else if (is_horizontal(route[0], route[1])) {
        if (centre.y > opposite_box.y && centre.y < opposite_box.y + opposite_box.height) {
            route[0].y = centre.y;
            route[1].y = centre.y;
        }
    }
}

void bend_end_toward(std::vector<glm::vec2>& route, RouteEnd end, bool horizontal, float coordinate) {
    if (route.size() < 2) return;
    if (end == RouteEnd::Start) {
        bend_start_toward(route, horizontal, coordinate);
        return;
    }
    std::reverse(route.begin(), route.end());
    bend_start_toward(route, horizontal, coordinate);
    std::reverse(route.begin(), route.end());
}

}  // namespace diagram::layout
