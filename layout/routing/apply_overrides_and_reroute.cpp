/*
 * Applies stored positions, sizes, group settings and waypoints to a copy of a base layout, then
 * brings the edge routes back in line with the boxes. The shared state is a set of moved node ids:
 * the early stages add to it, and the routing steps receive it with the base and the changed
 * layout. Boxes have to be final before ports are checked and steps run. Waypoints are laid last,
 * so they replace whatever route a step produced for the same edge.
 */
#include "layout/routing/apply_overrides_and_reroute.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_config.hpp"
#include "layout/pipeline/self_loops.hpp"
#include "layout/routing/node_outline.hpp"
#include "layout/routing/route_ends.hpp"
#include "layout/routing/step_status.hpp"

namespace diagram::layout {

namespace {

// Squared distance, which avoids a square root: a corner shifted by exactly 0.5 on one axis gives
// 0.25 and still counts as unmoved.
constexpr float kMoveThresholdSquared = 0.25f;

// An infinity exceeds the largest float and a NaN fails the comparison, so either one in a single
// coordinate rejects the whole route.
bool all_finite(const RoutePoints& points) {
    constexpr float kMax = std::numeric_limits<float>::max();
    return std::all_of(points.begin(), points.end(), [](glm::vec2 p) {
        return std::fabs(p.x) <= kMax && std::fabs(p.y) <= kMax;
    });
}

// Writes the overrides into the output boxes and records which nodes need new routes. The new
// corner is stored even when the shift is below the threshold; the threshold decides just whether
// the id enters the set. Overrides for ids without an output box are ignored.
void mark_moved_nodes(LayoutResult& output, const LayoutResult& base, const LayoutOverrides& overrides,
                      NodeIdSet& moved) {
    for (const auto& [id, corner] : overrides.positions()) {
        const auto box = output.nodes.find(id);
        if (box == output.nodes.end()) continue;
        box->second.x = corner.x;
        box->second.y = corner.y;
        const auto old = base.nodes.find(id);
        // With no earlier box there is no distance to measure, so the node counts as moved.
        if (old == base.nodes.end()) {
            moved.insert(id);
            continue;
        }
        const float dx = corner.x - old->second.x;
        const float dy = corner.y - old->second.y;
        // A NaN distance fails the comparison, so count it explicitly.
        if (!(dx * dx + dy * dy <= kMoveThresholdSquared)) moved.insert(id);
    }
    for (const auto& [id, size] : overrides.sizes()) {
        const auto box = output.nodes.find(id);
        if (box == output.nodes.end()) continue;
        box->second.width = size.x;
        box->second.height = size.y;
        // A size override marks the node without comparing sizes, since a changed outline can
        // detach routes even if the corner stayed put.
        moved.insert(id);
    }
}

// Forces a reroute of edges whose pinned ports are not met by the present route, or that have no
// route. The set holds nodes, not edges, so both ends are marked, and other edges at those nodes
// are affected too. It reads the output boxes and therefore follows the container sync.
void mark_missed_ports(const DiagramGraph& graph, const LayoutResult& output, NodeIdSet& moved) {
    for (const DiagramEdge& edge : graph.edges) {
        if (!edge.source_port && !edge.target_port) continue;
        if (edge.unrouted != 0 || edge.line_style == model::LineStyle::Invisible) continue;
        const auto route = output.edge_routes.find(edge.id);
        if (route != output.edge_routes.end() &&
            route_honours_pinned_ports(edge, output, route->second.data(), route->second.size())) {
            continue;
        }
        moved.insert(edge.from);
        moved.insert(edge.to);
    }
}

void lay_waypoints(const DiagramGraph& graph, const LayoutOverrides& overrides, LayoutResult& output) {
    for (const auto& [edge_id, points] : overrides.edge_waypoints()) {
        // Both ends are recomputed from their neighbouring point below, which needs at least two
        // points.
        if (points.size() < 2) continue;
        const DiagramEdge* edge = graph.find_edge(edge_id);
        if (edge == nullptr || edge->from == edge->to) continue;
        const DiagramNode* source = graph.find_node(edge->from);
        const DiagramNode* target = graph.find_node(edge->to);
        if (source == nullptr || target == nullptr) continue;
        const auto source_box = output.nodes.find(edge->from);
        const auto target_box = output.nodes.find(edge->to);
        if (source_box == output.nodes.end() || target_box == output.nodes.end()) continue;
        RoutePoints route = points;
        // An unpinned end is moved onto the node outline, aimed at the next waypoint. In a
        // two-point route the back end is then aimed at the front point already adjusted here.
        if (!edge->source_port) route.front() = outline_point_toward(*source, source_box->second, route[1]);
        if (!edge->target_port) {
            route.back() = outline_point_toward(*target, target_box->second, route[route.size() - 2]);
        }
        apply_pinned_ports(*edge, output, route);
        // A route with a non-finite coordinate is dropped, leaving the route from the earlier
        // steps in place.
        if (all_finite(route)) output.edge_routes[edge_id] = std::move(route);
    }
}

// Removes repeats that stand next to each other: A, A, B, A becomes A, B, A, so a route may still
// return to an earlier point.
void remove_duplicate_route_points(LayoutResult& output) {
    for (auto& [id, route] : output.edge_routes) route.erase(std::unique(route.begin(), route.end()), route.end());
}

}  // namespace

// Fits the subgraph frames first, then copies each frame onto the hidden node that shares the
// subgraph's name, so edges attached to that node meet the frame. Reversing the order would copy
// outdated frames.
void sync_container_nodes(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result,
                          NodeIdSet& moved, const SubgraphFitOptions& fit) {
    fit_subgraph_boxes(graph, config, result, fit);
    for (const DiagramNode& node : graph.nodes) {
        if (node.hidden == 0) continue;
        // Indexing creates a default box when the hidden node has none, so it has an entry even if
        // no frame is found for it.
        NodeBox& box = result.nodes[node.id];
        if (const DiagramSubgraph* subgraph = graph.find_subgraph_by_name(node.name)) {
            const auto frame = result.subgraph_boxes.find(subgraph->id);
            if (frame != result.subgraph_boxes.end()) {
                box.x = frame->second.x;
                box.y = frame->second.y;
                box.width = frame->second.width;
                box.height = frame->second.height;
            }
        }
        moved.insert(node.id);
    }
}

void sync_container_nodes_if_subgraphs(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result,
                                       NodeIdSet& moved, const SubgraphFitOptions& fit) {
    if (!graph.subgraphs.empty()) sync_container_nodes(graph, config, result, moved, fit);
}

StepStatus apply_overrides_and_reroute(LayoutResult& output, const LayoutResult& base, const LayoutOverrides& overrides,
                            const DiagramGraph& graph, const LayoutConfig& config, const RoutingPipeline& steps,
                            const SubgraphFitOptions& fit) {
    if (&output != &base) output = base;
    NodeIdSet moved;
    mark_moved_nodes(output, base, overrides, moved);

    if (!graph.subgraphs.empty()) {
        // Group overrides are merged into a local copy, which leaves the caller's stored boxes
        // unchanged. The options passed on point at this copy, so it must outlive the sync call.
        StoredSubgraphBoxes stored;
        if (fit.stored_boxes != nullptr) stored = *fit.stored_boxes;
        for (const auto& [id, group] : overrides.group_overrides()) {
            take_group_override(stored[id], group);
        }
        SubgraphFitOptions with_groups = fit;
        with_groups.stored_boxes = &stored;
        sync_container_nodes(graph, config, output, moved, with_groups);
    }
    mark_missed_ports(graph, output, moved);

    RoutingInput input(&graph, &base, &output, &moved, config.loop_size);
    // Stays Skipped if the pipeline is empty or holds just empty slots; otherwise the status of
    // each step is folded in, in pipeline order.
    StepStatus status = StepStatus::Skipped;
    for (const auto& step : steps) {
        if (step) status = combine_step_status(status, step->run(input));
    }
    lay_waypoints(graph, overrides, output);
    remove_duplicate_route_points(output);
    return status;
}

LayoutResult make_overridden_layout(const LayoutResult& base, const LayoutOverrides& overrides,
                                    const DiagramGraph& graph, const LayoutConfig& config,
                                    const RoutingPipeline& steps) {
    LayoutResult output;
    apply_overrides_and_reroute(output, base, overrides, graph, config, steps);
    return output;
}

}  // namespace diagram::layout
