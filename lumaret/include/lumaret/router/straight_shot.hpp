#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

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

// The code of a RouteKind: 0 to 2 routed, 3 unseated, 4 and above failed.
// Any other value prints "shot".
std::string_view route_outcome_name(std::uint8_t code);
bool is_routed_outcome(std::uint8_t code);
// 0 routed, 1 unseated, 2 failed.
std::uint8_t route_outcome_class(std::uint8_t code);

}  // namespace lumaret::router
