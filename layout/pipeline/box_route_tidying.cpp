/*
 * Reshapes edge routes between placed boxes, aiming for short right-angled lines clear of the
 * other boxes. Both entry points, tidy_box_routes and repair_blocked_routes, build one
 * ObstacleGrid from the layout and then rewrite routes in place, leaving edges without an entry in
 * the end map alone. Candidate bends are built, filtered by obstacles and box faces, and the
 * cheapest one left wins. The grid marks visited boxes even in const queries, so a query must not
 * start another on the same grid or run beside one in a second thread.
 */
#include "layout/pipeline/box_route_tidying.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace diagram::layout {

namespace {

constexpr float kAlign = 0.5f;

bool is_side_face(BoxSide face) noexcept { return face == BoxSide::Left || face == BoxSide::Right; }

bool crosses(const RoutePoints& route, std::uint32_t source, std::uint32_t target,
             const ObstacleGrid& obstacles) {
    return obstacles.crosses(route, source, target);
}

bool inside_with_border(const NodeBox& b, glm::vec2 p) noexcept {
    return p.x >= b.x && p.x <= b.x + b.width && p.y >= b.y && p.y <= b.y + b.height;
}

bool is_finite(glm::vec2 p) noexcept { return std::isfinite(p.x) && std::isfinite(p.y); }

bool is_finite_box(const NodeBox& b) noexcept {
    return std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.width) && std::isfinite(b.height) &&
           b.width >= 0.0f && b.height >= 0.0f;
}

// A box over more cells than this is met by every query instead.
constexpr std::size_t kMostCellsOfABox = 64;
// Caps the table at this many cells each way. Boxes spread far apart get larger cells instead of
// more of them.
constexpr std::size_t kMostCellsOnASide = 1024;

const NodeBox* box_of(const LayoutResult& layout, std::uint32_t id) noexcept {
    const auto found = layout.nodes.find(id);
    return found == layout.nodes.end() ? nullptr : &found->second;
}

// Drops interior points that lie on the line through their neighbours.
void drop_collinear_points(RoutePoints& route) {
    if (route.size() <= 2) return;
    RoutePoints kept;
    kept.reserve(route.size());
    kept.push_back(route.front());
    for (std::size_t i = 1; i + 1 < route.size(); ++i) {
        const glm::vec2 p = route[i];
        const glm::vec2 k = kept.back();
        const glm::vec2 n = route[i + 1];
        // Only horizontal and vertical runs are thinned. p is measured against the last kept
        // point, not the one just dropped, so small steps cannot add up unseen. (0,0), (5,0.3),
        // (10,0) loses its middle point.
        const bool on_horizontal = std::fabs(p.y - k.y) < kAlign && std::fabs(p.y - n.y) < kAlign;
        const bool on_vertical = std::fabs(p.x - k.x) < kAlign && std::fabs(p.x - n.x) < kAlign;
        if (!on_horizontal && !on_vertical) kept.push_back(p);
    }
    kept.push_back(route.back());
    route = std::move(kept);
}

// Three consecutive points on one line across the first leg whose second
// segment turns back on the first.
bool doubles_back(const RoutePoints& r, bool horizontal_first) noexcept {
    for (std::size_t i = 2; i < r.size(); ++i) {
        const glm::vec2 a = r[i - 2], b = r[i - 1], c = r[i];
        const float a_line = horizontal_first ? a.x : a.y;
        const float b_line = horizontal_first ? b.x : b.y;
        const float c_line = horizontal_first ? c.x : c.y;
        // Only runs across the first leg count, vertical ones when it is horizontal. (50,0),
        // (50,40), (50,20) goes down 40 and back 20, so it doubles back; equal points give a zero
        // length and do not.
        if (std::fabs(b_line - a_line) > kAlign || std::fabs(c_line - b_line) > kAlign) continue;
        const float first = horizontal_first ? b.y - a.y : b.x - a.x;
        const float second = horizontal_first ? c.y - b.y : c.x - b.x;
        if ((first > 0 && second < 0) || (first < 0 && second > 0)) return true;
    }
    return false;
}

// A possible route with its rank. Cost decides first; the tier, lower being better, only settles
// equal costs.
struct Candidate {
    RoutePoints points;
    int tier = 0;
};

void add_all(std::vector<Candidate>& out, std::vector<RoutePoints>&& routes, int tier) {
    for (RoutePoints& r : routes) out.push_back({std::move(r), tier});
}

// Moves a bend coordinate one unit off an obstacle side it falls on.
float off_obstacle_sides(float value, bool x_axis, std::uint32_t source, std::uint32_t target,
                         const ObstacleGrid& obstacles) {
    bool low_side = false;
    const Obstacle* o = obstacles.side_near(value, kAlign, x_axis, source, target, low_side);
    if (o == nullptr) return value;
    const float low = x_axis ? o->box.x : o->box.y;
    const float high = low + (x_axis ? o->box.width : o->box.height);
    return low_side ? low + 1.0f : high - 1.0f;
}

}  // namespace

// Files the obstacles by cell in one flat array: cell_items_ from cell_start_[c] up to
// cell_start_[c + 1] holds the list indices for cell c. Boxes that are not finite, or that reach
// over more than 64 cells, go to everywhere_ instead, so that queries meet them whatever cells
// they walk.
ObstacleGrid::ObstacleGrid(ObstacleList obstacles) : list_(std::move(obstacles)) {
    const std::size_t n = list_.size();
    seen_.assign(n, 0);
    // The grid spans the finite boxes, in cells of about their mean size.
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left, sizes = 0.0;
    std::size_t finite = 0;
    for (const Obstacle& o : list_) {
        const NodeBox& b = o.box;
        if (!is_finite_box(b)) continue;
        ++finite;
        left = std::min(left, static_cast<double>(b.x));
        top = std::min(top, static_cast<double>(b.y));
        right = std::max(right, static_cast<double>(b.x + b.width));
        bottom = std::max(bottom, static_cast<double>(b.y + b.height));
        sizes += std::max(b.width, b.height);
    }
    if (finite > 0) {
        const double largest = std::max({std::fabs(left), std::fabs(top), std::fabs(right), std::fabs(bottom)});
        const double span = std::max(right - left, bottom - top);
        // Cells stay far wider than the rounding of the coordinates.
        const double cell = std::max({sizes / static_cast<double>(finite), span / kMostCellsOnASide, largest * 1e-4, 1.0});
        left_ = static_cast<float>(left);
        top_ = static_cast<float>(top);
        cell_ = static_cast<float>(cell);
        // Boxes whose longer sides average 120, spread over 3000 units from the origin, get cells
        // of 120, as 3000 / 1024 is only about 3. That makes 3000 / 120 + 1 = 26 columns.
        columns_ = std::min(kMostCellsOnASide, static_cast<std::size_t>((right - left) / cell) + 1);
        rows_ = std::min(kMostCellsOnASide, static_cast<std::size_t>((bottom - top) / cell) + 1);
    }
    // Count, then place: each box in every cell it reaches.
    cell_start_.assign(columns_ * rows_ + 1, 0);
    std::vector<std::uint32_t> placed;
    // The first pass counts and the second places. Counts are kept one cell ahead, so the running
    // sum turns them into starts: counts 2, 0, 1 become 0, 2, 2, 3. Both passes must skip the same
    // boxes, or placed would run past a cell's range.
    for (std::uint32_t pass = 0; pass < 2; ++pass) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const NodeBox& b = list_[i].box;
            if (!is_finite_box(b) || columns_ == 0) {
                if (pass == 0) everywhere_.push_back(i);
                continue;
            }
            const std::size_t c0 = column(b.x), c1 = column(b.x + b.width);
            const std::size_t r0 = row(b.y), r1 = row(b.y + b.height);
            if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMostCellsOfABox) {
                if (pass == 0) everywhere_.push_back(i);
                continue;
            }
            for (std::size_t r = r0; r <= r1; ++r) {
                for (std::size_t c = c0; c <= c1; ++c) {
                    const std::size_t cell = r * columns_ + c;
                    if (pass == 0) {
                        ++cell_start_[cell + 1];
                    } else {
                        cell_items_[placed[cell]++] = i;
                    }
                }
            }
        }
        if (pass == 0) {
            for (std::size_t c = 1; c < cell_start_.size(); ++c) cell_start_[c] += cell_start_[c - 1];
            cell_items_.resize(cell_start_.back());
            placed.assign(cell_start_.begin(), cell_start_.end() - 1);
        }
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const NodeBox& b = list_[i].box;
        const float sides[2][2] = {{b.x, b.x + b.width}, {b.y, b.y + b.height}};
        for (int axis = 0; axis < 2; ++axis) {
            for (const float side : sides[axis]) {
                // Sides are filed even for a box left out of the cells, and side_near searches
                // them by coordinate. A NaN must stay out, as it would break the ordering the sort
                // relies on.
                if (std::isfinite(side)) sides_[axis].emplace_back(side, i);
            }
        }
    }
    for (auto& sides : sides_) std::sort(sides.begin(), sides.end());
}

std::size_t ObstacleGrid::column(float x) const noexcept {
    const double at = std::floor((static_cast<double>(x) - left_) / cell_);
    // Positions off the grid land in the nearest border column. The cap at 1e9 keeps the cast to
    // an integer in range for far points. columns_ must not be zero here, since columns_ - 1 would
    // wrap; callers check that first.
    return at <= 0.0 ? 0 : std::min(columns_ - 1, static_cast<std::size_t>(std::min(at, 1e9)));
}

std::size_t ObstacleGrid::row(float y) const noexcept {
    const double at = std::floor((static_cast<double>(y) - top_) / cell_);
    return at <= 0.0 ? 0 : std::min(rows_ - 1, static_cast<std::size_t>(std::min(at, 1e9)));
}

template <class Visit>
bool ObstacleGrid::any_in_cell(std::size_t cell, Visit&& visit) const {
    for (std::uint32_t k = cell_start_[cell]; k < cell_start_[cell + 1]; ++k) {
        const std::uint32_t i = cell_items_[k];
        // A box filed in several cells carries this query's number after the first visit, so visit
        // sees it once.
        if (seen_[i] == query_) continue;
        seen_[i] = query_;
        ++visited_;
        if (visit(list_[i])) return true;
    }
    return false;
}

// Visits every box the segment may reach, each once, in no particular
// order; visit returns true to stop.
template <class Visit>
bool ObstacleGrid::any_near_segment(glm::vec2 a, glm::vec2 b, Visit&& visit) const {
    // The query number marks the boxes already seen, which spares clearing seen_ each time. When
    // the counter wraps to 0, old marks could match again, so they are wiped and counting restarts
    // at 1, as 0 means not seen.
    if (++query_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        query_ = 1;
    }
    if (!is_finite(a) || !is_finite(b) || columns_ == 0) {
        for (const Obstacle& o : list_) {
            ++visited_;
            if (visit(o)) return true;
        }
        return false;
    }
    for (const std::uint32_t i : everywhere_) {
        seen_[i] = query_;
        ++visited_;
        if (visit(list_[i])) return true;
    }
    const double low = std::min(a.y, b.y), high = std::max(a.y, b.y);
    const std::size_t first_row = row(a.y < b.y ? a.y : b.y), last_row = row(a.y < b.y ? b.y : a.y);
    for (std::size_t r = first_row; r <= last_row; ++r) {
        // The segment's x over this row and the ones beside it, one more
        // column each way: rounding stays far inside that.
        const double band_low = std::max(low, top_ + (static_cast<double>(r) - 1.0) * cell_);
        // Row r looks at the segment from one row above to one below. With cells of 100 from (0,0)
        // and a segment from (0,50) to (400,450), row 2 takes y 100 to 400, so x 50 to 350:
        // columns 0 to 3, widened to 4.
        const double band_high = std::min(high, top_ + (static_cast<double>(r) + 2.0) * cell_);
        double x0 = a.x, x1 = b.x;
        // A level segment has no slope to divide by, so its full x range is kept.
        if (a.y != b.y) {
            const double slope = (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
            x0 = a.x + (band_low - a.y) * slope;
            x1 = a.x + (band_high - a.y) * slope;
        }
        const std::size_t c0 = column(static_cast<float>(std::min(x0, x1))),
                          c1 = column(static_cast<float>(std::max(x0, x1)));
        const std::size_t from = c0 == 0 ? 0 : c0 - 1, to = std::min(columns_ - 1, c1 + 1);
        for (std::size_t c = from; c <= to; ++c) {
            if (any_in_cell(r * columns_ + c, visit)) return true;
        }
    }
    return false;
}

// The boxes of the two end nodes never count, nor does a box that holds either end of the route,
// border included, since no bend could free such a route. A box with a NaN in it fails the extent
// test and so does not count either.
bool ObstacleGrid::crosses(const RoutePoints& route, std::uint32_t from, std::uint32_t to) const {
    if (route.size() < 2) return false;
    // The route's extent; a point that is not finite leaves it wide open.
    constexpr float inf = std::numeric_limits<float>::infinity();
    glm::vec2 low{inf, inf}, high{-inf, -inf};
    for (const glm::vec2& p : route) {
        if (!is_finite(p)) {
            low = {-inf, -inf};
            high = {inf, inf};
            break;
        }
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    for (std::size_t i = 1; i < route.size(); ++i) {
        const bool hit = any_near_segment(route[i - 1], route[i], [&](const Obstacle& o) {
            if (o.id == from || o.id == to) return false;
            const NodeBox& b = o.box;
            // A proper crossing needs the route's extent to reach into the box.
            if (!(high.x > b.x && low.x < b.x + b.width && high.y > b.y && low.y < b.y + b.height)) return false;
            if (inside_with_border(b, route.front()) || inside_with_border(b, route.back())) return false;
            return segment_crosses_box(route[i - 1], route[i], b);
        });
        if (hit) return true;
    }
    return false;
}

std::vector<const Obstacle*> ObstacleGrid::crossed_by(glm::vec2 a, glm::vec2 b, std::uint32_t from,
                                                      std::uint32_t to) const {
    std::vector<const Obstacle*> out;
    any_near_segment(a, b, [&](const Obstacle& o) {
        if (o.id != from && o.id != to && segment_crosses_box(a, b, o.box)) out.push_back(&o);
        return false;
    });
    // Visits come in cell order, so sorting by address gives a result that does not depend on how
    // the grid was cut. The pointers reach into list_ and are good only while the grid lives.
    std::sort(out.begin(), out.end());
    return out;
}

bool ObstacleGrid::holds(glm::vec2 p, std::uint32_t from, std::uint32_t to) const {
    return any_near_segment(p, p, [&](const Obstacle& o) {
        return o.id != from && o.id != to && inside_with_border(o.box, p);
    });
}

// Finds the obstacle earliest in the list with a side within reach of value, even if a later one
// lies nearer. If both its sides are in reach, low_side is true; if nothing is found, low_side is
// left as it was.
const Obstacle* ObstacleGrid::side_near(float value, float reach, bool x_axis, std::uint32_t from, std::uint32_t to,
                                        bool& low_side) const {
    if (!std::isfinite(value)) return nullptr;
    const std::vector<std::pair<float, std::uint32_t>>& sides = sides_[x_axis ? 0 : 1];
    // A window a little wider than reach; each side in it is judged as a
    // walk over the list would judge it.
    const float slack = reach + 1.0f + std::fabs(value) * 1e-5f;
    // For value 200 and reach 0.5 the window runs from about 198.5 to 201.5; the exact test
    // against reach follows in the loop.
    auto it = std::lower_bound(sides.begin(), sides.end(), std::pair<float, std::uint32_t>{value - slack, 0});
    const Obstacle* best = nullptr;
    std::uint32_t best_at = 0;
    for (; it != sides.end() && it->first <= value + slack; ++it) {
        const std::uint32_t i = it->second;
        if (best != nullptr && i >= best_at) continue;
        const Obstacle& o = list_[i];
        if (o.id == from || o.id == to) continue;
        const float low = x_axis ? o.box.x : o.box.y;
        const float high = low + (x_axis ? o.box.width : o.box.height);
        const bool near_low = std::fabs(low - value) <= reach;
        if (!near_low && !(std::fabs(high - value) <= reach)) continue;
        best = &o;
        best_at = i;
        low_side = near_low;
    }
    return best;
}

// y grows downwards, so Bottom needs a positive y step. Only the step straight out of the face is
// judged and it must exceed 0.5, so a first segment of no length leaves through no face.
bool leaves_through_face(const RoutePoints& route, BoxSide face) noexcept {
    if (route.size() < 2) return false;
    const glm::vec2 d = route[1] - route[0];
    switch (face) {
        case BoxSide::Left: return d.x < -kAlign;
        case BoxSide::Right: return d.x > kAlign;
        case BoxSide::Bottom: return d.y > kAlign;
        case BoxSide::Top: return d.y < -kAlign;
    }
    return false;
}

// The signs are the reverse of leaves_through_face: a route that comes in by the left face moves
// right.
bool enters_through_face(const RoutePoints& route, BoxSide face) noexcept {
    if (route.size() < 2) return false;
    const glm::vec2 d = route.back() - route[route.size() - 2];
    switch (face) {
        case BoxSide::Left: return d.x > kAlign;
        case BoxSide::Right: return d.x < -kAlign;
        case BoxSide::Bottom: return d.y < -kAlign;
        case BoxSide::Top: return d.y > kAlign;
    }
    return false;
}

// Keeps the order of its arguments, first before second, which settles full ties later on. The
// crossing test always applies; the face test can be waived.
std::vector<RoutePoints> filter_clear_candidates(const RoutePoints& first, const RoutePoints& second,
                                                 std::uint32_t source, std::uint32_t target,
                                                 const ObstacleGrid& obstacles, BoxSide source_face,
                                                 BoxSide target_face, bool check_faces) {
    std::vector<RoutePoints> out;
    for (const RoutePoints* candidate : {&first, &second}) {
        if (crosses(*candidate, source, target, obstacles)) continue;
        if (check_faces &&
            (!leaves_through_face(*candidate, source_face) || !enters_through_face(*candidate, target_face)))
            continue;
        out.push_back(*candidate);
    }
    return out;
}

// Walks from start towards aim and steps round the obstacles on the direct line, nearest first.
// The steps are not tested against other boxes, so callers check the result with crosses. face
// gives the direction of travel past the obstacles, while horizontal sets the direction of the
// last leg.
RoutePoints route_around_obstacles(glm::vec2 start, glm::vec2 aim, std::uint32_t source, std::uint32_t target,
                                   const ObstacleGrid& obstacles, const LayoutResult& layout,
                                   bool horizontal, BoxSide face, glm::vec2 side_ref) {
    std::vector<const Obstacle*> across = obstacles.crossed_by(start, aim, source, target);
    drop_nested_obstacles(across);
    const glm::vec2 d = aim - start;
    const float length_sq = d.x * d.x + d.y * d.y;
    // Ends that nearly coincide, or a NaN length, would spoil the division by length_sq, so the
    // straight line is returned.
    if (across.empty() || !(length_sq >= 0.001f)) return {start, aim};

    // Non-finite keys sort last so the ordering stays strict.
    std::vector<std::pair<float, const Obstacle*>> ordered;
    ordered.reserve(across.size());
    for (const Obstacle* o : across) {
        const float cx = o->box.x + o->box.width * 0.5f;
        const float cy = o->box.y + o->box.height * 0.5f;
        // The key is the centre's place along the line, 0 at start and 1 at aim. From (0,0) to
        // (200,0), a centre at (50,10) gives 50 * 200 / 40000 = 0.25.
        float key = ((cx - start.x) * d.x + (cy - start.y) * d.y) / length_sq;
        if (!std::isfinite(key)) key = std::numeric_limits<float>::max();
        ordered.emplace_back(key, o);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    RoutePoints route{start};
    for (const auto& [key, o] : ordered) {
        const NodeBox& m = o->margin_box;
        const glm::vec2 last = route.back();
        // Passes on the side towards side_ref. Going down from (100,0) with side_ref.x 60, a
        // margin box from x 80 to 120 and y 100 to 160 adds (100,100), (80,100) and (80,160).
        const float side_x = m.x + m.width * 0.5f > side_ref.x ? m.x : m.x + m.width;
        const float side_y = m.y + m.height * 0.5f > side_ref.y ? m.y : m.y + m.height;
        switch (face) {
            case BoxSide::Top:
                route.insert(route.end(), {{last.x, m.y + m.height}, {side_x, m.y + m.height}, {side_x, m.y}});
                break;
            case BoxSide::Bottom:
                route.insert(route.end(), {{last.x, m.y}, {side_x, m.y}, {side_x, m.y + m.height}});
                break;
            case BoxSide::Left:
                route.insert(route.end(), {{m.x + m.width, last.y}, {m.x + m.width, side_y}, {m.x, side_y}});
                break;
            case BoxSide::Right:
                route.insert(route.end(), {{m.x, last.y}, {m.x, side_y}, {m.x + m.width, side_y}});
                break;
        }
    }

    const glm::vec2 last = route.back();
    const NodeBox* goal = box_of(layout, target);
    if (!horizontal) {
        float x = aim.x;
        if (goal) {
            const float left = goal->x;
            const float right = goal->x + goal->width;
            // Coming from beside the target, the last leg runs at its near edge instead of going
            // on to aim.x. With a target from 100 to 200, aim.x 150 and last.x 60, x becomes 100,
            // so the route ends at (100, aim.y) and not at aim.
            if (last.x < left && left < aim.x) {
                x = left;
            } else if (last.x > right) {
                x = std::max(right, aim.x);
            }
        }
        route.push_back({x, last.y});
        route.push_back({x, aim.y});
    } else {
        float y = aim.y;
        if (goal) {
            const float top = goal->y;
            const float bottom = goal->y + goal->height;
            if (last.y < top && top < aim.y) {
                y = top;
            } else if (last.y > bottom) {
                y = std::max(bottom, aim.y);
            }
        }
        route.push_back({last.x, y});
        route.push_back({aim.x, y});
    }
    return route;
}

std::optional<RoutePoints> two_leg_route(glm::vec2 start, glm::vec2 end, bool horizontal_first, BoxSide face,
                                         std::uint32_t source, std::uint32_t target,
                                         const ObstacleGrid& obstacles, const LayoutResult& layout,
                                         bool horizontal) {
    const glm::vec2 corner = horizontal_first ? glm::vec2{end.x, start.y} : glm::vec2{start.x, end.y};
    RoutePoints r = route_around_obstacles(start, corner, source, target, obstacles, layout, horizontal, face, end);
    if (r.size() < 2 || r.front() != start || r.back() == start) return std::nullopt;
    if (r.back() == corner) r.pop_back();
    const glm::vec2 last = r.back();
    if (horizontal_first) {
        if (std::fabs(last.x - end.x) > kAlign) r.push_back({last.x, end.y});
    } else {
        if (std::fabs(last.y - end.y) > kAlign) r.push_back({end.x, last.y});
    }
    r.push_back(end);
    // Only the way to the corner was steered round obstacles, so the whole route has to be tested.
    if (crosses(r, source, target, obstacles)) return std::nullopt;
    if (r.size() == 2) return r;
    if (doubles_back(r, horizontal_first)) return std::nullopt;
    return r;
}

// Acts only on two-point routes whose ends differ by more than 1 on both axes. Other routes come
// back untouched, as does one for which no candidate is found.
void orthogonalize_straight_route(RoutePoints& route, std::uint32_t source, std::uint32_t target,
                                  const ObstacleGrid& obstacles, const LayoutResult& layout, bool horizontal,
                                  BoxSide source_face, BoxSide target_face) {
    if (route.size() != 2) return;
    const glm::vec2 a = route[0];
    const glm::vec2 b = route[1];
    if (!(std::fabs(b.x - a.x) > 1.0f) || !(std::fabs(b.y - a.y) > 1.0f)) return;
    const NodeBox* s = box_of(layout, source);
    const NodeBox* t = box_of(layout, target);
    if (!s || !t) return;

    float my = (a.y + b.y) * 0.5f;
    float mx = (a.x + b.x) * 0.5f;
    if (horizontal) {
        const float lo = std::max(s->y, t->y);
        const float hi = std::min(s->y + s->height, t->y + t->height);
        // If the boxes overlap across the flow and the middle of the two ends lies in the overlap,
        // both ends slide there and no bend is needed. Boxes at y 0 to 50 and 10 to 60 with ends
        // at 20 and 40 meet at 30.
        if (lo < hi && my >= lo && my <= hi) {
            route[0].y = my;
            route[1].y = my;
            return;
        }
    } else {
        const float lo = std::max(s->x, t->x);
        const float hi = std::min(s->x + s->width, t->x + t->width);
        if (lo < hi && mx >= lo && mx <= hi) {
            route[0].x = mx;
            route[1].x = mx;
            return;
        }
    }
    mx = off_obstacle_sides(mx, true, source, target, obstacles);
    my = off_obstacle_sides(my, false, source, target, obstacles);

    // From (0,0) to (100,60) with mx 50, zh is (0,0), (50,0), (50,60), (100,60) and lh is (0,0),
    // (100,0), (100,60). zv and lv set off vertically instead.
    const RoutePoints zh = {a, {mx, a.y}, {mx, b.y}, b};
    const RoutePoints lh = {a, {b.x, a.y}, b};
    const RoutePoints zv = {a, {a.x, my}, {b.x, my}, b};
    const RoutePoints lv = {a, {a.x, b.y}, b};
    // A route that leaves by a side face has to begin horizontally, so the shapes that start that
    // way become p1 and get the better tier.
    const bool side_first = is_side_face(source_face);
    const RoutePoints& p1_z = side_first ? zh : zv;
    const RoutePoints& p1_l = side_first ? lh : lv;
    const RoutePoints& p2_z = side_first ? zv : zh;
    const RoutePoints& p2_l = side_first ? lv : lh;

    std::vector<Candidate> candidates;
    add_all(candidates, filter_clear_candidates(p1_z, p1_l, source, target, obstacles, source_face, target_face, true),
            1);
    const auto two_leg =
        two_leg_route(a, b, side_first, source_face, source, target, obstacles, layout, horizontal);
    if (two_leg && leaves_through_face(*two_leg, source_face) && enters_through_face(*two_leg, target_face))
        candidates.push_back({*two_leg, 2});
    add_all(candidates, filter_clear_candidates(p2_z, p2_l, source, target, obstacles, source_face, target_face, true),
            3);
    // Faces are given up only when no candidate respects both of them. The walk round the
    // obstacles joins here as the last tier.
    if (candidates.empty()) {
        add_all(candidates,
                filter_clear_candidates(p1_z, p1_l, source, target, obstacles, source_face, target_face, false), 1);
        if (two_leg) candidates.push_back({*two_leg, 2});
        add_all(candidates,
                filter_clear_candidates(p2_z, p2_l, source, target, obstacles, source_face, target_face, false), 3);
        RoutePoints around =
            route_around_obstacles(a, b, source, target, obstacles, layout, horizontal, source_face, b);
        if (around.size() > 2 && !crosses(around, source, target, obstacles)) candidates.push_back({around, 4});
    }
    if (candidates.empty()) return;

    const Candidate* best = nullptr;
    float best_cost = 0.0f;
    for (const Candidate& c : candidates) {
        const float cost = route_cost(c.points);
        // The tier breaks only exact ties in cost, so a tier 3 route can beat a dearer tier 1.
        // With equal tiers too, the earlier candidate stays, which puts a Z before its L.
        if (!best || cost < best_cost || (cost == best_cost && c.tier < best->tier)) {
            best = &c;
            best_cost = cost;
        }
    }
    route = best->points;
}

void tidy_box_routes(LayoutResult& layout, const EdgeEndMap& ends, Direction direction) {
    const ObstacleGrid obstacles(make_obstacles(layout));
    const bool horizontal = is_horizontal(direction);
    for (auto& [edge_id, route] : layout.edge_routes) {
        const auto found = ends.find(edge_id);
        if (found == ends.end()) continue;
        const EdgeEnds& e = found->second;
        drop_collinear_points(route);
        bool finished = false;
        // With one side face and one top or bottom face, a single corner can join the ends. From a
        // right face at (100,50) to a top face at (200,120) the corner is (200,50): out to the
        // right, then down.
        if (route.size() >= 2 && is_side_face(e.source_face) != is_side_face(e.target_face)) {
            const glm::vec2 first = route.front();
            const glm::vec2 last = route.back();
            const glm::vec2 corner =
                is_side_face(e.source_face) ? glm::vec2{last.x, first.y} : glm::vec2{first.x, last.y};
            const RoutePoints l_route = {first, corner, last};
            // holds also counts a corner that lies just on a box's border, which would leave no
            // room for the bend.
            const bool corner_free = !obstacles.holds(corner, e.source, e.target);
            if (corner_free && leaves_through_face(l_route, e.source_face) &&
                enters_through_face(l_route, e.target_face) && !crosses(l_route, e.source, e.target, obstacles)) {
                route = l_route;
                finished = true;
            }
        }
        if (finished) continue;
        // Existing bends are thrown away if the direct line is clear, and
        // orthogonalize_straight_route then squares it if it slants. If neither the direct line
        // nor the walk round is clear, the old bends stay.
        if (route.size() > 2) {
            const RoutePoints straight = {route.front(), route.back()};
            if (!crosses(straight, e.source, e.target, obstacles)) {
                route = straight;
            } else {
                RoutePoints around = route_around_obstacles(route.front(), route.back(), e.source, e.target, obstacles,
                                                            layout, horizontal, e.source_face, route.back());
                if (!crosses(around, e.source, e.target, obstacles)) route = std::move(around);
            }
        }
        orthogonalize_straight_route(route, e.source, e.target, obstacles, layout, horizontal, e.source_face,
                                     e.target_face);
    }
}

// Leaves clear routes as they are. For a blocked one it tries fresh bends between the same ends,
// then a detour, and keeps the old route if both are blocked.
void repair_blocked_routes(LayoutResult& layout, const EdgeEndMap& ends, Direction direction) {
    const ObstacleGrid obstacles(make_obstacles(layout));
    const bool horizontal = is_horizontal(direction);
    for (auto& [edge_id, route] : layout.edge_routes) {
        if (route.size() < 2) continue;
        const auto found = ends.find(edge_id);
        if (found == ends.end()) continue;
        const EdgeEnds& e = found->second;
        if (!crosses(route, e.source, e.target, obstacles)) continue;
        RoutePoints straight = {route.front(), route.back()};
        orthogonalize_straight_route(straight, e.source, e.target, obstacles, layout, horizontal, e.source_face,
                                     e.target_face);
        // This test is needed because orthogonalize_straight_route may hand back the same line, or
        // one it slid straight without an obstacle test.
        if (!crosses(straight, e.source, e.target, obstacles)) {
            route = std::move(straight);
            continue;
        }
        // Aligned ends with a node between them: step out and round it.
        RoutePoints detour = detour_route(is_top_or_bottom(e.source_face), e.source, e.target, layout.nodes,
                                          route.front(), route.back());
        if (detour.size() > 2 && !crosses(detour, e.source, e.target, obstacles)) route = std::move(detour);
    }
}

}  // namespace diagram::layout
