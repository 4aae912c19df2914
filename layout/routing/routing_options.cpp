/*
 * Returns default options for each engine kind but dagre_self_route, which also gets default
 * router tuning, self-routing and unthrottled live drag routing.
 */
#include "layout/routing/routing_options.hpp"

namespace diagram::layout {

RoutingOptions routing_options_for_engine(::layout::LayoutEngineKind kind) {
    RoutingOptions options;
    if (kind != ::layout::LayoutEngineKind::dagre_self_route) return options;
    options.tuning = RouterTuning{};
    options.self_route = true;
    options.live_drag_routing = true;
    options.unthrottled_drag_routing = true;
    return options;
}

}  // namespace diagram::layout
