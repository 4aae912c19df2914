#include "lumaret/router/straight_shot.hpp"

#include <algorithm>
#include <cmath>

namespace lumaret::router {

ShotResult straight_shot(const EdgeRequest& r, std::span<const SceneNode> nodes) {
    const ShotResult none;
    const Point src = r.source_port;
    const Point tgt = r.target_port;
    const float dx = tgt.x - src.x;
    const float dy = tgt.y - src.y;
    const Point ds = side_normal(r.source_side);
    const Point dt = side_normal(r.target_side);
    float s1 = r.source_lead;
    float s2 = r.target_lead;
    if (!(s1 + s2 >= std::fabs(dx + dy))) return none;
    if (ds.x != -dt.x || ds.y != -dt.y) return none;
    if (!(ds.x * dx + ds.y * dy > 0.0f)) return none;
    const bool vertical = r.source_side == Side::Top || r.source_side == Side::Bottom;
    if (!((vertical ? std::fabs(dx) : std::fabs(dy)) <= 0.01f)) return none;

    const float xmin = std::min(src.x, tgt.x), xmax = std::max(src.x, tgt.x);
    const float ymin = std::min(src.y, tgt.y), ymax = std::max(src.y, tgt.y);
    const float ax = vertical ? r.clearance : 0.0f;
    const float ay = vertical ? 0.0f : r.clearance;
    for (const SceneNode& n : nodes) {
        if (n.id == r.source_node || n.id == r.target_node) continue;
        if (n.box.x1 > xmin - ax + 0.01f && n.box.x0 < xmax + ax - 0.01f && n.box.y1 > ymin - ay + 0.01f &&
            n.box.y0 < ymax + ay - 0.01f)
            return none;
    }

    const float gap = vertical ? std::fabs(dy) : std::fabs(dx);
    if (s1 + s2 > gap) {
        const float scale = gap / (s1 + s2);
        s1 *= scale;
        s2 *= scale;
    }
    return {{src.x + ds.x * s1, src.y + ds.y * s1}, {tgt.x - ds.x * s2, tgt.y - ds.y * s2}, true};
}

std::vector<Point> assemble_polyline(std::span<const Point> inner, Point a, Point b) {
    std::vector<Point> out;
    out.reserve(inner.size() + 2);
    out.push_back(a);
    const auto append = [&](Point p) {
        const Point& last = out.back();
        if (std::fabs(p.x - last.x) <= 0.001f && std::fabs(p.y - last.y) <= 0.001f) return;
        out.push_back(p);
    };
    for (const Point& p : inner) append(p);
    append(b);
    return out;
}

std::string_view route_outcome_name(std::uint8_t code) {
    switch (code) {
        case 1: return "ladder";
        case 2: return "astar";
        case 3: return "unseated";
        case 4: return "no_tips";
        case 5: return "tips_coincide";
        case 6: return "astar_no_route";
        case 7: return "search_capped";
        case 8: return "rejected";
        default: return "shot";
    }
}

bool is_routed_outcome(std::uint8_t code) { return code <= 2; }

std::uint8_t route_outcome_class(std::uint8_t code) {
    if (code <= 2) return 0;
    return code == 3 ? 1 : 2;
}

}  // namespace lumaret::router
