#pragma once

#include <cstdint>
#include <vector>

#include "lumaret/router/config.hpp"
#include "lumaret/router/records.hpp"
#include "lumaret/router/route_context.hpp"
#include "lumaret/router/trace.hpp"

// The per-edge routing pass: every admitted edge, in scene order, by the
// straight shot, then the ladder search, then A*, each candidate checked by
// the route validation before it is kept.
namespace lumaret::router {

struct SearchWeights {
    float length_weight = 1.0f;
    float bend_weight = 150.0f;
    float soft_bend_cost = 131.25f;  // 0.875 x bend_weight

    bool operator==(const SearchWeights&) const = default;
};

SearchWeights search_weights(const Config& config);

// FNV-1a over the edge id, the point count and every point's x, then y; a
// list mixes its count first, then each route the same way.
std::uint64_t route_fingerprint(const EdgeRoute& route);
std::uint64_t routes_fingerprint(const std::vector<EdgeRoute>& routes);

// One report per admitted edge and one route per routed edge, in scene
// order, and the search counters. A budget other than 0 caps the A*
// expansions of all edges together; once spent, later searches are skipped.
RouteOutcome route_edges(const RouteContext& context, const EdgeSelection& selection, std::uint64_t expansion_budget,
                         RouteTrace& trace);

}  // namespace lumaret::router
