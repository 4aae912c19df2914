#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/layout/route_geometry.hpp"

// Orthogonal tidying of routes between two boxes, and detours around the
// boxes lying across them.
namespace diagram::layout {

// The obstacles with a grid over their boxes, so that a segment meets only
// the boxes near it and a side only the boxes in line with it. Queries
// answer as a walk over the whole list would. One thread at a time.
class ObstacleGrid {
public:
    explicit ObstacleGrid(ObstacleList obstacles);

    const ObstacleList& list() const noexcept { return list_; }

    // As route_crosses_obstacles.
    bool crosses(const RoutePoints& route, std::uint32_t from, std::uint32_t to) const;
    // The obstacles other than from and to whose box the segment crosses
    // (segment_crosses_box), in list order.
    std::vector<const Obstacle*> crossed_by(glm::vec2 a, glm::vec2 b, std::uint32_t from, std::uint32_t to) const;
    // Whether a box other than from's and to's holds the point, border included.
    bool holds(glm::vec2 p, std::uint32_t from, std::uint32_t to) const;
    // The first obstacle in list order, other than from and to, with its low
    // or high side on the axis within `reach` of value; null when none.
    // `low_side` tells which one (the low one when both are).
    const Obstacle* side_near(float value, float reach, bool x_axis, std::uint32_t from, std::uint32_t to,
                             bool& low_side) const;

    // Boxes the queries have looked at so far: the work they did.
    std::size_t boxes_visited() const noexcept { return visited_; }

private:
    template <class Visit>
    bool any_near_segment(glm::vec2 a, glm::vec2 b, Visit&& visit) const;
    template <class Visit>
    bool any_in_cell(std::size_t cell, Visit&& visit) const;
    std::size_t column(float x) const noexcept;
    std::size_t row(float y) const noexcept;

    ObstacleList list_;
    // Boxes by cell: cell_start_[c] .. cell_start_[c + 1] in cell_items_.
    std::vector<std::uint32_t> cell_start_;
    std::vector<std::uint32_t> cell_items_;
    std::vector<std::uint32_t> everywhere_;  // boxes not finite, or over too many cells
    float left_ = 0.0f, top_ = 0.0f, cell_ = 1.0f;
    std::size_t columns_ = 0, rows_ = 0;
    // Sides on each axis, ascending: value and list position.
    std::vector<std::pair<float, std::uint32_t>> sides_[2];
    mutable std::vector<std::uint32_t> seen_;  // the query each box was last visited in
    mutable std::uint32_t query_ = 0;
    mutable std::size_t visited_ = 0;
};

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
                                  const ObstacleGrid& obstacles, const LayoutResult& layout, bool horizontal,
                                  BoxSide source_face, BoxSide target_face);

// An L from start to end (horizontal leg first or not) with detours round
// the boxes across its first leg; nothing when it crosses a node or doubles
// back.
std::optional<RoutePoints> two_leg_route(glm::vec2 start, glm::vec2 end, bool horizontal_first, BoxSide face,
                                         std::uint32_t source, std::uint32_t target,
                                         const ObstacleGrid& obstacles, const LayoutResult& layout,
                                         bool horizontal);

// From start towards aim round the margin boxes of the obstacles the
// straight segment crosses, on the side of side_ref, then in to aim.
// Exactly [start, aim] when nothing lies across.
RoutePoints route_around_obstacles(glm::vec2 start, glm::vec2 aim, std::uint32_t source, std::uint32_t target,
                                   const ObstacleGrid& obstacles, const LayoutResult& layout,
                                   bool horizontal, BoxSide face, glm::vec2 side_ref);

// The candidates that cross no node other than the two ends (and, with
// check_faces, use the faces), in their order.
std::vector<RoutePoints> filter_clear_candidates(const RoutePoints& first, const RoutePoints& second,
                                                 std::uint32_t source, std::uint32_t target,
                                                 const ObstacleGrid& obstacles, BoxSide source_face,
                                                 BoxSide target_face, bool check_faces);

}  // namespace diagram::layout
