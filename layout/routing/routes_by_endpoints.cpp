/*
 * Assigns routed lines to graph edges by their pair of endpoints, since the routed output is
 * aligned by index with the input edges, which name nodes instead of carrying graph edge ids. The
 * returned set tells the caller which edges received a route.
 */
#include "layout/routing/routes_by_endpoints.hpp"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/engines/layout_engine.hpp"
#include "layout/layout_input.hpp"

namespace diagram::layout {

namespace {

// The source fills the upper 32 bits, so direction matters: 1 to 2 and 2 to 1 give different keys.
std::uint64_t ends_key(std::uint32_t source, std::uint32_t target) noexcept {
    return (std::uint64_t{source} << 32) | target;
}

}  // namespace

std::unordered_set<std::uint32_t> apply_routes_by_endpoints(LayoutResult& result, const ::layout::LayoutOutput& routed,
                                                            const ::layout::LayoutInput& input,
                                                            const DiagramGraph& graph) {
    // Parallel edges share a key and wait in graph order, so each usable route goes to the next
    // one in line.
    std::unordered_map<std::uint64_t, std::deque<std::uint32_t>> queues;
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.unrouted != 0) continue;
        queues[ends_key(edge.from, edge.to)].push_back(edge.id);
    }
    std::unordered_set<std::uint32_t> served;
    const std::size_t count = std::min(routed.edge_routes.size(), input.edges.size());
    for (std::size_t i = 0; i < count; ++i) {
        const auto& route = routed.edge_routes[i];
        // A route too short to draw is dropped before the queue is touched, leaving the edge
        // available for a later route.
        if (route.size() < 2) continue;
        const DiagramNode* source = graph.find_node_by_name(input.edges[i].source);
        const DiagramNode* target = graph.find_node_by_name(input.edges[i].target);
        if (source == nullptr || target == nullptr) continue;
        const auto queue = queues.find(ends_key(source->id, target->id));
        if (queue == queues.end() || queue->second.empty()) continue;
        const std::uint32_t edge_id = queue->second.front();
        queue->second.pop_front();
        result.edge_routes[edge_id] = route;
        served.insert(edge_id);
    }
    return served;
}

StepStatus fixed_route_step_status(FixedRouteOutcome outcome) noexcept {
    switch (outcome) {
        case FixedRouteOutcome::InHouseUpFront:
        case FixedRouteOutcome::ByRouter:
        case FixedRouteOutcome::InHouseAfterDecline: return StepStatus::Applied;
        case FixedRouteOutcome::NothingToRoute: return StepStatus::Skipped;
        // Leaves the switch for the shared Failed return, which also covers values outside the
        // enumerators.
        case FixedRouteOutcome::NotRouted: break;
    }
    return StepStatus::Failed;
}

}  // namespace diagram::layout
