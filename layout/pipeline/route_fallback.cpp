/*
 * Routes a diagram's edges through whichever router the caller supplies, runs a caller-given
 * fallback when that does not succeed, and fills or clears route entries by each edge's unrouted
 * flag.
 */
#include "layout/pipeline/route_fallback.hpp"

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"
#include "layout/flowchart/initial_edge_router.hpp"
#include "layout/routing/edge_router.hpp"

namespace diagram::layout {

namespace {

// When the main router is set, its outcome is final: initial_router is not tried after it fails.
bool route_with_routers(LayoutResult& result, const DiagramGraph& graph, const RouterPair& routers,
                        const LayoutConfig& config) {
    if (routers.router) {
        routers.router->route_all(graph, result, config);
        return routers.router->has_session() && routers.router->write_routes(graph, result);
    }
    return routers.initial_router && routers.initial_router->route_initial(graph, result, config);
}

}  // namespace

// Returns true only when a router reported success; a null graph or a failed router runs the
// fallback and still returns false.
bool route_edges_or_fallback(LayoutResult& result, const DiagramGraph* graph, const RouterPair& routers,
                             const LayoutConfig& config, const std::function<void()>& fallback) {
    if (graph) {
        prepare_route_slots(*graph, result);
        if (route_with_routers(result, *graph, routers, config)) return true;
    }
    if (fallback) fallback();
    return false;
}

void prepare_route_slots(const DiagramGraph& graph, LayoutResult& result) {
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.unrouted) continue;
        // try_emplace keeps a route that is already there and adds an empty one only for ids
        // without an entry.
        result.edge_routes.try_emplace(edge.id);
    }
}

void drop_routes_of_flagged_edges(const DiagramGraph& graph, LayoutResult& result) {
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.unrouted) result.edge_routes.erase(edge.id);
    }
}

}  // namespace diagram::layout
