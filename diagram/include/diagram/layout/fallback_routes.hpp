#pragma once

#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/layout/layout_result.hpp"

namespace diagram {
class DiagramGraph;
}

// Simple orthogonal routes for edges that neither a router nor the user's
// stored routes gave a shape: at most two bends between the end boxes, or a
// detour through a free channel just outside a blocking box. Each route is
// computed alone; routes may overlap one another.
namespace diagram::layout {

// A box that a route must not pass through; y grows downward.
struct ObstacleBox {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    bool operator==(const ObstacleBox&) const = default;
};

// Routes every edge of the graph that still has no entry in the result's
// routes, between the boxes of its two end nodes and around all other node
// boxes of positive size. Self-loops, invisible and unrouted edges, edges
// pinned to a port at either end and edges with an end not laid out are left
// alone. Only adds routes.
void fill_missing_edge_routes(LayoutResult& result, const DiagramGraph& graph);

// An orthogonal route from the source box (centre, half size) to the target
// box, first point on the source's border. The direct shape when it clears
// the obstacles, else the cheapest clear channel 12 outside an obstacle, else
// the direct shape all the same. Negative half sizes count as 0.
std::vector<glm::vec2> route_around_boxes(glm::vec2 source_centre, glm::vec2 source_half_size,
                                          glm::vec2 target_centre, glm::vec2 target_half_size,
                                          std::span<const ObstacleBox> obstacles);

// The points without repeats (within 0.001) and without the middle points of
// horizontal and vertical runs; diagonal segments stay as they are.
std::vector<glm::vec2> simplify_polyline(std::span<const glm::vec2> points);

// Whether no segment of the route passes into any obstacle shrunk by 0.5 on
// every side; running along an edge or touching a corner is clear. A route of
// fewer than two points is not clear.
bool route_clear_of_boxes(std::span<const glm::vec2> points, std::span<const ObstacleBox> obstacles);

// Whether the open ranges (first_low, first_high) and (second_low,
// second_high) overlap.
constexpr bool open_ranges_overlap(float first_low, float first_high, float second_low, float second_high) noexcept {
    return second_high > first_low && first_high > second_low;
}

}  // namespace diagram::layout
