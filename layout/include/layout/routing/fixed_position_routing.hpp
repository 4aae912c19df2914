#pragma once

#include "layout/routing/routes_by_endpoints.hpp"

namespace layout {
class IFixedPositionRouter;
}

namespace diagram::layout {

// Routes the graph's edges between the node boxes already in the result,
// through the router or, when it cannot honour ports or declines, an
// in-house router. Writes only routes: routed ends are fitted to their
// outlines, other edges get the centre line between their boxes. A router
// that throws counts as declining. Unless quiet, a decline is logged.
FixedRouteOutcome route_with_fixed_positions(const DiagramGraph& graph, LayoutResult& result,
                                          const ::layout::IFixedPositionRouter& router, bool quiet, float loop_size);

}  // namespace diagram::layout
