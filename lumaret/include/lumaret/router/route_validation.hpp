#pragma once

#include <cstdint>
#include <vector>

#include "lumaret/router/config.hpp"
#include "lumaret/router/obstacle_set.hpp"
#include "lumaret/router/records.hpp"
#include "lumaret/router/route_issue.hpp"
#include "lumaret/router/scene.hpp"

// The last gate of the router: checks finished routes against the scene and
// the configuration and reports every defect as an issue. A route is kept
// exactly when its issue list is empty. Never throws on bad routes.
namespace lumaret::router {

// The checker's working context; the candidate vector is reused by every
// obstacle query of a route.
struct RouteValidator {
    const Scene& scene;
    const ObstacleIndex& obstacles;
    const Config& config;
    std::vector<RouteIssue>& issues;
    std::vector<std::uint32_t> candidates;

    RouteValidator(const Scene& s, const ObstacleIndex& o, const Config& c, std::vector<RouteIssue>& out)
        : scene(s), obstacles(o), config(c), issues(out) {}

    // Appends the issues of one route of the edge, in the order found.
    void check_route(const EdgeRoute& route, const SceneEdge& edge);
};

// The index must be built over the scene's nodes, in scene order.
std::vector<RouteIssue> validate_route(const EdgeRoute& route, const Scene& scene,
                                       const ObstacleIndex& obstacles, const Config& config);

// Every route in order, then one MissingRoute per scene edge without a route.
std::vector<RouteIssue> validate_routes(const std::vector<EdgeRoute>& routes, const Scene& scene,
                                        const Config& config);

}  // namespace lumaret::router
