#include "app/pipeline/drag_routing.hpp"

#include "layout/routing/routing_options.hpp"

namespace app::pipeline {

bool live_drag_routing_enabled(layout::LayoutEngineKind kind, const LayoutSettings& settings) {
    return diagram::layout::routing_options_for_engine(kind).live_drag_routing || settings.libavoid_drag_live_route;
}

bool drag_route_rate_limited(layout::LayoutEngineKind kind, const LayoutSettings& settings) {
    if (diagram::layout::routing_options_for_engine(kind).unthrottled_drag_routing) return false;
    return settings.libavoid_drag_route_interval_ms > 0;
}

const layout::IFixedPositionRouter* fixed_router_of(IEngineProvider* provider, layout::LayoutEngineKind kind) {
    return provider ? provider->fixed_position_router(kind) : nullptr;
}

}  // namespace app::pipeline
