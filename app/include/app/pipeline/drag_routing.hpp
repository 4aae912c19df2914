#pragma once

#include "app/pipeline/engine_provider.hpp"
#include "app/settings/layout_settings.hpp"
#include "layout/engine_kind.hpp"
#include "layout/engines/fixed_position_router.hpp"
#include "layout/pipeline/pipeline_step.hpp"
#include "layout/routing/edge_router.hpp"

namespace app::pipeline {

// Live rerouting of the injected edge router while dragging: always for a
// kind that routes itself in-house, else as the user setting says.
bool live_drag_routing_enabled(layout::LayoutEngineKind kind, const LayoutSettings& settings);

// Whether live reroutes of the injected edge router keep the setting's least
// interval: never for a kind exempt from it, else when the interval is positive.
bool drag_route_rate_limited(layout::LayoutEngineKind kind, const LayoutSettings& settings);

// The provider's fixed-position router for the kind; null without a provider.
const layout::IFixedPositionRouter* fixed_router_of(IEngineProvider* provider, layout::LayoutEngineKind kind);

// The router a drag-routing pipeline calls; at most one of the two is set,
// as the mode says.
struct DragRouterChoice {
    diagram::layout::IEdgeRouter* edge_router = nullptr;
    const layout::IFixedPositionRouter* fixed_router = nullptr;
    bool injected = false;  // edge_router is the caller's
    diagram::layout::DragRoutingMode mode = diagram::layout::DragRoutingMode::Steps;

    bool operator==(const DragRouterChoice&) const = default;
};

// With permission for the injected router: that router when there is one,
// else the built-in steps. Without: fixed_router_choice.
DragRouterChoice choose_drag_router(bool injected_allowed, diagram::layout::IEdgeRouter* edge_router,
                                    IEngineProvider* provider, layout::LayoutEngineKind kind);

// The provider's fixed-position router for the kind when it has one, else the
// built-in steps.
DragRouterChoice fixed_router_choice(IEngineProvider* provider, layout::LayoutEngineKind kind);

}  // namespace app::pipeline

namespace app::pipeline {

// Whether drags of the type route through the injected edge router when the
// kind laid the diagram out: only for the in-house layered kinds.
bool injected_drag_router_allowed(diagram::DiagramType type, layout::LayoutEngineKind kind) noexcept;

}  // namespace app::pipeline
