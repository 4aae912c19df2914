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
             const ObstacleList& obstacles) noexcept {
    return route_crosses_obstacles(route, source, target, obstacles);
}

bool inside_with_border(const NodeBox& b, glm::vec2 p) noexcept {
    return p.x >= b.x && p.x <= b.x + b.width && p.y >= b.y && p.y <= b.y + b.height;
}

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
        if (std::fabs(b_line - a_line) > kAlign || std::fabs(c_line - b_line) > kAlign) continue;
        const float first = horizontal_first ? b.y - a.y : b.x - a.x;
        const float second = horizontal_first ? c.y - b.y : c.x - b.x;
        if ((first > 0 && second < 0) || (first < 0 && second > 0)) return true;
    }
    return false;
}

struct Candidate {
    RoutePoints points;
    int tier = 0;
};

void add_all(std::vector<Candidate>& out, std::vector<RoutePoints>&& routes, int tier) {
    for (RoutePoints& r : routes) out.push_back({std::move(r), tier});
}

// Moves a bend coordinate one unit off an obstacle side it falls on.
float off_obstacle_sides(float value, bool x_axis, std::uint32_t source, std::uint32_t target,
                         const ObstacleList& obstacles) noexcept {
    for (const Obstacle& o : obstacles) {
        if (o.id == source || o.id == target) continue;
        const float low = x_axis ? o.box.x : o.box.y;
        const float high = low + (x_axis ? o.box.width : o.box.height);
        if (std::fabs(low - value) <= kAlign) return low + 1.0f;
        if (std::fabs(high - value) <= kAlign) return high - 1.0f;
    }
    return value;
}

}  // namespace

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

std::vector<RoutePoints> filter_clear_candidates(const RoutePoints& first, const RoutePoints& second,
                                                 std::uint32_t source, std::uint32_t target,
                                                 const ObstacleList& obstacles, BoxSide source_face,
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

RoutePoints route_around_obstacles(glm::vec2 start, glm::vec2 aim, std::uint32_t source, std::uint32_t target,
                                   const ObstacleList& obstacles, const LayoutResult& layout,
                                   bool horizontal, BoxSide face, glm::vec2 side_ref) {
    std::vector<const Obstacle*> across;
    obstacles.any_in_x(std::min(start.x, aim.x), std::max(start.x, aim.x), [&](const Obstacle& o) {
        if (o.id != source && o.id != target && segment_crosses_box(start, aim, o.box)) across.push_back(&o);
        return false;
    });
    // Back into list order.
    std::sort(across.begin(), across.end());
    drop_nested_obstacles(across);
    const glm::vec2 d = aim - start;
    const float length_sq = d.x * d.x + d.y * d.y;
    if (across.empty() || !(length_sq >= 0.001f)) return {start, aim};

    // Non-finite keys sort last so the ordering stays strict.
    std::vector<std::pair<float, const Obstacle*>> ordered;
    ordered.reserve(across.size());
    for (const Obstacle* o : across) {
        const float cx = o->box.x + o->box.width * 0.5f;
        const float cy = o->box.y + o->box.height * 0.5f;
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
                                         const ObstacleList& obstacles, const LayoutResult& layout,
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
    if (crosses(r, source, target, obstacles)) return std::nullopt;
    if (r.size() == 2) return r;
    if (doubles_back(r, horizontal_first)) return std::nullopt;
    return r;
}

void orthogonalize_straight_route(RoutePoints& route, std::uint32_t source, std::uint32_t target,
                                  const ObstacleList& obstacles, const LayoutResult& layout, bool horizontal,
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

    const RoutePoints zh = {a, {mx, a.y}, {mx, b.y}, b};
    const RoutePoints lh = {a, {b.x, a.y}, b};
    const RoutePoints zv = {a, {a.x, my}, {b.x, my}, b};
    const RoutePoints lv = {a, {a.x, b.y}, b};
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
        if (!best || cost < best_cost || (cost == best_cost && c.tier < best->tier)) {
            best = &c;
            best_cost = cost;
        }
    }
    route = best->points;
}

void tidy_box_routes(LayoutResult& layout, const EdgeEndMap& ends, Direction direction) {
    const ObstacleList obstacles = make_obstacles(layout);
    const bool horizontal = is_horizontal(direction);
    for (auto& [edge_id, route] : layout.edge_routes) {
        const auto found = ends.find(edge_id);
        if (found == ends.end()) continue;
        const EdgeEnds& e = found->second;
        drop_collinear_points(route);
        bool finished = false;
        if (route.size() >= 2 && is_side_face(e.source_face) != is_side_face(e.target_face)) {
            const glm::vec2 first = route.front();
            const glm::vec2 last = route.back();
            const glm::vec2 corner =
                is_side_face(e.source_face) ? glm::vec2{last.x, first.y} : glm::vec2{first.x, last.y};
            const RoutePoints l_route = {first, corner, last};
            bool corner_free = true;
            for (const Obstacle& o : obstacles) {
                if (o.id != e.source && o.id != e.target && inside_with_border(o.box, corner)) {
                    corner_free = false;
                    break;
                }
            }
            if (corner_free && leaves_through_face(l_route, e.source_face) &&
                enters_through_face(l_route, e.target_face) && !crosses(l_route, e.source, e.target, obstacles)) {
                route = l_route;
                finished = true;
            }
        }
        if (finished) continue;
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

void repair_blocked_routes(LayoutResult& layout, const EdgeEndMap& ends, Direction direction) {
    const ObstacleList obstacles = make_obstacles(layout);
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
