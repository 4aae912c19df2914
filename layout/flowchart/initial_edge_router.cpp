/*
 * Makes the initial edge routes for node boxes that stay where they are, using the router held in
 * router_. Without one it reports failure and leaves the result unchanged.
 */
#include "layout/flowchart/initial_edge_router.hpp"

#include "diagram/layout/layout_config.hpp"
#include "layout/routing/fixed_position_routing.hpp"

namespace diagram::layout {

bool FixedPositionInitialEdgeRouter::route_initial(const DiagramGraph& graph, LayoutResult& result,
                                                   const LayoutConfig& config) const {
    if (router_ == nullptr) return false;
    const FixedRouteOutcome outcome =
        route_with_fixed_positions(graph, result, *router_, false, config.route_clearance);
    // The test relies on the order of the enumerators: anything declared after InHouseAfterDecline
    // counts as failure.
    return outcome <= FixedRouteOutcome::InHouseAfterDecline;  // routed, or nothing to route
}

}  // namespace diagram::layout
