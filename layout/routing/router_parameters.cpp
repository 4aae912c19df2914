/*
 * Carries tuning values into the settings of two routers: one function writes onto an existing
 * Avoid router, the other builds a new lumaret configuration.
 */
#include "layout/routing/router_parameters.hpp"

#include <avoid/router.h>

namespace diagram::layout {

void apply_routing_parameters(Avoid::Router& router, const AvoidRoutingParams& params) {
    router.setRoutingParameter(Avoid::segmentPenalty, params.segment_penalty);
    router.setRoutingParameter(Avoid::anglePenalty, params.angle_penalty);
    router.setRoutingParameter(Avoid::crossingPenalty, params.crossing_penalty);
    router.setRoutingParameter(Avoid::fixedSharedPathPenalty, params.fixed_shared_path_penalty);
    router.setRoutingParameter(Avoid::idealNudgingDistance, params.ideal_nudging_distance);
    router.setRoutingParameter(Avoid::shapeBufferDistance, params.shape_buffer_distance);
    // These two are switched on regardless of params, so that segments attached to shapes and
    // touching colinear segments are nudged too.
    router.setRoutingOption(Avoid::nudgeOrthogonalSegmentsConnectedToShapes, true);
    router.setRoutingOption(Avoid::nudgeOrthogonalTouchingColinearSegments, true);
}

lumaret::router::Config router_config_from_tuning(const std::optional<RouterTuning>& tuning) {
    lumaret::router::Config config;
    // Without tuning, the configuration keeps its own defaults; with it, all four fields below are
    // overwritten together.
    if (!tuning) return config;
    config.clearance = tuning->clearance;
    config.track_spacing = tuning->track_spacing;
    config.arrow_lead = tuning->arrow_lead;
    config.corner_radius = tuning->corner_radius;
    return config;
}

}  // namespace diagram::layout
