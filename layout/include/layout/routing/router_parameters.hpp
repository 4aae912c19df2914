#pragma once

#include <optional>

#include "diagram/layout/router_tuning.hpp"
#include "lumaret/router/config.hpp"

namespace Avoid {
class Router;
}

namespace diagram::layout {

// The penalties and distances both ext/avoid edge routers route with.
struct AvoidRoutingParams {
    double segment_penalty = 50.0;
    double angle_penalty = 0.0;
    double crossing_penalty = 500.0;
    double fixed_shared_path_penalty = 150.0;
    double ideal_nudging_distance = 16.0;
    double shape_buffer_distance = 20.0;

    bool operator==(const AvoidRoutingParams&) const = default;
};

inline constexpr AvoidRoutingParams avoid_routing_params{};

// Sets the six parameters (the cluster crossing, port direction and reverse
// direction penalties keep the library's values) and turns on nudging of
// segments at shapes and of touching colinear segments.
void apply_routing_parameters(Avoid::Router& router, const AvoidRoutingParams& params);

// The in-house router's defaults; an engaged tuning gives the clearance,
// track spacing, arrow lead and corner radius.
lumaret::router::Config router_config_from_tuning(const std::optional<RouterTuning>& tuning);

}  // namespace diagram::layout
