#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/layout/layout_result.hpp"

// Geometry of orthogonal routes between node boxes: which side an end sits
// on, whether a route passes through other nodes, and the connectors that
// replace a route that does. Boxes are (x, y, width, height) with y growing
// downward; ties between boxes go to the first in the map's order.
namespace diagram::layout {

// The side of a box; also the face a route leaves or enters through.
enum class BoxSide : std::uint8_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };

// Top or Bottom: a route through it departs vertically.
constexpr bool is_top_or_bottom(BoxSide side) noexcept { return side == BoxSide::Top || side == BoxSide::Bottom; }

// The end nodes of an edge and the faces its route uses at them.
struct EdgeEnds {
    std::uint32_t source = 0;
    std::uint32_t target = 0;
    BoxSide source_face = BoxSide::Bottom;
    BoxSide target_face = BoxSide::Top;

    bool operator==(const EdgeEnds&) const = default;
};

using EdgeEndMap = std::unordered_map<std::uint32_t, EdgeEnds>;
using EdgeIdSet = std::unordered_set<std::uint32_t>;

// The side the point lies on; direction (the end segment, pointing away
// from the box) decides at a corner.
BoxSide nearest_box_side(const NodeBox& box, glm::vec2 point, glm::vec2 direction) noexcept;

// Whether the segment's bounding box overlaps the box shrunk by 1 on every
// side; a box 2 or less across never blocks.
bool segment_blocks_box(glm::vec2 a, glm::vec2 b, const NodeBox& box) noexcept;

// True when no segment blocks a box other than the two end nodes'.
bool route_clears_boxes(const std::vector<glm::vec2>& route, std::uint32_t from, std::uint32_t to,
                        const NodeBoxMap& boxes) noexcept;

// route_clears_boxes for the Z connector from start to end whose middle run
// lies at middle: horizontal (y = middle) or vertical (x = middle).
bool z_route_clears_boxes(bool horizontal_middle, std::uint32_t from, std::uint32_t to, const NodeBoxMap& boxes,
                          glm::vec2 start, glm::vec2 end, float middle) noexcept;

// The Z connector that z_route_clears_boxes tests.
std::vector<glm::vec2> z_route(bool horizontal_middle, glm::vec2 start, glm::vec2 end, float middle);

// The box nearest to the point (0 inside or on it); 0 for an empty map.
std::uint32_t nearest_box_id(const NodeBoxMap& boxes, glm::vec2 point) noexcept;

// Whether the route's first (or last) segment slides along the side its end
// lies on. A corner end gives false. The route has at least 2 points.
bool end_runs_along_side(const std::vector<glm::vec2>& route, bool at_start, const NodeBox& box) noexcept;

// The middle coordinate of a Z connector that clears the boxes, taken in the
// gaps between the boxes lying across the span of the two ends (the lowest
// free gap wins); nothing when no box lies across the span or no gap clears.
// vertical: the route departs through a top or bottom side, so the middle
// run is horizontal and the coordinate a y.
std::optional<float> find_clear_channel(bool vertical, std::uint32_t from, std::uint32_t to, const NodeBoxMap& boxes,
                                        glm::vec2 start, glm::vec2 end);

// A six-point connector stepping 20 out of both ends and running 20 beyond
// the blocking boxes on the side nearer the middle; the straight two-point
// line when neither side clears.
std::vector<glm::vec2> detour_route(bool vertical, std::uint32_t from, std::uint32_t to, const NodeBoxMap& boxes,
                                    glm::vec2 start, glm::vec2 end);

// Turns every two-point diagonal route into an L (ends on crossing sides) or
// a Z, channel Z or detour (ends on parallel sides). Ends without a known
// node take the nearest box. Edges in skip are left alone.
void orthogonalize_straight_routes(LayoutResult& geometry, const EdgeEndMap& ends, const EdgeIdSet* skip);

// Replaces an end run that slides along its node's side by a 40-unit stub
// out of that side and a jog back to the route. Only edges in ends with two
// different nodes; boxes gives the end nodes' boxes.
void detach_side_hugging_ends(LayoutResult& geometry, const EdgeEndMap& ends, const NodeBoxMap& boxes);

// A node box with a 12-unit safety margin around it.
struct Obstacle {
    std::uint32_t id = 0;
    NodeBox box;
    NodeBox margin_box;
};

// Obstacles in the box map's order, indexed by left edge so that a query
// over an x range visits only the boxes that may reach into it.
class ObstacleList {
public:
    ObstacleList() = default;
    explicit ObstacleList(std::vector<Obstacle> items);

    std::size_t size() const noexcept { return items_.size(); }
    bool empty() const noexcept { return items_.empty(); }
    const Obstacle& operator[](std::size_t i) const noexcept { return items_[i]; }
    std::vector<Obstacle>::const_iterator begin() const noexcept { return items_.begin(); }
    std::vector<Obstacle>::const_iterator end() const noexcept { return items_.end(); }

    // Calls visit with every obstacle whose box may overlap [low, high] in
    // x (a superset, in no particular order); all of them when a bound is
    // not finite.
    template <class Visit>
    bool any_in_x(float low, float high, Visit&& visit) const;

private:
    std::vector<Obstacle> items_;
    std::vector<std::uint32_t> by_left_;    // positions with a finite left edge, by that edge
    std::vector<float> lefts_;              // their left edges, ascending
    std::vector<std::uint32_t> unordered_;  // positions whose box is not finite
    float widest_ = 0.0f;
};

ObstacleList make_obstacles(const NodeBoxMap& boxes);
ObstacleList make_obstacles(const LayoutResult& geometry);

// Drops every obstacle whose box lies inside another one's margin box,
// judged on the list as given; the rest keep their order.
void drop_nested_obstacles(std::vector<const Obstacle*>& obstacles);

// Whether the segment properly crosses an edge of the box (between 1 % and
// 99 % along both); touching or running along an edge does not count.
bool segment_crosses_box(glm::vec2 a, glm::vec2 b, const NodeBox& box) noexcept;

// Whether any segment crosses an obstacle other than the end nodes' and
// those holding the route's first or last point.
bool route_crosses_obstacles(const std::vector<glm::vec2>& route, std::uint32_t from, std::uint32_t to,
                             const ObstacleList& obstacles) noexcept;

// Manhattan length plus 50 per bend; 0 below 2 points.
float route_cost(const std::vector<glm::vec2>& route) noexcept;

template <class Visit>
bool ObstacleList::any_in_x(float low, float high, Visit&& visit) const {
    // visit returns true to stop; any_in_x then returns true.
    if (!(low <= high) || !std::isfinite(low) || !std::isfinite(high)) {
        for (const Obstacle& o : items_) {
            if (visit(o)) return true;
        }
        return false;
    }
    for (const std::uint32_t i : unordered_) {
        if (visit(items_[i])) return true;
    }
    const auto first = std::lower_bound(lefts_.begin(), lefts_.end(), low - widest_);
    const auto last = std::upper_bound(first, lefts_.end(), high);
    for (auto it = first; it != last; ++it) {
        if (visit(items_[by_left_[static_cast<std::size_t>(it - lefts_.begin())]])) return true;
    }
    return false;
}

}  // namespace diagram::layout
