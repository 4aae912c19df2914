/*
 * Turns slanted edge routes into axis-aligned ones, lifts route ends off box sides they run along,
 * and tests and prices routes against node boxes. Straightening finds the box side at each end,
 * then joins them with one bend or, for sides of like orientation, tries a halfway Z, a clear
 * channel and a detour in turn. Two tests serve different needs: segment_blocks_box compares
 * extents with a slightly shrunken box, while segment_crosses_box looks for real border crossings.
 * Most helpers are written for one orientation and swap x and y for the other.
 */
#include "diagram/layout/route_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <utility>

namespace diagram::layout {

namespace {

// Coordinates no further apart than this count as lying on the same line.
constexpr float kAlign = 0.5f;
constexpr float kDetourStep = 20.0f;
constexpr float kStub = 40.0f;
// Clearance added on each side of a box to form an obstacle's margin box.
constexpr float kMargin = 12.0f;

// Its own inverse, so the same call leads into a swapped frame and back out.
glm::vec2 swapped(glm::vec2 p) noexcept { return {p.y, p.x}; }

// Lower and upper extent of the box on one axis.
float lower(const NodeBox& b, bool x_axis) noexcept { return x_axis ? b.x : b.y; }
float upper(const NodeBox& b, bool x_axis) noexcept { return x_axis ? b.x + b.width : b.y + b.height; }

// Points on the border count as inside, unlike in segment_blocks_box, which ignores the outermost
// unit.
bool contains_with_border(const NodeBox& b, glm::vec2 p) noexcept {
    return p.x >= b.x && p.x <= b.x + b.width && p.y >= b.y && p.y <= b.y + b.height;
}

struct RouteExtent {
    glm::vec2 low;
    glm::vec2 high;
};

// The bounding box of the route's points; NaN coordinates leave it wide open.
RouteExtent extent_of(std::span<const glm::vec2> route) noexcept {
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starts inverted so that the first point sets both corners.
    RouteExtent e{{inf, inf}, {-inf, -inf}};
    for (const glm::vec2& p : route) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {{-inf, -inf}, {inf, inf}};
        e.low = {std::min(e.low.x, p.x), std::min(e.low.y, p.y)};
        e.high = {std::max(e.high.x, p.x), std::max(e.high.y, p.y)};
    }
    return e;
}

}  // namespace

// Measures the distance to the four side lines and takes the closest. The direction points away
// from the box along the route and matters only near a corner. For a box at 0,0 sized 100 by 50,
// point 100,50 touches both right and bottom; direction 0,30 makes it Bottom.
BoxSide nearest_box_side(const NodeBox& box, glm::vec2 point, glm::vec2 direction) noexcept {
    const float d_left = std::fabs(point.x - box.x);
    const float d_right = std::fabs(point.x - (box.x + box.width));
    const float d_top = std::fabs(point.y - box.y);
    const float d_bottom = std::fabs(point.y - (box.y + box.height));
    const float h = std::min(d_left, d_right);
    const float v = std::min(d_top, d_bottom);
    // Both lines are within tolerance, so distance cannot settle it; a perfectly diagonal
    // direction falls through to the tie rules below.
    if (h <= kAlign && v <= kAlign) {
        const float ax = std::fabs(direction.x);
        const float ay = std::fabs(direction.y);
        if (ay > ax) return d_bottom < d_top ? BoxSide::Bottom : BoxSide::Top;
        if (ax > ay) return d_right < d_left ? BoxSide::Right : BoxSide::Left;
    }
    // Ties go to left or right over top or bottom, then to right over left and bottom over top.
    if (h <= v) return d_right <= d_left ? BoxSide::Right : BoxSide::Left;
    return d_bottom <= d_top ? BoxSide::Bottom : BoxSide::Top;
}

// Tests the segment's extent against the box shrunk by one unit per side, so a line running along
// the border does not block. This is exact for horizontal and vertical segments; a slanted one can
// be reported although it only passes near a corner. With a left edge at 10, a vertical line at
// 10.5 passes and one at 12 blocks.
bool segment_blocks_box(glm::vec2 a, glm::vec2 b, const NodeBox& box) noexcept {
    const float left = box.x + 1.0f;
    const float right = box.x + box.width - 1.0f;
    const float top = box.y + 1.0f;
    const float bottom = box.y + box.height - 1.0f;
    // A box no more than 2 units wide or high has nothing left after shrinking and never blocks.
    if (!(left < right) || !(top < bottom)) return false;
    return std::max(a.x, b.x) > left && std::min(a.x, b.x) < right && std::max(a.y, b.y) > top &&
           std::min(a.y, b.y) < bottom;
}

// The boxes of the route's own two nodes are left out, as the route has to touch them.
bool route_clears_boxes(const std::vector<glm::vec2>& route, std::uint32_t from, std::uint32_t to,
                        const NodeBoxMap& boxes) noexcept {
    if (route.size() < 2) return true;
    const RouteExtent extent = extent_of(route);
    for (const auto& [id, box] : boxes) {
        if (id == from || id == to) continue;
        // No segment can reach a box the whole route's extent misses.
        if (!segment_blocks_box(extent.low, extent.high, box)) continue;
        for (std::size_t i = 1; i < route.size(); ++i) {
            if (segment_blocks_box(route[i - 1], route[i], box)) return false;
        }
    }
    return true;
}

// Gives the answer route_clears_boxes would give for z_route's points, without building a vector
// for each try. The corners must stay the same as in z_route, or a route other than the one tested
// gets used.
bool z_route_clears_boxes(bool horizontal_middle, std::uint32_t from, std::uint32_t to, const NodeBoxMap& boxes,
                          glm::vec2 start, glm::vec2 end, float middle) noexcept {
    const glm::vec2 p1 = horizontal_middle ? glm::vec2{start.x, middle} : glm::vec2{middle, start.y};
    const glm::vec2 p2 = horizontal_middle ? glm::vec2{end.x, middle} : glm::vec2{middle, end.y};
    const glm::vec2 corners[] = {start, p1, p2, end};
    const RouteExtent extent = extent_of(corners);
    for (const auto& [id, box] : boxes) {
        if (id == from || id == to) continue;
        if (!segment_blocks_box(extent.low, extent.high, box)) continue;
        if (segment_blocks_box(start, p1, box) || segment_blocks_box(p1, p2, box) || segment_blocks_box(p2, end, box))
            return false;
    }
    return true;
}

// The middle is a y when the middle leg is horizontal and an x otherwise. From 0,0 to 100,60 with
// a horizontal middle at 30, the corners are 0,30 and 100,30.
std::vector<glm::vec2> z_route(bool horizontal_middle, glm::vec2 start, glm::vec2 end, float middle) {
    if (horizontal_middle) return {start, {start.x, middle}, {end.x, middle}, end};
    return {start, {middle, start.y}, {middle, end.y}, end};
}

// Returns 0 when there are no boxes, which callers read as no node. Distances stay squared because
// they are only compared, and a point inside a box has distance 0.
std::uint32_t nearest_box_id(const NodeBoxMap& boxes, glm::vec2 point) noexcept {
    std::uint32_t best_id = 0;
    float best = std::numeric_limits<float>::max();
    for (const auto& [id, box] : boxes) {
        // The gap is negative while the point is within the box's span on that axis, so only
        // positive gaps count. Point 103,54 beside a box from 0,0 to 100,50 has gaps 3 and 4,
        // giving 25.
        const float gx = std::max(point.x - (box.x + box.width), box.x - point.x);
        const float gy = std::max(point.y - (box.y + box.height), box.y - point.y);
        float distance = 0.0f;
        if (gx > 0.0f) distance += gx * gx;
        if (gy > 0.0f) distance += gy * gy;
        if (distance < best) {
            best = distance;
            best_id = id;
        }
    }
    return best_id;
}

// Tells whether the first or last segment lies along the side its end point touches. The
// neighbouring point must share that side's line.
bool end_runs_along_side(const std::vector<glm::vec2>& route, bool at_start, const NodeBox& box) noexcept {
    if (route.size() < 2) return false;
    const glm::vec2 p = at_start ? route.front() : route.back();
    const glm::vec2 q = at_start ? route[1] : route[route.size() - 2];
    const bool on_horizontal =
        std::fabs(p.y - box.y) <= kAlign || std::fabs(p.y - (box.y + box.height)) <= kAlign;
    const bool on_vertical = std::fabs(p.x - box.x) <= kAlign || std::fabs(p.x - (box.x + box.width)) <= kAlign;
    // An end point at a corner is on two sides at once and is not treated as running along either.
    if (on_vertical) return !on_horizontal && std::fabs(q.x - p.x) < kAlign;
    return on_horizontal && std::fabs(q.y - p.y) < kAlign;
}

// Looks for a place for the middle leg of a Z when halfway is blocked. The edges of boxes lying
// between the ends cut the axis into gaps, and the middle of each gap is tried in ascending order.
// For ends at 0 and 100 and a box from 20 to 60, it tries 10, 40 and 80.
std::optional<float> find_clear_channel(bool vertical, std::uint32_t from, std::uint32_t to, const NodeBoxMap& boxes,
                                        glm::vec2 start, glm::vec2 end) {
    // The channel axis is y for a vertical departure, x otherwise.
    const bool x_axis = !vertical;
    const float a0 = x_axis ? start.x : start.y;
    const float a1 = x_axis ? end.x : end.y;
    const float lo = std::min(a0, a1);
    const float hi = std::max(a0, a1);
    std::vector<float> candidates;
    candidates.reserve(boxes.size() * 2 + 2);
    candidates.push_back(lo);
    candidates.push_back(hi);
    for (const auto& [id, box] : boxes) {
        if (id == from || id == to) continue;
        const float a = lower(box, x_axis);
        const float b = upper(box, x_axis);
        // Only boxes overlapping the range between the ends add edges. Such an edge may lie
        // outside that range, so a channel can too.
        if (a < hi && b > lo) {
            candidates.push_back(a);
            candidates.push_back(b);
        }
    }
    // With only the two ends left, the one middle to try is the halfway line, which the caller has
    // already found blocked.
    if (candidates.size() == 2) return std::nullopt;
    // Non-finite values would break the ordering.
    std::erase_if(candidates, [](float v) { return !std::isfinite(v); });
    std::sort(candidates.begin(), candidates.end());
    std::vector<float>::iterator kept = candidates.begin();
    for (auto it = candidates.begin(); it != candidates.end(); ++it) {
        // Here kept is one past the last value retained, so near-equal edges collapse into the
        // first of them.
        if (it == candidates.begin() || *it - *(kept - 1) >= kAlign) *kept++ = *it;
    }
    candidates.erase(kept, candidates.end());
    for (std::size_t i = 1; i < candidates.size(); ++i) {
        // Gaps under 2 units are too narrow to hold a leg.
        if (candidates[i] - candidates[i - 1] < 2.0f) continue;
        const float c = (candidates[i] + candidates[i - 1]) * 0.5f;
        if (z_route_clears_boxes(vertical, from, to, boxes, start, end, c)) return c;
    }
    return std::nullopt;
}

// Leaves the start by a short step, runs along a line beside the boxes and comes back just before
// the end. It is the last resort, and if both sides are blocked the straight two-point route is
// returned.
std::vector<glm::vec2> detour_route(bool vertical, std::uint32_t from, std::uint32_t to, const NodeBoxMap& boxes,
                                    glm::vec2 start, glm::vec2 end) {
    // Worked in the frame of a vertical departure: across is x, along is y.
    const glm::vec2 s = vertical ? start : swapped(start);
    const glm::vec2 e = vertical ? end : swapped(end);
    const float lo = std::min(s.x, e.x);
    const float hi = std::max(s.x, e.x);
    const float band_lo = std::min(s.y, e.y);
    const float band_hi = std::max(s.y, e.y);
    float largest_left = std::numeric_limits<float>::lowest();
    float smallest_right = std::numeric_limits<float>::max();
    bool any = false;
    for (const auto& [id, box] : boxes) {
        if (id == from || id == to) continue;
        const float along_lo = lower(box, !vertical);
        const float along_hi = upper(box, !vertical);
        // Boxes outside the stretch between the two ends have no say in where the long leg goes.
        if (!(along_lo < band_hi && along_hi > band_lo)) continue;
        const float left_edge = lower(box, vertical);
        const float right_edge = upper(box, vertical);
        largest_left = std::max(largest_left, right_edge <= lo ? right_edge : left_edge);
        smallest_right = std::min(smallest_right, left_edge < hi ? right_edge : left_edge);
        any = true;
    }
    const float left = any ? largest_left - kDetourStep : lo - kDetourStep;
    const float right = any ? smallest_right + kDetourStep : hi + kDetourStep;
    const float mid = (lo + hi) * 0.5f;
    // The side closer to the middle of the two ends is tried first, which favours the shorter way
    // round.
    const bool left_first = std::fabs(left - mid) < std::fabs(right - mid);
    // The sign follows the direction of travel, so both short legs point from start towards end.
    const float step = e.y > s.y ? kDetourStep : -kDetourStep;
    for (const float c : {left_first ? left : right, left_first ? right : left}) {
        // With s 0,0, e 100,200 and c -30, the route is 0,0, 0,20, -30,20, -30,180, 100,180,
        // 100,200.
        std::vector<glm::vec2> route{s, {s.x, s.y + step}, {c, s.y + step}, {c, e.y - step}, {e.x, e.y - step}, e};
        if (!vertical) {
            // Points go back to real coordinates before the test, because the boxes were never
            // swapped.
            for (glm::vec2& p : route) p = swapped(p);
        }
        if (route_clears_boxes(route, from, to, boxes)) return route;
    }
    return {start, end};
}

// Works only on two-point routes that are slanted; edges in skip, routes with bends and routes
// already straight are left alone.
void orthogonalize_straight_routes(LayoutResult& geometry, const EdgeEndMap& ends, const EdgeIdSet* skip) {
    const NodeBoxMap& boxes = geometry.nodes;
    const auto resolve = [&](std::uint32_t edge_id, bool source, glm::vec2 point) -> std::uint32_t {
        const auto found = ends.find(edge_id);
        if (found != ends.end()) {
            const std::uint32_t id = source ? found->second.source : found->second.target;
            // A zero id or one without a box falls back to the box nearest the end point, so the
            // at() calls below find their entries.
            if (id != 0 && boxes.contains(id)) return id;
        }
        return nearest_box_id(boxes, point);
    };
    for (auto& [edge_id, route] : geometry.edge_routes) {
        if (skip && skip->contains(edge_id)) continue;
        if (route.size() != 2) continue;
        const glm::vec2 p0 = route[0];
        const glm::vec2 p1 = route[1];
        if (std::fabs(p0.x - p1.x) <= kAlign || std::fabs(p0.y - p1.y) <= kAlign) continue;
        const std::uint32_t source = resolve(edge_id, true, p0);
        const std::uint32_t target = resolve(edge_id, false, p1);
        // Without two distinct boxes there are no two sides to join, so the route stays as it is.
        if (source == 0 || target == 0 || source == target) continue;
        const BoxSide s0 = nearest_box_side(boxes.at(source), p0, p1 - p0);
        // The direction is reversed for the target, so that at both ends it points away from the
        // box in question.
        const BoxSide s1 = nearest_box_side(boxes.at(target), p1, p0 - p1);
        if (is_top_or_bottom(s0) != is_top_or_bottom(s1)) {
            // The bend continues the first leg in the direction it leaves its side. From 0,0 on a
            // bottom side to 100,60 on a left side, it lies at 0,60.
            const glm::vec2 bend = is_top_or_bottom(s0) ? glm::vec2{p0.x, p1.y} : glm::vec2{p1.x, p0.y};
            route = {p0, bend, p1};
            continue;
        }
        const bool vertical = is_top_or_bottom(s0);
        const float halfway = vertical ? (p0.y + p1.y) * 0.5f : (p0.x + p1.x) * 0.5f;
        // Cheapest and most even shape first: the halfway line, then any clear channel, then a way
        // round.
        if (z_route_clears_boxes(vertical, source, target, boxes, p0, p1, halfway)) {
            route = z_route(vertical, p0, p1, halfway);
        } else if (const auto channel = find_clear_channel(vertical, source, target, boxes, p0, p1)) {
            route = z_route(vertical, p0, p1, *channel);
        } else {
            route = detour_route(vertical, source, target, boxes, p0, p1);
        }
    }
}

namespace {

// Sides in the detach frame: the side line is a constant x (left or right
// side) or a constant y (top or bottom side, handled by swapping axes).
struct SideFrame {
    bool swap = false;  // top or bottom side: x and y trade places
    float line = 0.0f;  // the side line, in the frame's x
    float stub = 0.0f;  // the stub line, 40 outside it
};

// Top and bottom are checked first, so corner points belong to them, and a point near no other
// side is treated as on the right. For a box from y 0 to 50 and a point at y 50, the line is 50
// and the stub 90.
SideFrame side_frame(const NodeBox& box, glm::vec2 p) {
    const bool near_bottom = std::fabs(p.y - (box.y + box.height)) <= kAlign;
    const bool near_top = std::fabs(p.y - box.y) <= kAlign;
    if (near_bottom && !near_top) return {true, box.y + box.height, box.y + box.height + kStub};
    if (near_top) return {true, box.y, box.y - kStub};
    if (std::fabs(p.x - box.x) <= kAlign) return {false, box.x, box.x - kStub};
    return {false, box.x + box.width, box.x + box.width + kStub};
}

// Replaces the stretch that follows the side with a step straight out to the stub line and a run
// along it. With the right side at x 100, the route 100,20, 100,80, 200,80 becomes 100,20, 140,20,
// 140,80, 200,80. The route needs at least two points.
void detach_start(std::vector<glm::vec2>& route, const NodeBox& box) {
    const SideFrame f = side_frame(box, route.front());
    auto to_frame = [&](glm::vec2 p) { return f.swap ? swapped(p) : p; };
    const std::size_t n = route.size();
    // If each inner point lies on the side line, all of them are dropped and only the last point
    // is kept.
    std::size_t k = n - 1;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (std::fabs(to_frame(route[i]).x - f.line) > kAlign) {
            k = i;
            break;
        }
    }
    route.erase(route.begin() + 1, route.begin() + static_cast<std::ptrdiff_t>(k));
    const glm::vec2 p0 = to_frame(route.front());
    const float v = to_frame(route[1]).y;
    // Both inserts go in at index 1, so the farther corner has to be inserted first to end up
    // second. It is left out when it would coincide with the other one.
    if (std::fabs(p0.y - v) > kAlign) route.insert(route.begin() + 1, to_frame({f.stub, v}));
    route.insert(route.begin() + 1, to_frame({f.stub, p0.y}));
}

// Mirrors detach_start from the route's other end, looking backwards for the last inner point off
// the side line.
void detach_end(std::vector<glm::vec2>& route, const NodeBox& box) {
    const SideFrame f = side_frame(box, route.back());
    auto to_frame = [&](glm::vec2 p) { return f.swap ? swapped(p) : p; };
    const std::size_t n = route.size();
    std::size_t k = 0;
    // Stopping at 1 keeps the unsigned index from wrapping, and with two points the loop is not
    // entered.
    for (std::size_t i = n - 2; i >= 1; --i) {
        if (std::fabs(to_frame(route[i]).x - f.line) > kAlign) {
            k = i;
            break;
        }
    }
    route.erase(route.begin() + static_cast<std::ptrdiff_t>(k + 1), route.end() - 1);
    const glm::vec2 last = to_frame(route.back());
    const float v = to_frame(route[route.size() - 2]).y;
    route.insert(route.end() - 1, to_frame({f.stub, last.y}));
    // The stub point is now second to last, so this corner goes in front of it and the order along
    // the route is kept.
    if (std::fabs(v - last.y) > kAlign) route.insert(route.end() - 2, to_frame({f.stub, v}));
}

}  // namespace

// Edges without known ends and self-loops are skipped. The target test runs after the start has
// been rewritten, so it sees the route's current points.
void detach_side_hugging_ends(LayoutResult& geometry, const EdgeEndMap& ends, const NodeBoxMap& boxes) {
    for (auto& [edge_id, route] : geometry.edge_routes) {
        if (route.size() < 2) continue;
        const auto found = ends.find(edge_id);
        if (found == ends.end() || found->second.source == found->second.target) continue;
        const auto source_box = boxes.find(found->second.source);
        if (source_box != boxes.end() && end_runs_along_side(route, true, source_box->second))
            detach_start(route, source_box->second);
        const auto target_box = boxes.find(found->second.target);
        if (target_box != boxes.end() && end_runs_along_side(route, false, target_box->second))
            detach_end(route, target_box->second);
    }
}

// Sorts obstacle indexes by left edge so that a search over an x range can be narrowed, while
// items_ keeps its own order. The loop reads items_ because the parameter has been moved from.
ObstacleList::ObstacleList(std::vector<Obstacle> items) : items_(std::move(items)) {
    by_left_.reserve(items_.size());
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        const NodeBox& b = items_[i].box;
        // A NaN left edge would break the sort's ordering, so boxes with non-finite or negative
        // extents go to a separate list.
        if (std::isfinite(b.x) && std::isfinite(b.width) && b.width >= 0.0f) {
            by_left_.push_back(i);
            widest_ = std::max(widest_, b.width);
        } else {
            unordered_.push_back(i);
        }
    }
    std::stable_sort(by_left_.begin(), by_left_.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return items_[a].box.x < items_[b].box.x; });
    lefts_.reserve(by_left_.size());
    // Holds the sorted left edges themselves, so lefts_[k] belongs to by_left_[k].
    for (const std::uint32_t i : by_left_) lefts_.push_back(items_[i].box.x);
}

ObstacleList make_obstacles(const NodeBoxMap& boxes) {
    std::vector<Obstacle> out;
    out.reserve(boxes.size());
    for (const auto& [id, box] : boxes) {
        // The clearance applies on both sides, so a box 100 wide gets a margin box 124 wide that
        // starts 12 further left.
        const NodeBox margin{box.x - kMargin, box.y - kMargin, box.width + 2 * kMargin, box.height + 2 * kMargin,
                             box.z_order};
        out.push_back({id, box, margin});
    }
    return ObstacleList(std::move(out));
}

ObstacleList make_obstacles(const LayoutResult& geometry) { return make_obstacles(geometry.nodes); }

// Removes obstacles whose box lies wholly within another one's margin box. Marking comes first and
// compaction second, so indexes hold during the comparison and the survivors keep their order.
void drop_nested_obstacles(std::vector<const Obstacle*>& obstacles) {
    std::vector<char> dropped(obstacles.size(), 0);
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const NodeBox& p = obstacles[i]->box;
        for (std::size_t j = 0; j < obstacles.size(); ++j) {
            // Compares pointers rather than indexes, so an obstacle listed twice is not dropped on
            // account of itself.
            if (obstacles[j] == obstacles[i]) continue;
            const NodeBox& m = obstacles[j]->margin_box;
            if (p.x >= m.x && p.y >= m.y && p.x + p.width <= m.x + m.width && p.y + p.height <= m.y + m.height) {
                dropped[i] = 1;
                break;
            }
        }
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        if (!dropped[i]) obstacles[out++] = obstacles[i];
    }
    obstacles.resize(out);
}

bool segment_crosses_box(glm::vec2 a, glm::vec2 b, const NodeBox& box) noexcept {
    // A crossing point lies on the border, so the segment's extent reaches it.
    if (std::max(a.x, b.x) < box.x || std::min(a.x, b.x) > box.x + box.width || std::max(a.y, b.y) < box.y ||
        std::min(a.y, b.y) > box.y + box.height)
        return false;
    const glm::vec2 d = b - a;
    // Each pair is a corner and the vector to the next corner, going once around the border.
    const glm::vec2 corners[4][2] = {
        {{box.x, box.y}, {box.width, 0.0f}},
        {{box.x + box.width, box.y}, {0.0f, box.height}},
        {{box.x + box.width, box.y + box.height}, {-box.width, 0.0f}},
        {{box.x, box.y + box.height}, {0.0f, -box.height}},
    };
    for (const auto& edge : corners) {
        const glm::vec2 e0 = edge[0];
        const glm::vec2 f = edge[1];
        const float den = d.x * f.y - d.y * f.x;
        // A tiny determinant means the segment is parallel to this border edge; the negated test
        // also turns away NaN.
        if (!(std::fabs(den) >= 1e-8f)) continue;
        const float t = ((e0.x - a.x) * f.y - (e0.y - a.y) * f.x) / den;
        const float u = ((e0.x - a.x) * d.y - (e0.y - a.y) * d.x) / den;
        // Here t is the position along the segment and u along the border edge, and the outer
        // hundredth of each is excluded so that mere touching does not count. From 0,25 to 200,25,
        // the right edge at x 150 of a box from y 0 to 50 gives t 0.75 and u 0.5.
        if (t > 0.01f && t < 0.99f && u > 0.01f && u < 0.99f) return true;
    }
    return false;
}

// Reports a real crossing with any box other than those of the route's own nodes; fewer than two
// points cross nothing.
bool route_crosses_obstacles(const std::vector<glm::vec2>& route, std::uint32_t from, std::uint32_t to,
                             const ObstacleList& obstacles) noexcept {
    if (route.size() < 2) return false;
    const RouteExtent extent = extent_of(route);
    return obstacles.any_in_x(extent.low.x, extent.high.x, [&](const Obstacle& obstacle) {
        if (obstacle.id == from || obstacle.id == to) return false;
        const NodeBox& b = obstacle.box;
        // A proper crossing needs the route's extent to reach into the box.
        if (!(extent.high.x > b.x && extent.low.x < b.x + b.width && extent.high.y > b.y &&
              extent.low.y < b.y + b.height))
            return false;
        // A box that holds either end of the route cannot be avoided by it, so it does not count.
        if (contains_with_border(b, route.front()) || contains_with_border(b, route.back())) return false;
        for (std::size_t i = 1; i < route.size(); ++i) {
            if (segment_crosses_box(route[i - 1], route[i], b)) return true;
        }
        return false;
    });
}

// Adds horizontal and vertical distances, plus 50 for each inner point, so a longer route wins
// only if it saves enough bends. The route 0,0, 0,30, 100,30, 100,60 costs 160 plus 100, or 260.
float route_cost(const std::vector<glm::vec2>& route) noexcept {
    if (route.size() < 2) return 0.0f;
    float cost = 0.0f;
    for (std::size_t i = 1; i < route.size(); ++i)
        cost += std::fabs(route[i].x - route[i - 1].x) + std::fabs(route[i].y - route[i - 1].y);
    return cost + 50.0f * static_cast<float>(route.size() - 2);
}

}  // namespace diagram::layout
