#pragma once

#include <cstdint>

#include "lumaret/router/records.hpp"
#include "lumaret/router/trace.hpp"

// The one entry of the orthogonal edge router.
namespace lumaret::router {

// Checks the request, then the configuration, then the scene; the first
// failed check ends the call with its status and issues. Otherwise routes
// the admitted edges. Every problem of the inputs becomes a status; the
// optional sink receives the numbered trace.
RouteResult route(const Scene& scene, const Config& config, const RouteRequest& request, TraceSink* sink);

// Routes the admitted edges of a checked scene: one report per admitted edge
// and one route per routed edge, in scene order. The budget is shared by
// every search of the request.
RouteOutcome run_routing(const Scene& scene, const Config& config, RouteMode mode, std::uint64_t& expansion_budget,
                         const EdgeSelection& selection, RouteTrace& trace);

}  // namespace lumaret::router
