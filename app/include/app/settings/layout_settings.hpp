#pragma once

#include <cstdint>
#include <string>

namespace app {

// The layout part of the user settings, as far as the engine provider and
// drag routing read it.
struct LayoutSettings {
    std::string elk_url = "http://127.0.0.1:7777";  // base address of the ELK layout server
    std::int32_t elk_timeout_ms = 5000;             // greater than 0 once read
    // Set from the environment at start-up only; never stored.
    std::int32_t libavoid_drag_route_interval_ms = 100;  // least time between two live reroutes
    bool libavoid_drag_live_route = false;               // reroute the injected router live while dragging
    bool graphviz_drag_live_route = true;
    std::int32_t graphviz_drag_route_interval_ms = 50;
};

}  // namespace app
