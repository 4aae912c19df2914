#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/layout/route_geometry.hpp"

// Orthogonal tidying of routes between two boxes, and detours around the
// boxes lying across them.
namespace diagram::layout {

// Whether the first segment leaves through the face, the last one enters
// through it (more than 0.5 along its outward or inward normal).
bool leaves_through_face(const RoutePoints& route, BoxSide face) noexcept;
bool enters_through_face(const RoutePoints& route, BoxSide face) noexcept;

// Collinear points dropped, then an L where one face is a side face, the
// straight line or a detour where the route crosses nodes, and last
// orthogonalize_straight_route; only routes with ends in the map.
void tidy_box_routes(LayoutResult& layout, const EdgeEndMap& ends, Direction direction);
// Re-routes from its two ends each route that still crosses a node, when
// the new route does not; ends in line with a node between them get a
// detour round it.
void repair_blocked_routes(LayoutResult& layout, const EdgeEndMap& ends, Direction direction);

// Makes a slanted two-point route orthogonal: one straight run where the
// two boxes overlap across the flow, else the cheapest clear Z, L, two-leg
// or detour candidate; left alone when none is clear.
void orthogonalize_straight_route(RoutePoints& route, std::uint32_t source, std::uint32_t target,
                                  const ObstacleList& obstacles, const LayoutResult& layout, bool horizontal,
                                  BoxSide source_face, BoxSide target_face);

// An L from start to end (horizontal leg first or not) with detours round
// the boxes across its first leg; nothing when it crosses a node or doubles
// back.
std::optional<RoutePoints> two_leg_route(glm::vec2 start, glm::vec2 end, bool horizontal_first, BoxSide face,
                                         std::uint32_t source, std::uint32_t target,
                                         const ObstacleList& obstacles, const LayoutResult& layout,
                                         bool horizontal);

// From start towards aim round the margin boxes of the obstacles the
// straight segment crosses, on the side of side_ref, then in to aim.
// Exactly [start, aim] when nothing lies across.
RoutePoints route_around_obstacles(glm::vec2 start, glm::vec2 aim, std::uint32_t source, std::uint32_t target,
                                   const ObstacleList& obstacles, const LayoutResult& layout,
                                   bool horizontal, BoxSide face, glm::vec2 side_ref);

// The candidates that cross no node other than the two ends (and, with
// check_faces, use the faces), in their order.
std::vector<RoutePoints> filter_clear_candidates(const RoutePoints& first, const RoutePoints& second,
                                                 std::uint32_t source, std::uint32_t target,
                                                 const ObstacleList& obstacles, BoxSide source_face,
                                                 BoxSide target_face, bool check_faces);

}  // namespace diagram::layout
