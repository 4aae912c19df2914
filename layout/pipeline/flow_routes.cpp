/*
 * Computes polyline routes for edges between node boxes and repairs existing routes after nodes
 * have moved. LegacyRerouteStep::run passes the moved ids on, and edges with an end among them go
 * through reroute_edge_legacy one by one. A route with bends is stretched by the displacement of
 * its ends, clipped to the new outlines and checked against the flow; if it fails, flow_route
 * replaces it with a straight line or a detour. The new boxes must already be in the layout,
 * because the displacement is the difference between them and the boxes of the previous layout.
 */
#include "layout/pipeline/flow_routes.hpp"

#include <algorithm>
#include <cmath>

#include "diagram/graph.hpp"
#include "layout/pipeline/self_loops.hpp"
#include "layout/routing/node_outline.hpp"
#include "layout/routing/route_ends.hpp"

namespace diagram::layout {

namespace {

// Distance by which a detour's outer leg clears the outermost box edge it passes.
constexpr float kDetourGap = 15.0f;
// How far a sideways detour runs out from a box before it turns upwards.
constexpr float kDetourStep = 20.0f;

glm::vec2 centre(const NodeBox& b) noexcept { return {b.x + b.width * 0.5f, b.y + b.height * 0.5f}; }

glm::vec2 outline(const DiagramNode& node, const NodeBox& box, glm::vec2 toward) {
    return outline_point_toward(node, box, toward);
}

// Leaves the source sideways, runs along one vertical leg and enters the target sideways, which
// gives four points. Boxes that merely touch in x count as apart. Then the facing sides are joined
// and the leg lies midway: a source spanning x 0 to 40 and a target spanning 100 to 140 give sides
// 40 and 100 and a leg at 70.
RoutePoints vertical_detour(const DiagramNode& source, const NodeBox& s, const DiagramNode& target, const NodeBox& t) {
    const glm::vec2 cs = centre(s);
    const glm::vec2 ct = centre(t);
    float source_side = 0.0f;
    float target_side = 0.0f;
    float leg = 0.0f;
    if (s.x >= t.x + t.width || t.x >= s.x + s.width) {
        const bool target_left = ct.x < cs.x;
        source_side = target_left ? s.x : s.x + s.width;
        target_side = target_left ? t.x + t.width : t.x;
        leg = (source_side + target_side) * 0.5f;
    } else if (ct.x < cs.x) {
        // With overlapping x ranges there is no gap for the leg, so both ends use the same side
        // and the leg passes outside both boxes. Left edges at 10 and 0 put it at -15. Equal
        // centres take the right side.
        source_side = s.x;
        target_side = t.x;
        leg = std::min(s.x, t.x) - kDetourGap;
    } else {
        source_side = s.x + s.width;
        target_side = t.x + t.width;
        leg = std::max(s.x + s.width, t.x + t.width) + kDetourGap;
    }
    return {outline(source, s, {source_side, cs.y}), {leg, cs.y}, {leg, ct.y}, outline(target, t, {target_side, ct.y})};
}

RoutePoints horizontal_detour(const DiagramNode& source, const NodeBox& s, const DiagramNode& target, const NodeBox& t,
                              bool left_to_right) {
    const glm::vec2 cs = centre(s);
    const glm::vec2 ct = centre(t);
    const bool y_overlap = s.y < t.y + t.height && t.y < s.y + s.height;
    // Boxes side by side are joined over their tops with six points. Flowing left to right, a
    // source starting at x 200, a target ending at 100 and tops at 50 and 60 give start 180, end
    // 120 and a leg at y 35.
    if (y_overlap) {
        const float start = left_to_right ? s.x - kDetourStep : s.x + s.width + kDetourStep;
        const float end = left_to_right ? t.x + t.width + kDetourStep : t.x - kDetourStep;
        const float leg = std::min(s.y, t.y) - kDetourGap;
        return {outline(source, s, {start, cs.y}), {start, cs.y}, {start, leg}, {end, leg}, {end, ct.y},
                outline(target, t, {end, ct.y})};
    }
    // Without overlap in y the facing top and bottom edges are joined through the middle of the
    // gap. A source top at 100 above which a target ends at 40 gives a leg at 70.
    const bool target_above = ct.y < cs.y;
    const float source_side = target_above ? s.y : s.y + s.height;
    const float target_side = target_above ? t.y + t.height : t.y;
    const float leg = (source_side + target_side) * 0.5f;
    return {outline(source, s, {cs.x, source_side}), {cs.x, leg}, {ct.x, leg}, outline(target, t, {ct.x, target_side})};
}

}  // namespace

// Compares box centres along the flow. The comparisons are strict, so level centres count as
// forward and such an edge gets a straight line.
bool is_back_edge(const NodeBox& source, const NodeBox& target, Direction direction) noexcept {
    const glm::vec2 cs = centre(source);
    const glm::vec2 ct = centre(target);
    switch (direction) {
        case Direction::top_bottom: return cs.y > ct.y;
        case Direction::left_right: return cs.x > ct.x;
        case Direction::bottom_top: return cs.y < ct.y;
        case Direction::right_left: return cs.x < ct.x;
        default: return false;
    }
}

// Aims each end at the other box's centre. The result has two points, so a later reroute rebuilds
// it instead of stretching it.
RoutePoints straight_outline_route(const DiagramNode& source, const NodeBox& source_box, const DiagramNode& target,
                                   const NodeBox& target_box) {
    return {outline(source, source_box, centre(target_box)), outline(target, target_box, centre(source_box))};
}

RoutePoints back_edge_route(const DiagramNode& source, const NodeBox& source_box, const DiagramNode& target,
                            const NodeBox& target_box, Direction direction) {
    if (is_vertical(direction)) return vertical_detour(source, source_box, target, target_box);
    return horizontal_detour(source, source_box, target, target_box, direction == Direction::left_right);
}

RoutePoints flow_route(const DiagramNode& source, const NodeBox& source_box, const DiagramNode& target,
                       const NodeBox& target_box, Direction direction) {
    if (is_back_edge(source_box, target_box, direction)) {
        return back_edge_route(source, source_box, target, target_box, direction);
    }
    return straight_outline_route(source, source_box, target, target_box);
}

// Shifts the interior points by a blend of both displacements, weighted by their index. With five
// points, a fixed source and a target moved by 40, the three inner points move by 10, 20 and 30.
// The two end points are left for the caller to clip again.
void stretch_route(RoutePoints& route, const NodeBox& source, const NodeBox& target, const NodeBox& old_source,
                   const NodeBox& old_target, Direction direction) {
    const glm::vec2 ds{source.x - old_source.x, source.y - old_source.y};
    const glm::vec2 dt{target.x - old_target.x, target.y - old_target.y};
    const auto small = [](glm::vec2 d) { return std::fabs(d.x) < 0.5f && std::fabs(d.y) < 0.5f; };
    if (small(ds) && small(dt)) return;
    const std::size_t n = route.size();
    if (n < 3) return;
    const glm::vec2 cs = centre(source);
    const glm::vec2 ct = centre(target);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        route[i] += (1.0f - t) * ds + t * dt;
        // Across the flow, a bend is held between the two box centres: with centres at 50 and 120,
        // a bend at 140 comes back to 120. The min and max put the bounds in the order that clamp
        // requires.
        if (is_vertical(direction)) {
            route[i].x = std::clamp(route[i].x, std::min(cs.x, ct.x), std::max(cs.x, ct.x));
        } else {
            route[i].y = std::clamp(route[i].y, std::min(cs.y, ct.y), std::max(cs.y, ct.y));
        }
    }
}

// Checks that the points never step back along the flow axis; level steps are allowed. Known old
// boxes decide which way the route is expected to run, otherwise the direction does.
bool route_keeps_flow_order(const RoutePoints& route, Direction direction, bool old_boxes_known,
                            const NodeBox& old_source, const NodeBox& old_target) {
    if (route.size() < 2) return true;
    const bool along_y = is_vertical(direction);
    const auto main = [along_y](glm::vec2 p) { return along_y ? p.y : p.x; };
    bool increasing = !is_reversed(direction);
    if (old_boxes_known) {
        const float from = main(centre(old_source));
        const float to = main(centre(old_target));
        // Forward edges keep the flow's trend; ties go with the flow.
        increasing = increasing ? to >= from : to > from;
    }
    for (std::size_t i = 1; i < route.size(); ++i) {
        const float step = main(route[i]) - main(route[i - 1]);
        if (increasing ? step < 0.0f : step > 0.0f) return false;
    }
    return true;
}

void reroute_edge_legacy(const DiagramEdge& edge, const LayoutResult& previous, LayoutResult& layout,
                         const DiagramGraph& graph, float spacing) {
    const auto source_box = layout.nodes.find(edge.from);
    const auto target_box = layout.nodes.find(edge.to);
    if (source_box == layout.nodes.end() || target_box == layout.nodes.end()) return;
    const DiagramNode* source = graph.find_node(edge.from);
    const DiagramNode* target = graph.find_node(edge.to);
    if (source == nullptr || target == nullptr) return;
    const NodeBox s = source_box->second;
    const NodeBox t = target_box->second;
    const Direction direction = graph.direction;

    // Handled first because both ends share one box, which would leave a centre-to-centre line
    // without a direction.
    if (edge.from == edge.to) {
        layout.edge_routes[edge.id] = self_loop_route(s, self_loop_index(graph, edge.from, edge.id), spacing);
        return;
    }
    // The lookup creates an empty route for an edge that had none, so missing routes take the same
    // rebuild path as two-point ones.
    RoutePoints& route = layout.edge_routes[edge.id];
    if (route.size() < 3) {
        route = flow_route(*source, s, *target, t, direction);
        return;
    }
    const auto old_source = previous.nodes.find(edge.from);
    const auto old_target = previous.nodes.find(edge.to);
    const bool old_known = old_source != previous.nodes.end() && old_target != previous.nodes.end();
    const NodeBox old_s = old_known ? old_source->second : NodeBox{};
    const NodeBox old_t = old_known ? old_target->second : NodeBox{};
    if (old_known) stretch_route(route, s, t, old_s, old_t, direction);
    if (is_back_edge(s, t, direction)) {
        route = flow_route(*source, s, *target, t, direction);
        return;
    }
    // Must follow the stretch, since the ends are aimed at the neighbouring bends in their new
    // places. At least three points exist here, so both neighbours are interior.
    route.front() = outline(*source, s, route[1]);
    route.back() = outline(*target, t, route[route.size() - 2]);
    if (!route_keeps_flow_order(route, direction, old_known, old_s, old_t)) {
        route = flow_route(*source, s, *target, t, direction);
    }
}

void reroute_edges_of_moved_nodes(const DiagramGraph& graph, float spacing, const LayoutResult& previous,
                                  LayoutResult& layout, const NodeIdSet& nodes) {
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.unrouted != 0) continue;
        if (!nodes.contains(edge.from) && !nodes.contains(edge.to)) continue;
        reroute_edge_legacy(edge, previous, layout, graph, spacing);
    }
}

StepStatus LegacyRerouteStep::run(RoutingInput& input) {
    // Tested before the pointers, so an input without moved nodes is skipped even if it has no
    // graph.
    if (input.moved_nodes().empty()) return StepStatus::Skipped;
    if (input.graph == nullptr || input.result == nullptr) return StepStatus::Failed;
    // Without a base the result serves as its own predecessor. Displacements are then zero, and
    // bends stay put while the ends are clipped again.
    const LayoutResult& previous = input.base != nullptr ? *input.base : *input.result;
    reroute_edges_of_moved_nodes(*input.graph, spacing_, previous, *input.result, input.moved_nodes());
    return StepStatus::Applied;
}

}  // namespace diagram::layout
