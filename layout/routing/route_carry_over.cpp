/*
 * Keeps edges drawn when a routing step does not deliver. RouteCarryOverStep wraps another step,
 * saves nodes and routes after each success, and after a throttled or failed run hands the saved
 * routes to carry_over_routes. That function reuses them for the current boxes, moving only the
 * ends at nodes whose box has changed.
 */
#include "layout/routing/route_carry_over.hpp"

#include <utility>

#include "diagram/graph.hpp"
#include "layout/pipeline/self_loops.hpp"
#include "layout/routing/node_outline.hpp"
#include "layout/routing/route_ends.hpp"

namespace diagram::layout {

// The snapshot is held by pointer, not owned, so it must outlive the step.
RouteCarryOverStep::RouteCarryOverStep(std::unique_ptr<IPipelineStep> inner, LayoutResult& snapshot)
    : inner_(std::move(inner)), snapshot_(&snapshot) {}

StepStatus RouteCarryOverStep::run(RoutingInput& input) {
    // A missing inner step counts as failed, so the saved routes are still carried over.
    const StepStatus status = inner_ ? inner_->run(input) : StepStatus::Failed;
    if (input.result == nullptr || input.graph == nullptr) return status;
    switch (status) {
        case StepStatus::Applied:
            // When both are the same object there is nothing to save, and below there is no older
            // state to restore from.
            if (snapshot_ != input.result) {
                snapshot_->nodes = input.result->nodes;
                snapshot_->edge_routes = input.result->edge_routes;
            }
            break;
        case StepStatus::Throttled:
        case StepStatus::Failed:
            if (snapshot_ != input.result) carry_over_routes(*input.graph, *snapshot_, *input.result, input.loop_size);
            break;
        case StepStatus::Skipped: break;
    }
    return status;
}

// A node the snapshot does not know counts as changed, so its edge ends are worked out afresh.
bool node_box_changed(const LayoutResult& snapshot, std::uint32_t node_id, const NodeBox& box) noexcept {
    const auto old = snapshot.nodes.find(node_id);
    if (old == snapshot.nodes.end()) return true;
    const NodeBox& b = old->second;
    // != is true for a NaN on either side.
    return b.x != box.x || b.y != box.y || b.width != box.width || b.height != box.height;
}

void carry_over_routes(const DiagramGraph& graph, const LayoutResult& snapshot, LayoutResult& result,
                          float loop_size) {
    if (snapshot.edge_routes.empty()) return;
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.unrouted != 0) continue;
        const auto source_box = result.nodes.find(edge.from);
        const auto target_box = result.nodes.find(edge.to);
        if (source_box == result.nodes.end() || target_box == result.nodes.end()) continue;
        const bool source_changed = node_box_changed(snapshot, edge.from, source_box->second);
        const bool target_changed = node_box_changed(snapshot, edge.to, target_box->second);
        const auto old = snapshot.edge_routes.find(edge.id);
        // Routes with fewer than two points are treated as absent, since the end fixes below read
        // the neighbour of each end.
        const RoutePoints* previous =
            old != snapshot.edge_routes.end() && old->second.size() >= 2 ? &old->second : nullptr;

        if (edge.from == edge.to) {
            // A loop hangs on one box, so it is rebuilt whole rather than patched at its ends.
            if (source_changed || target_changed) {
                RoutePoints loop =
                    self_loop_route(source_box->second, self_loop_index(graph, edge.from, edge.id), loop_size);
                if (loop.size() >= 2) result.edge_routes[edge.id] = std::move(loop);
            } else if (previous != nullptr) {
                result.edge_routes[edge.id] = *previous;
            }
            continue;
        }
        if (previous == nullptr) continue;
        RoutePoints& route = result.edge_routes[edge.id];
        // The old route goes in before the node lookup, so an edge whose nodes are not found still
        // keeps it.
        route = *previous;
        if (!source_changed && !target_changed) continue;
        const DiagramNode* source = graph.find_node(edge.from);
        const DiagramNode* target = graph.find_node(edge.to);
        if (source == nullptr || target == nullptr) continue;
        // Each end aims at its neighbouring point, and inner points stay put. On a two-point route
        // the target end, done second, aims at the source end just moved.
        if (source_changed) route.front() = outline_point_toward(*source, source_box->second, route[1]);
        if (target_changed) {
            route.back() = outline_point_toward(*target, target_box->second, route[route.size() - 2]);
        }
    }
}

}  // namespace diagram::layout
