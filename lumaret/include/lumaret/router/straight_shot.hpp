#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "lumaret/router/records.hpp"
#include "lumaret/router/scene.hpp"
#include "lumaret/router/sides.hpp"

// The straight shot between two facing ports whose leads meet, the assembly
// of a found route into a polyline, and the names of what became of an edge.
namespace lumaret::router {

// One edge as the searches see it.
struct EdgeRequest {
    std::uint32_t source_node = 0;
    std::uint32_t target_node = 0;
    Side source_side = Side::Left;
    Side target_side = Side::Left;
    Point source_port;  // on the source node's side
    Point target_port;
    float source_lead = 0.0f;  // how far the first inner point may stand off the source port
    float target_lead = 0.0f;
    float clearance = 0.0f;

    bool operator==(const EdgeRequest&) const = default;
};

// Only ok is meaningful when there is no shot.
struct ShotResult {
    Point first;
    Point second;
    bool ok = false;

    bool operator==(const ShotResult&) const = default;
};

// Facing, aligned ports with the target ahead, their leads meeting, and no
// node but the two ends in the corridor between them grown by the clearance
// across the shot; the leads shrink so that the inner points meet.
ShotResult straight_shot(const EdgeRequest& request, std::span<const SceneNode> nodes);

// a, the inner points, b, each left out when it lies within 0.001 of the
// last point taken on both axes.
std::vector<Point> assemble_polyline(std::span<const Point> inner, Point a, Point b);

// What became of an edge, by its route kind: shot, ladder and astar are
// routed, unseated is unseated, the kinds after it failed.
enum class RouteOutcomeClass : std::uint8_t { routed = 0, unseated = 1, failed = 2 };

// A value outside the kinds prints "shot".
std::string_view route_outcome_name(RouteKind kind);
bool is_routed_outcome(RouteKind kind);
RouteOutcomeClass route_outcome_class(RouteKind kind);

}  // namespace lumaret::router
