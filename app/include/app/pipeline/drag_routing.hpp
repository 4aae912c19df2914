#pragma once

#include "app/pipeline/engine_provider.hpp"
#include "app/settings/layout_settings.hpp"
#include "layout/engine_kind.hpp"
#include "layout/engines/fixed_position_router.hpp"

namespace app::pipeline {

// Live rerouting of the injected edge router while dragging: always for a
// kind that routes itself in-house, else as the user setting says.
bool live_drag_routing_enabled(layout::LayoutEngineKind kind, const LayoutSettings& settings);

// Whether live reroutes of the injected edge router keep the setting's least
// interval: never for a kind exempt from it, else when the interval is positive.
bool drag_route_rate_limited(layout::LayoutEngineKind kind, const LayoutSettings& settings);

// The provider's fixed-position router for the kind; null without a provider.
const layout::IFixedPositionRouter* fixed_router_of(IEngineProvider* provider, layout::LayoutEngineKind kind);

}  // namespace app::pipeline
