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

DragRouterChoice choose_drag_router(bool injected_allowed, diagram::layout::IEdgeRouter* edge_router,
                                    IEngineProvider* provider, layout::LayoutEngineKind kind) {
    if (!injected_allowed) return fixed_router_choice(provider, kind);
    DragRouterChoice choice;
    if (edge_router != nullptr) {
        choice.edge_router = edge_router;
        choice.injected = true;
        choice.mode = diagram::layout::DragRoutingMode::Injected;
    }
    return choice;
}

DragRouterChoice fixed_router_choice(IEngineProvider* provider, layout::LayoutEngineKind kind) {
    DragRouterChoice choice;
    if (const layout::IFixedPositionRouter* router = fixed_router_of(provider, kind)) {
        choice.fixed_router = router;
        choice.mode = diagram::layout::DragRoutingMode::FixedPosition;
    }
    return choice;
}

}  // namespace app::pipeline
