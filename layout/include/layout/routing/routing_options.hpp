#pragma once

#include <optional>

#include "diagram/layout/router_tuning.hpp"
#include "layout/engine_kind.hpp"

namespace diagram::layout {

// How the in-house edge router serves one layout engine kind. The two drag
// switches stand in for the injected router's settings (live rerouting, and
// the least interval between reroutes); the fixed-position router keeps its
// own pair of settings, which these switches do not touch.
struct RoutingOptions {
    std::optional<RouterTuning> tuning;
    bool self_route = false;                // the layered engine routes its own edges in-house
    bool live_drag_routing = false;         // reroute live while dragging, whatever the setting says
    bool unthrottled_drag_routing = false;  // no least interval between live reroutes

    bool operator==(const RoutingOptions&) const = default;
};

// "dagre-self-route" routes in-house with the preset tuning, live and
// unthrottled; every other kind (unknown values too) leaves it all off.
RoutingOptions routing_options_for_engine(::layout::LayoutEngineKind kind);

}  // namespace diagram::layout
