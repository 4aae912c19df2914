#pragma once

#include <functional>

namespace diagram {
class DiagramGraph;
}

namespace diagram::layout {

class IEdgeRouter;
class IInitialEdgeRouter;
struct LayoutConfig;
struct LayoutResult;

// The routers a layout run may use; neither is owned, either may be null.
struct RouterPair {
    IEdgeRouter* router = nullptr;
    const IInitialEdgeRouter* initial_router = nullptr;
};

// Routes the graph's edges into the result through the edge router, or else
// the initial router, or else the layout's own fallback. True when a router
// succeeded; false when the fallback ran, or when it was needed but empty.
// A null graph goes straight to the fallback.
bool route_edges_or_fallback(LayoutResult& result, const DiagramGraph* graph, const RouterPair& routers,
                             const LayoutConfig& config, const std::function<void()>& fallback);

// An empty route for every routable edge that has no entry yet.
void prepare_route_slots(const DiagramGraph& graph, LayoutResult& result);
// Erases the routes of the edges that are laid out but never routed.
void drop_routes_of_flagged_edges(const DiagramGraph& graph, LayoutResult& result);

}  // namespace diagram::layout
